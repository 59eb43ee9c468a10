#pragma once
// Reads what the reminder file holds, for tests that check what a procedure wrote.

#include "store/reminder_record.h"

#include <cstdint>
#include <optional>

namespace vocalert::core {
class Thread;
}

namespace vocalert::testing {

// The reminder with this identifier as the file holds it now, read through `reader`'s record
// buffer (a thread of the test's own, so no procedure's buffer is touched); nothing when no
// such reminder exists.
std::optional<store::ReminderRecord> storedReminder(core::Thread& reader, std::uint32_t id);

} // namespace vocalert::testing
