#pragma once
// MissedReminders: the window that lists the reminders a check found missed
// (missed_reminders.h): each one's text, when it was due and its wave file. Nothing plays
// by itself: "&Play" plays the highlighted reminder's recording now, "&Dismiss" does to it
// what the scan does after a last play and takes it off the list, "Dismiss &All" does that
// to every one, "&Close" keeps them for the next gap.
//
// The list window starts it on a thread of its own; one is open at a time.

#include "core/thread.h"
#include "runtime/window_description.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vocalert::scheduler {

enum class MissedField : int {
    FieldMissedList = 1,
    FieldMissedPlay = 2,
    FieldMissedDismiss = 3,
    FieldMissedDismissAll = 4,
    FieldMissedClose = 5,
};
using enum MissedField;

inline const QString MissedRemindersName = QStringLiteral("MissedReminders");
inline const QString MissedListFormat =
    QStringLiteral("125L|M~Reminder~@s30@70L|M~Due~@s20@60L|M~WaveFile~@s50@");

runtime::WindowDescription missedRemindersDescription();

QCoro::Task<> MissedReminders(core::Thread& thread);

// Whether a MissedReminders window is open now.
bool missedRemindersOpen();

// Starts the window unless one is open.
void showMissedReminders();

} // namespace vocalert::scheduler
