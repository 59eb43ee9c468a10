#pragma once
// Snoozes: a reminder to play once more at a later minute ("Again in 5 minutes" on the
// notification of a play), kept in REMINDER (table snoozed_reminder) so that a snooze
// outlives the program and is played by whichever window or station scans its minute.
//
// A snooze keeps what its play needs, the reminder's text and wave file, and nothing else
// of the reminder: the reminder's own record is never changed by it, and a reminder
// deleted after its last play still plays its snooze.
//
// Minutes are wall-clock minutes counted from day 0, as for the scan mark. Every function
// gives its status (37 file not open, 90 SQLite failed), left as the runtime error too. The writes
// are meant for the inside of the caller's write transaction and create their table when missing.

#include "store/status.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace vocalert::store {

class ReminderBackend;

struct Snooze {
    qint64 id = 0; // given when it is kept; 0 before
    std::uint32_t wordId = 0;
    QByteArray word;     // REM:WORD as stored, 30 bytes
    QByteArray waveFile; // REM:WAVEFILE up to its terminator
    qint64 minute = 0;   // when it plays
};

// Keeps a snooze; its id is given by the file.
Status addSnooze(ReminderBackend& store, const Snooze& snooze);

// The snoozes due in `minute` or before it, in the order of their minutes, then in the
// order they were kept.
Result<std::vector<Snooze>> readSnoozesUpTo(ReminderBackend& store, qint64 minute);

// Every snooze, in the same order.
Result<std::vector<Snooze>> readSnoozes(ReminderBackend& store);

Status removeSnooze(ReminderBackend& store, qint64 id);

} // namespace vocalert::store
