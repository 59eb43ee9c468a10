/*
 * Both helpers fill a cleared record buffer, run one store operation and leave its outcome as the
 * current error.
 */
#include "tests/support/reminder_rows.h"

#include "core/error_state.h"
#include "store/reminder_file.h"
#include "tests/support/run_task.h"

namespace vocalert::testing {

int addReminder(core::Thread& on, std::uint32_t id, const QString& text, std::int32_t date,
                std::int32_t time, std::uint8_t repeat) {
    store::ReminderFile file(on);
    file.clear();
    file.record().wordId = id;
    store::setWordText(file.record(), text);
    file.record().date = date;
    file.record().time = time;
    file.record().repeatNum = repeat;
    runTask(file.add());
    // runTask has made add()'s status the current error, so this code is the add's.
    return core::errorCode();
}

bool readReminderById(core::Thread& on, std::uint32_t id) {
    store::ReminderFile file(on);
    file.clear();
    file.record().wordId = id;
    file.setAtBuffer(store::ReminderKey::Key1);
    store::fillCurrentError(file.next());
    // A successful read is not enough: the record must also carry the requested identifier.
    return core::errorCode() == 0 && file.record().wordId == id;
}

} // namespace vocalert::testing
