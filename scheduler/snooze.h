#pragma once
// "Again in 5 minutes" and "Dismiss" on the notification of each play. Where the desktop's
// notification service shows buttons, the notification of a play offers both:
// - "Again in 5 minutes" keeps a snooze in the file (store/snoozes.h): the reminder plays
//   once more in the minute 5 minutes after the one it played in, through the minute scan
//   of whichever window or station scans that minute, and nothing else about the reminder
//   changes. When that minute has already begun (the button was pressed late), the snooze
//   plays in the next minute instead, so that a snooze asked for is never lost. A snooze
//   whose minute passes while no station scans is dropped by the next scan, unplayed.
// - "Dismiss" closes the notification and changes nothing.

#include "core/thread.h"
#include "runtime/desktop_notification.h"
#include "store/reminder_record.h"
#include "store/snoozes.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace vocalert::scheduler {

inline constexpr int SnoozeMinutes = 5;

// The keys of the two buttons, and the buttons as a play's notification offers them.
inline const QString SnoozeAction = QStringLiteral("again-in-5-minutes");
inline const QString DismissAction = QStringLiteral("dismiss");
std::vector<runtime::NotificationAction> playActions();

// The notification of one play of `record` (whose REM:WORD reads `word`) in `minute`
// (wall-clock minute index), with the buttons above.
void showPlayNotification(const QString& summary, const store::ReminderRecord& record,
                          const QString& word, qint64 minute);

// The last play shown since the program started (the tray's "Again in 5 minutes"):
// whether there is one, and a snooze of it kept as the notification's button keeps one.
bool lastPlayKnown();
void snoozeLastPlay();

// The minute a snooze of a play in `played` plays in, asked for while the clock is in
// `now` (both wall-clock minute indexes).
qint64 snoozeMinute(qint64 played, qint64 now);

// What a snooze keeps of the reminder, and the record its play is made from.
store::Snooze snoozeOf(const store::ReminderRecord& record, qint64 minute);
store::ReminderRecord recordOf(const store::Snooze& snooze);

// Keeps a snooze of a play of `record` in `played`, in a transaction of its own on
// `thread`, opening the file for it when no window has it open. Error 0 when it was kept.
QCoro::Task<> KeepSnooze(core::Thread& thread, store::ReminderRecord record, qint64 played);

} // namespace vocalert::scheduler
