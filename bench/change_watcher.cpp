#include "bench/change_watcher.h"

#include "store/file_change_watch.h"
#include "tests/support/kit/event_loop_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace vocalert::bench {

namespace {

// While the station read its input, the notices of the minutes it and the others scanned
// waited on its connection: they are taken in first, so that only the next write counts.
constexpr int SettleMs = 200;

} // namespace

long long wallClockUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void watchForChange(const store::ReminderBackend& store, int deadlineMs) {
    testing::spinFor(SettleMs);
    store::FileChangeWatch watch(store);
    std::printf("watching\n");
    std::fflush(stdout);
    const QDeadlineTimer deadline(deadlineMs);
    QTimer end; // wakes the loop once at the deadline; a notice wakes it through its socket
    end.setSingleShot(true);
    end.start(deadlineMs);
    bool seen = watch.changed();
    while (!seen && !deadline.hasExpired()) {
        // Sleeps until something happens: the notice, or the deadline's timer.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        seen = watch.changed();
    }
    if (seen) {
        std::printf("seen %lld\n", wallClockUs());
    } else {
        std::printf("seen never\n");
    }
    std::fflush(stdout);
}

} // namespace vocalert::bench
