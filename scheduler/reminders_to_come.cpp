#include "scheduler/reminders_to_come.h"

#include "core/clock.h"
#include "core/date_time.h"
#include "runtime/frame_status.h"
#include "scheduler/played_out.h"
#include "store/reminder_file.h"

namespace vocalert::scheduler {

namespace {

// Short enough for zone 1 of the frame to show whole.
const QString ListsClosedMessage = QStringLiteral("No list open: no reminder will play");

// The owner of the message in zone 1: the message stays while the mouse passes over the
// frame's menus, until a list opens.
const int ListsClosedOwner = 0;

} // namespace

bool remindersToCome(store::ReminderFile& file, qint32 today, qint32 timeOfDay) {
    file.setToStart();
    while (file.next().ok()) {
        const store::ReminderRecord& r = file.record();
        if (r.time >= core::FirstTime &&
            !isPlayedOut(r.date, r.time, r.repeatNum, today, timeOfDay)) {
            return true;
        }
    }
    return false;
}

void tellListsClosed(store::ReminderFile& file) {
    if (remindersToCome(file, core::today(), core::timeOfDay())) {
        runtime::showInputMessage(&ListsClosedOwner, ListsClosedMessage);
    }
}

void takeBackListsClosed() {
    runtime::clearInputMessage(&ListsClosedOwner);
}

} // namespace vocalert::scheduler
