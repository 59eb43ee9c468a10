#pragma once
// New Reminder from the tray: the form for a new reminder, as the Insert button of a
// reminder list window opens it. The open list window that was opened first is asked;
// with none open, one is opened for it and asked once it shows.

namespace vocalert::scheduler {

void openNewReminderForm();

} // namespace vocalert::scheduler
