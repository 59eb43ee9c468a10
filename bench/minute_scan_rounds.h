#pragma once
// The minute scan (scheduler/due_reminder_scan.h) as the scan figures time it, on the
// store handed to the thread, whichever keeps the reminders: the day the scans run on, the minutes
// of it that the filled reminders leave free, the reminders added due in the first of them, and the
// rounds of scans whose median is a figure.

#include "bench/sync_counter.h"
#include "core/thread.h"

#include <QDate>
#include <QDateTime>

#include <cstdint>

namespace vocalert::bench {

inline const QDate ScanDay(2026, 6, 10);
// 10:00 and the forty minutes after it hold no reminder of a filled store.
inline constexpr int FirstFreeMinute = 600;
inline constexpr int FreeMinutes = 40;

QDateTime minuteOfScanDay(int minuteOfDay);

// Adds `count` reminders due at the first free minute, each with 255 plays a minute apart
// and a wave file that does not exist; false when an add failed.
bool addDueReminders(core::Thread& thread, std::uint32_t firstId, int count);

// Prints the median of 21 scans of free minutes as `msName`, and the fsyncs of all of them
// as `syncName` unless that is null. `set` names the figure set in what a failure prints;
// false when a reminder played.
bool idleScanFigures(core::Thread& thread, const SyncCounter& counter, const char* set,
                     const char* msName, const char* syncName);

// Prints the median of 11 scans of minutes in which the reminders of addDueReminders(100)
// are due as `msName`, and the median of their fsyncs as `syncName` unless that is null;
// false when a scan did not play all of them.
bool dueScanFigures(core::Thread& thread, const SyncCounter& counter, const char* set,
                    const char* msName, const char* syncName);

} // namespace vocalert::bench
