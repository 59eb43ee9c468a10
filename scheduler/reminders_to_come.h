#pragma once
// Whether any reminder in the file will still play: what the frame tells the user when
// the last list window closes, since reminders play only while a list is open.

#include <QtGlobal>

namespace vocalert::store {
class ReminderFile;
}

namespace vocalert::scheduler {

// True when a reminder of `file` has plays to come at or after the minute of `today`,
// `timeOfDay` (a daily one, or a dated one not yet past; a reminder without a time never
// plays). Reads the file through its thread's buffer; a failed read counts as none.
bool remindersToCome(store::ReminderFile& file, qint32 today, qint32 timeOfDay);

// The frame's status bar after the last list window closed: that nothing plays until a
// list is open again, when reminders are still to come. Taken back as a list opens.
void tellListsClosed(store::ReminderFile& file);
void takeBackListsClosed();

} // namespace vocalert::scheduler
