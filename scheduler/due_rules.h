#pragma once
// When a reminder is due, and what a play does to it.
//
// A reminder is due in a wall-clock minute when it has plays to come (REM:REPEATNUM above
// 0), a time (REM:TIME of 1 or more) in that minute, and
// - dated (REM:DATE above 0): its date is that minute's day. Dates are compared as day
//   numbers, not as "d1" texts, whose two-digit year would also match a date a hundred
//   years off. A time beyond the end of the day (repeats pushed past midnight) has run
//   into a later day: 8640001 on day d is midnight of day d + 1. The stored values stay
//   as they are (the date is not advanced); the comparison counts the day.
// - daily (REM:DATE 0): any day; a time beyond the end of the day stands for the time of
//   day it reaches, as the list shows it.
// The dated rule is tested first; a reminder plays at most once in a minute, so the daily
// rule is not tested again on a reminder the dated rule played (one whose mirrored date is
// 0 would otherwise play twice in one scan).

#include "core/date_time.h"
#include "scheduler/scan_minute.h"
#include "store/date_key_ranges.h"
#include "store/reminder_backend.h"
#include "store/reminder_record.h"

#include <vector>

namespace vocalert::scheduler {

enum class DueRule {
    NotDue,
    Dated, // REM:DATE names the day
    Daily, // REM:DATE 0: every day
};

DueRule dueRule(const store::ReminderRecord& record, WallMinute minute);

// The largest number of whole days a stored time can run past its date (a time near the
// top of its 32-bit range).
inline constexpr int MaxDaysRunInto = (0x7FFFFFFF - core::FirstTime) / core::TimeUnitsPerDay;

// The REM:DATEKEY ranges that hold the reminders due in `minute`: for each number of days
// k a time can have run into, the dated reminders of day - k and the daily ones, with a
// time in the minute k days on. findPlayableInDateKey over these finds exactly the records
// whose dueRule is not NotDue.
std::vector<store::DateTimeRanges> dueRanges(WallMinute minute);

// Spacing of repeats, added to REM:TIME after each play: one minute.
inline constexpr qint32 RepeatSpacing = core::TimeUnitsPerMinute;

enum class AfterPlay {
    Keep,   // write the record back
    Delete, // the last play of a reminder to be deleted: remove its record
};

// Counts one play: one play less to come, the time one minute on. After the last play a
// recurring reminder moves to its next occurrence (scheduler/next_occurrence.h), reading
// its rule in `store`; past its rule's end it is a dated reminder that has
// played. After the last play a reminder that is not to be deleted (REM:DELETEREMINDER other than
// "1") gets its mirrored date, time and repeat count back. The time moves on as the 32-bit field it
// is (a time at the very top of its range wraps round, and such a reminder plays no more).
AfterPlay countPlay(store::ReminderBackend& store, store::ReminderRecord& record);

} // namespace vocalert::scheduler
