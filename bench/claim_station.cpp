/*
 * Runs one station as a process that another program drives by lines on standard input. It opens
 * the server store, reports "ready" with its connection's backend pid, and then handles one line
 * at a time until the input ends. Replies are flushed at once, since a driver reading through a
 * pipe would otherwise wait on buffered text.
 */
#include "bench/claim_station.h"

#include "bench/change_watcher.h"

#include "core/testing/test_clock.h"
#include "core/thread.h"
#include "runtime/message_box.h"
#include "scheduler/due_reminder_scan.h"
#include "stations/server_store.h"
#include "store/store_context.h"
#include "tests/support/kit/event_loop_wait.h"

#include <QDateTime>
#include <QString>

#include <cstdio>
#include <iostream>
#include <string>

namespace vocalert::bench {

namespace {

// How long a watch waits for the write: a hundred stations waking on a busy two-core
// machine take a while.
constexpr int WatchDeadlineMs = 60000;

} // namespace

int runClaimStation() {
    stations::ServerStore store(QString::fromUtf8(qgetenv("VOCALERT_BENCH_CONNINFO")));
    const store::Status opened = store.open();
    if (!opened.ok()) {
        std::printf("failed %s\n", qPrintable(opened.error().driverText));
        return 2;
    }
    // The reminders have no recordings: each play's box is answered at once.
    runtime::setMessageBoxResponder([](runtime::MessageBoxRequest) -> QCoro::Task<runtime::Button> {
        co_return runtime::Button::Ok;
    });
    core::Thread thread(1, 0);
    store::handStore(thread, store);
    scheduler::DueReminderScan due(thread);
    std::printf("ready %d\n", store.connection().backendPid());
    std::fflush(stdout);
    // A line is either "watch" or a minute in ISO form; anything else ends the station with status
    // 2.
    for (std::string line; std::getline(std::cin, line);) {
        const QString text = QString::fromStdString(line).trimmed();
        if (text == QStringLiteral("watch")) {
            watchForChange(store, WatchDeadlineMs);
            continue;
        }
        const QDateTime minute = QDateTime::fromString(text, Qt::ISODate);
        if (!minute.isValid()) {
            return 2;
        }
        // The clock is set before the scan, 100 ms into the minute: 09:30 becomes 09:30:00.100.
        core::setTestClock(minute.addMSecs(100), false);
        testing::finish(due.PlayDueReminders(minute));
        testing::finish(due.RecordMinutesSeen());
        // One line for each reminder this station played, then "done" to close the minute's reply;
        // a minute without plays gives "done" alone.
        for (const scheduler::PlayedReminder& play : due.lastReport().plays) {
            std::printf("played %u\n", play.wordId);
        }
        std::printf("done %s\n", qPrintable(text));
        std::fflush(stdout);
    }
    store.close();
    return 0;
}

} // namespace vocalert::bench
