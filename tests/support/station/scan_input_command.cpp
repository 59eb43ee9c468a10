// The station as a list window that stays open: one minute scan for each minute read from
// standard input, so that a test can have several stations scan the same minute at once and
// move them on together.
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/station/station_commands.h"

#include "core/testing/test_clock.h"
#include "core/thread.h"
#include "runtime/message_box.h"
#include "scheduler/due_reminder_scan.h"
#include "shell/program_store.h"
#include "store/store_context.h"

#include <QDateTime>

#include <cstdio>
#include <iostream>
#include <string>

namespace vocalert::testing::station {

int scanInput() {
    runtime::setMessageBoxResponder(
        [](runtime::MessageBoxRequest box) -> QCoro::Task<runtime::Button> {
            std::printf("box %s|%s\n", qPrintable(box.caption), qPrintable(box.text));
            co_return runtime::Button::Ok;
        });
    core::Thread thread(1, 0);
    store::handStore(thread, shell::programStore());
    // One scan for all the minutes, as a list window keeps one for its life.
    scheduler::DueReminderScan due(thread);
    std::printf("ready\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        const QString text = QString::fromStdString(line).trimmed();
        const QDateTime minute = QDateTime::fromString(text, Qt::ISODate);
        if (!minute.isValid()) {
            std::printf("failed: no minute in '%s'\n", line.c_str());
            std::fflush(stdout);
            return Failed;
        }
        // The clock stands just after the minute began, as when the minute timer fires.
        core::setTestClock(minute.addMSecs(100), false);
        finish(due.PlayDueReminders(minute));
        finish(due.RecordMinutesSeen());
        for (const scheduler::PlayedReminder& play : due.lastReport().plays) {
            std::printf("played %u %s\n", play.wordId, qPrintable(text));
        }
        std::printf("done %s\n", qPrintable(text));
        std::fflush(stdout);
    }
    return Succeeded;
}

} // namespace vocalert::testing::station
