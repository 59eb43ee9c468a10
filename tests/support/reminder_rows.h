#pragma once
// Filling and reading the store handed to a thread through its record buffer, as the store's
// tests (on either kind of store) do it.

#include <QString>

#include <cstdint>

namespace vocalert::core {
class Thread;
}

namespace vocalert::testing {

// Adds a reminder through `on`'s buffer; the runtime error code it ends with.
int addReminder(core::Thread& on, std::uint32_t id, const QString& text, std::int32_t date = 0,
                std::int32_t time = 0, std::uint8_t repeat = 0);
// Reads the reminder with this identifier into `on`'s buffer (by REM:KEY1); false when there
// is none, or the read failed (the runtime error says which).
bool readReminderById(core::Thread& on, std::uint32_t id);

} // namespace vocalert::testing
