#pragma once
// Missed reminders: those whose due minute passed while no station scanned it (no list
// window was open, the program was not running, the machine slept or the clock jumped),
// found when a list window opens and when its scan sees real time jump. Nothing plays by
// itself: they go on the missed list in the file (store/missed_marks.h), and the
// "Missed Reminders" window shows them.
//
// The gap begins after the latest of: the seen mark, the scan mark, and the last minute a
// scan of this program took once what lay before its scans was checked; minutes this
// program scanned are never part of it. It ends at the minute the check covers. A check moves the
// seen mark to that minute in the same transaction as it adds to the missed list, so a
// gap is checked once, whichever window or station checks it first. A list window's scan
// moves it too, after each minute it scanned (RecordMinutesScanned): a minute that any
// station scanned is no gap, so a reminder added or changed after its minute came round
// (a daily one for 9:00 written at 10:00) is not missed that day.
//
// In the gap: a dated reminder with plays to come whose date and time fall in it, and a
// daily reminder whose time of day comes round in it. With no mark in the file at all
// (a file no scan has recorded anything in), every dated reminder whose date and time
// have passed with plays to come.

#include "core/thread.h"
#include "scheduler/scan_minute.h"
#include "store/reminder_backend.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vocalert::scheduler {

// A scan of this program took `minute` (wall-clock minute index): it is no gap.
void noteMinuteScanned(const store::ReminderBackend& store, qint64 minute);

// Whether every minute before those this program scanned is covered in the store (marked, or
// looked at by a check). False after a check that could not run (another station held the
// file) while a scan went on: the seen mark then stays where it is, and the list window
// checks again at its next minute.
bool minutesJoined(const store::ReminderBackend& store);

// After a scan and when a list window closes: the seen mark moves on to the last minute
// this program scanned, so that no check, here or at another station, takes the minutes
// it scanned for a gap. Writes nothing when the store's marks cover them already. When no
// window of the program uses the file any more, what it scanned is forgotten (the next
// user may open another file).
// WaitForLock waits for the write lock as every write does (at the close); IfFree writes only
// when the lock is free at once (after each scan: the list window must not stand still every
// minute while the file's check runs or another station writes).
enum class SeenWrite { WaitForLock, IfFree };
QCoro::Task<> RecordMinutesScanned(core::Thread& thread, SeenWrite how = SeenWrite::WaitForLock);
void forgetMinutesScanned();

// Checks the gap up to and including `upTo`, on `thread`'s record buffer (one of the
// caller's own, never a form's). True when there was a gap and the missed list is not
// empty afterwards: the "Missed Reminders" window is to open.
QCoro::Task<bool> CheckMissedReminders(core::Thread& thread, WallMinute upTo);

struct MissedReminder {
    std::uint32_t wordId = 0;
    QString word;     // REM:WORD without its trailing blanks
    QString waveFile; // REM:WAVEFILE
    qint64 minute = 0;
};

// The missed list with each reminder as the file holds it now; entries whose reminder is
// gone are left out.
std::vector<MissedReminder> readMissedReminders(core::Thread& thread);

// What the scan does after a reminder's last play: deletes it when REM:DELETEREMINDER is
// "1", else gives it back its mirrored date, time and repeat count; and takes it off the
// missed list. One transaction. Error 0 on success.
QCoro::Task<> DismissMissedReminder(core::Thread& thread, std::uint32_t wordId);

// "6/10/26 10:15AM": when a missed reminder was due.
QString dueText(qint64 minute);

} // namespace vocalert::scheduler
