#include "scheduler/due_rules.h"

#include "scheduler/next_occurrence.h"

#include <algorithm>
#include <cstdint>

namespace vocalert::scheduler {

namespace {

using core::FirstTime;
using core::TimeUnitsPerDay;
using core::TimeUnitsPerMinute;

// Whole days a time value has run past its day, and the minute of the day it reaches.
qint64 daysRunInto(qint64 time) {
    return (time - FirstTime) / TimeUnitsPerDay;
}
int minuteOfDayOf(qint64 time) {
    return int(((time - FirstTime) % TimeUnitsPerDay) / TimeUnitsPerMinute);
}

} // namespace

DueRule dueRule(const store::ReminderRecord& record, WallMinute minute) {
    const qint64 time = record.time;
    if (record.repeatNum == 0 || time < FirstTime || minuteOfDayOf(time) != minute.minuteOfDay) {
        return DueRule::NotDue;
    }
    if (record.date > 0 && qint64(record.date) + daysRunInto(time) == minute.day) {
        return DueRule::Dated;
    }
    if (record.date == 0) {
        return DueRule::Daily;
    }
    return DueRule::NotDue;
}

std::vector<store::DateTimeRanges> dueRanges(WallMinute minute) {
    const qint64 first = minute.firstTimeValue();
    const qint64 last = first + TimeUnitsPerMinute - 1;
    // Dated: day - k with the time k days on, as long as day - k is a date (1 or more).
    const store::DateTimeRanges dated{
        minute.day,      -1,
        first,           last,
        TimeUnitsPerDay, std::min<qint64>(MaxDaysRunInto + 1, minute.day)};
    // Daily: date 0 with the time any number of days on.
    const store::DateTimeRanges daily{0, 0, first, last, TimeUnitsPerDay, MaxDaysRunInto + 1};
    return {dated, daily};
}

AfterPlay countPlay(store::ReminderBackend& store, store::ReminderRecord& record) {
    record.repeatNum = std::uint8_t(record.repeatNum - 1);
    record.time = std::int32_t(std::uint32_t(record.time) + std::uint32_t(RepeatSpacing));
    if (record.repeatNum != 0) {
        return AfterPlay::Keep;
    }
    const Advance advanced = advanceOccurrence(store, record);
    if (advanced == Advance::Moved) {
        return AfterPlay::Keep;
    }
    // A rule that could not be read is no reason to delete a reminder that may recur: it
    // stays, played, and its rule with it.
    if (record.deleteReminder[0] == '1' && advanced != Advance::Failed) {
        return AfterPlay::Delete;
    }
    record.date = record.mirroredDate;
    record.time = record.mirroredTime;
    record.repeatNum = record.mirroredRepeatNum;
    return AfterPlay::Keep;
}

} // namespace vocalert::scheduler
