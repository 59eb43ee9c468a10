/*
 * Times scans of single minutes under a test clock and prints the medians. Both figure functions
 * keep one scan object for all their rounds and step it one minute forward each round through
 * timeScan, which returns the time, syncs and plays of that scan. A round with the wrong number of
 * plays is reported and turns the result false, but its time still counts and the figures are
 * still printed. On one store the idle rounds have to come before addDueReminders, because both
 * start at the same first free minute.
 */
#include "bench/minute_scan_rounds.h"

#include "bench/figures.h"
#include "core/date_time.h"
#include "core/error_state.h"
#include "core/testing/test_clock.h"
#include "scheduler/due_reminder_scan.h"
#include "store/reminder_file.h"
#include "tests/support/kit/event_loop_wait.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace vocalert::bench {

namespace {

// Takes a copy, so sorting leaves the caller's rounds in order. The list must not be empty; with
// the odd round counts used here the result is the true middle, index 10 of 21 or 5 of 11.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct ScanTiming {
    double ms = 0;
    std::uint64_t syncs = 0;
    std::size_t plays = 0;
};

ScanTiming timeScan(scheduler::DueReminderScan& scan, const QDateTime& minute,
                    const SyncCounter& counter) {
    // The clock is set and the sync count read before the timer starts, so neither is in the
    // figure.
    core::setTestClock(minute.addMSecs(50), false);
    const std::uint64_t syncsBefore = counter.syncs();
    QElapsedTimer clock;
    clock.start();
    testing::finish(scan.PlayDueReminders(minute));
    // Braced values are evaluated left to right, so the time is taken before the counter and the
    // report are read.
    return {double(clock.nsecsElapsed()) / 1e6, counter.syncs() - syncsBefore,
            scan.lastReport().plays.size()};
}

} // namespace

// Valid for 0 to 1439: 600 gives 10:00 and 615 gives 10:15, while 1440 would give an invalid time.
QDateTime minuteOfScanDay(int minuteOfDay) {
    return QDateTime(ScanDay, QTime(minuteOfDay / 60, minuteOfDay % 60), Qt::LocalTime);
}

bool addDueReminders(core::Thread& thread, std::uint32_t firstId, int count) {
    store::ReminderFile file(thread);
    if (!file.tryBeginTransaction().ok()) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        file.clear();
        file.record().wordId = firstId + std::uint32_t(i);
        // No such file: each play answers at once with an MCI error, so the figure is the
        // scan's own work.
        store::setWaveFileText(file.record(), QStringLiteral("NONE%1.WAV").arg(i));
        file.record().repeatNum = 255;
        file.record().date = core::dayNumber(ScanDay);
        // Hundredths of a second since midnight, counted from 1: 10:00 is 36,000,000 ms, stored as
        // 3,600,001.
        file.record().time =
            minuteOfScanDay(FirstFreeMinute).time().msecsSinceStartOfDay() / 10 + 1;
        testing::finish(file.add());
        if (core::errorCode() != 0) {
            return false;
        }
    }
    testing::finish(file.commit());
    return core::errorCode() == 0;
}

bool idleScanFigures(core::Thread& thread, const SyncCounter& counter, const char* set,
                     const char* msName, const char* syncName) {
    scheduler::DueReminderScan scan(thread);
    std::vector<double> ms;
    std::uint64_t syncs = 0;
    bool quiet = true;
    for (int round = 0; round < 21; ++round) {
        const ScanTiming t = timeScan(scan, minuteOfScanDay(FirstFreeMinute + round), counter);
        ms.push_back(t.ms);
        // Summed rather than put through a median, which would hide a sync made by only a few of
        // the 21 scans.
        syncs += t.syncs;
        if (t.plays != 0) {
            figuresFailed(set, QStringLiteral("%1: %2 reminders played in a free minute")
                                   .arg(QLatin1String(msName))
                                   .arg(t.plays));
            quiet = false;
        }
    }
    printFigure(msName, median(ms), "ms");
    if (syncName != nullptr) {
        printFigure(syncName, double(syncs), "fsyncs");
    }
    return quiet;
}

bool dueScanFigures(core::Thread& thread, const SyncCounter& counter, const char* set,
                    const char* msName, const char* syncName) {
    scheduler::DueReminderScan scan(thread);
    std::vector<double> ms;
    std::vector<double> syncs;
    bool all = true;
    for (int round = 0; round < 11; ++round) {
        const ScanTiming t = timeScan(scan, minuteOfScanDay(FirstFreeMinute + round), counter);
        // Exactly 100, so the store must hold that many due reminders: more of them fail the round
        // just as fewer do.
        if (t.plays != 100) {
            figuresFailed(set, QStringLiteral("%1: %2 of 100 due reminders played")
                                   .arg(QLatin1String(msName))
                                   .arg(t.plays));
            all = false;
        }
        ms.push_back(t.ms);
        syncs.push_back(double(t.syncs));
    }
    printFigure(msName, median(ms), "ms");
    if (syncName != nullptr) {
        printFigure(syncName, median(syncs), "fsyncs");
    }
    return all;
}

} // namespace vocalert::bench
