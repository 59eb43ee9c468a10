#pragma once
// What the missed-reminder check keeps in REMINDER, beside the scan mark
// (store/scan_mark.h), so that every window of every copy of the program sharing the file
// sees it:
// - the seen mark (table scan_seen, one row): the last minute a station is known to have
//   scanned or checked. With the scan mark (the last minute a scan played something),
//   the later of the two is where a gap of minutes that no station scanned begins.
// - the missed list (table missed_reminder): the reminders a check found missed and the
//   user has not dismissed yet, by REM:WORDID, with the minute each was due.
//
// Minutes are wall-clock minutes counted from day 0, as for the scan mark. Every function
// gives its status (37 file not open, 90 SQLite failed), left as the runtime error too. The writes
// are meant for the inside of the caller's write transaction and create their table when missing.

#include "store/status.h"

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <vector>

namespace vocalert::store {

class ReminderBackend;

Result<std::optional<qint64>> readSeenMark(ReminderBackend& store);
Status writeSeenMark(ReminderBackend& store, qint64 minute);

struct MissedEntry {
    std::uint32_t wordId = 0;
    qint64 minute = 0; // when it was due
};

// The missed list, in the order the reminders were due.
Result<std::vector<MissedEntry>> readMissed(ReminderBackend& store);
// Adds a reminder to the list; one already on it keeps its first minute.
Status addMissed(ReminderBackend& store, const MissedEntry& entry);
Status removeMissed(ReminderBackend& store, std::uint32_t wordId);

} // namespace vocalert::store
