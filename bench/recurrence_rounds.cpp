/*
 * Writes recurrence rules in bulk for reminders that already exist, and times one recurring
 * reminder as it is moved from date to date. Both functions work through a ReminderFile on the
 * caller's thread and pass its backend to the rule and play code, so that records and rules change
 * within one transaction. The outcome of awaited calls is read from core::errorCode().
 */
#include "bench/recurrence_rounds.h"

#include "bench/figures.h"
#include "bench/minute_scan_rounds.h"
#include "core/date_time.h"
#include "core/error_state.h"
#include "scheduler/due_rules.h"
#include "store/recurrences.h"
#include "store/reminder_file.h"
#include "tests/support/kit/event_loop_wait.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace vocalert::bench {

namespace {

// In iCalendar terms: Mondays and Thursdays, the second Tuesday of a month, and 29 February, which
// only leap years have.
const QByteArray Rules[] = {
    QByteArray("FREQ=WEEKLY;BYDAY=MO,TH"),
    QByteArray("FREQ=MONTHLY;BYDAY=2TU"),
    QByteArray("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29"),
};

} // namespace

bool addRecurrences(core::Thread& thread, int count) {
    store::ReminderFile file(thread);
    if (!file.tryBeginTransaction().ok()) {
        return false;
    }
    const std::int32_t start = core::dayNumber(ScanDay) - 300;
    for (int i = 0; i < count; ++i) {
        // For i = 1439: identifier 14391, rule 1439 % 3 = 2 (the yearly one), a start 1439 % 300 =
        // 239 days after the earliest, in the last minute of the day.
        const std::uint32_t id = std::uint32_t(i) * 10 + 1;
        const store::Recurrence recurrence{id, Rules[i % 3], start + i % 300,
                                           (i % 1440) * core::TimeUnitsPerMinute + 1};
        if (!store::writeRecurrence(file.backend(), recurrence).ok()) {
            // A failed write also drops the rules written before it.
            file.rollback();
            return false;
        }
    }
    testing::finish(file.commit());
    return core::errorCode() == 0;
}

bool advanceOccurrenceFigure(core::Thread& thread, std::uint32_t id, const char* set,
                             const char* msName) {
    const std::int32_t day = core::dayNumber(ScanDay);
    const std::int32_t time = core::FirstTime + 9 * 60 * core::TimeUnitsPerMinute;
    store::ReminderFile file(thread);
    if (!file.tryBeginTransaction().ok()) {
        return false;
    }
    file.clear();
    file.record().wordId = id;
    store::setWaveFileText(file.record(), QStringLiteral("NONE.WAV"));
    file.record().repeatNum = 1;
    file.record().mirroredRepeatNum = 1;
    file.record().date = day;
    file.record().mirroredDate = day;
    file.record().time = time;
    file.record().mirroredTime = time;
    testing::finish(file.add());
    // Settled before the commit, whose own outcome is checked after it; a failed add skips the
    // rule.
    const bool kept = core::errorCode() == 0 &&
                      store::writeRecurrence(
                          file.backend(), {id, QByteArray("FREQ=WEEKLY;BYDAY=MO,WE,FR"), day, time})
                          .ok();
    testing::finish(file.commit());
    if (!kept || core::errorCode() != 0) {
        figuresFailed(set,
                      QStringLiteral("%1: could not add the reminder").arg(QLatin1String(msName)));
        return false;
    }

    std::vector<double> ms;
    std::int32_t previous = day;
    for (int round = 0; round < 21; ++round) {
        QElapsedTimer timer;
        timer.start();
        const store::Status begun = file.tryBeginTransaction();
        file.clear();
        file.record().wordId = id;
        file.setAtBuffer(store::ReminderKey::Key1);
        const store::Status read = file.next();
        // A successful read is not enough: the seek can end on another reminder, so the identifier
        // must match.
        if (!begun.ok() || !read.ok() || file.record().wordId != id) {
            file.rollback();
            figuresFailed(
                set, QStringLiteral("%1: could not read the reminder").arg(QLatin1String(msName)));
            return false;
        }
        file.record().repeatNum = 1; // its last play to come
        const scheduler::AfterPlay after = scheduler::countPlay(file.backend(), file.record());
        testing::finish(file.put());
        testing::finish(file.commit());
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The time is already taken, so these checks are not measured. The date must grow in every
        // round: a reminder left on its old day fails the figure.
        if (after != scheduler::AfterPlay::Keep || core::errorCode() != 0 ||
            file.record().date <= previous) {
            figuresFailed(
                set, QStringLiteral("%1: the reminder did not move on").arg(QLatin1String(msName)));
            return false;
        }
        previous = file.record().date;
    }
    std::sort(ms.begin(), ms.end());
    printFigure(msName, ms[ms.size() / 2], "ms");
    return true;
}

} // namespace vocalert::bench
