/*
 * Looks up one reminder by positioning on its identifier and reading once.
 */
#include "tests/support/stored_reminder.h"

#include "core/error_state.h"
#include "store/reminder_file.h"

namespace vocalert::testing {

std::optional<store::ReminderRecord> storedReminder(core::Thread& reader, std::uint32_t id) {
    store::ReminderFile file(reader);
    file.clear();
    file.record().wordId = id;
    file.setAtBuffer(store::ReminderKey::Key1);
    // Asked for 5 but given 7, the comparison makes the answer nothing.
    if (!file.next().ok() || file.record().wordId != id) {
        return std::nullopt;
    }
    return file.record();
}

} // namespace vocalert::testing
