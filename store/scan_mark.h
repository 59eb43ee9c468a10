#pragma once
// The scan mark: the last minute in which a minute scan of any window or station played
// a reminder, kept in REMINDER itself (table scan_mark, one row) so that every window of
// every copy of the program sharing the file sees it. A scan of a minute not after the
// mark plays nothing: a reminder that got its mirrored date and time back is still due
// in the minute it just played in, and a second window, a second station, an early tick
// or the hour that the wall clock repeats in autumn would play it again.
//
// Minutes are wall-clock minutes counted from day 0 (day number * 1440 + minute of day),
// the clock the reminders' dates and times are kept in.
//
// Files written before the mark existed have no such table: reading finds no mark, and
// writing creates the table inside the writer's transaction.

#include "store/status.h"

#include <QtGlobal>

#include <optional>

namespace vocalert::store {

class ReminderBackend;

// The mark, or nothing when no scan has recorded one (or the file has no scan_mark table).
// Fails with 37 (file not open) or 90 (SQLite failed), left as the runtime error too.
Result<std::optional<qint64>> readScanMark(ReminderBackend& store);

// Records `minute` as the mark, creating the table when it is missing. Meant for the inside
// of the scan's write transaction, which makes it part of the scan's unit of work. Fails
// with 37 or 90, left as the runtime error too.
Status writeScanMark(ReminderBackend& store, qint64 minute);

// How the minute scan's claim of a minute ended (store/transaction_role.h).
enum class MinuteClaim {
    Claimed, // this scan plays the minute: its transaction is open
    Taken,   // another scan played it already: no transaction is open
};

// How far back of the mark a minute still counts as scanned: the hour that the wall clock
// repeats in autumn. A clock set back by more than that scans normally.
inline constexpr qint64 RepeatedHourMinutes = 60;

// Whether `mark` says that a scan has played `minute` already: the minute is not after the
// mark, and within the hour before it.
inline bool markCovers(std::optional<qint64> mark, qint64 minute) {
    return mark && minute <= *mark && minute >= *mark - RepeatedHourMinutes;
}

} // namespace vocalert::store
