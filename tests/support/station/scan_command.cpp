// The station's minute scan and missed-reminder check: what a list window of another
// station does in one minute and when it opens.
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/station/station_commands.h"

#include "core/testing/test_clock.h"
#include "core/thread.h"
#include "runtime/message_box.h"
#include "scheduler/due_reminder_scan.h"
#include "scheduler/missed_reminders.h"
#include "shell/program_store.h"
#include "store/store_context.h"

#include <QDateTime>

#include <cstdio>

namespace vocalert::testing::station {

// Plays the reminders due in one minute given as ISO text, then prints their identifiers and a
// closing "done". Text that does not parse returns Failed before the clock or the store is
// touched.
int scanMinute(const QString& minuteText) {
    const QDateTime minute = QDateTime::fromString(minuteText, Qt::ISODate);
    if (!minute.isValid()) {
        return Failed;
    }
    // The clock stands 100 ms into the minute: 10:00:00 becomes 10:00:00.100.
    core::setTestClock(minute.addMSecs(100), false);
    // Boxes are printed and answered Ok whatever their default button, so none waits for a user.
    runtime::setMessageBoxResponder(
        [](runtime::MessageBoxRequest box) -> QCoro::Task<runtime::Button> {
            std::printf("box %s|%s\n", qPrintable(box.caption), qPrintable(box.text));
            co_return runtime::Button::Ok;
        });
    core::Thread thread(1, 0);
    store::handStore(thread, shell::programStore());
    scheduler::DueReminderScan due(thread);
    // Playing runs to its end before the minutes are recorded, and the report is read after both.
    finish(due.PlayDueReminders(minute));
    finish(due.RecordMinutesSeen());
    for (const scheduler::PlayedReminder& play : due.lastReport().plays) {
        std::printf("played %u\n", play.wordId);
    }
    std::printf("done\n");
    std::fflush(stdout);
    return Succeeded;
}

// The answer is the printed "window 1" or "window 0"; the exit code is Succeeded for both, so a
// caller must read the output.
int checkMissed(const QString& minuteText) {
    const QDateTime minute = QDateTime::fromString(minuteText, Qt::ISODate);
    if (!minute.isValid()) {
        return Failed;
    }
    core::setTestClock(minute.addMSecs(100), false);
    core::Thread thread(1, 0);
    store::handStore(thread, shell::programStore());
    const bool window =
        finishWith(scheduler::CheckMissedReminders(thread, scheduler::wallMinuteOf(minute)));
    std::printf("window %d\n", window ? 1 : 0);
    std::fflush(stdout);
    return Succeeded;
}

} // namespace vocalert::testing::station
