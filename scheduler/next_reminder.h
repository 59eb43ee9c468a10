#pragma once
// The next reminder to play, for the tray icon's tooltip ("Next: 6:37PM Call the dentist"):
// the first one in REM:DATEKEY order at or after the current minute that still has plays to
// come, an every-day reminder (REM:DATE 0) taken at its time today, or tomorrow when that
// has passed. Read through a record buffer of its own, so that no window's record changes.

#include "store/reminder_backend.h"

#include <QString>

namespace vocalert::scheduler {

// "Next: " and the reminder's time (its date before it when not today) and text, read in
// `store`; empty when its file is not open or nothing is to come.
QString nextReminderText(store::ReminderBackend& store);

} // namespace vocalert::scheduler
