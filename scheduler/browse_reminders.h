#pragma once
// BrowseReminders: the reminder list window. It shows the reminders one page at a time in
// one of three sort orders chosen by its tabs, lets the user scroll, type ahead and drag
// the thumb through any number of them, calls the update form to insert, change and
// delete, and plays the reminders that fall due while it is open (its minute timer).
//
// The frame starts it on a thread of its own; several may be open at once. It takes the
// thread's CallRequest at entry and leaves its response in CallResponse at the end.

#include "core/thread.h"

#include <QCoro/QCoroTask>

namespace vocalert::scheduler {

// The procedures the list window calls on its own thread and waits for. An empty one is
// not called: its buttons and keys then do nothing.
struct BrowseCallees {
    // ReminderUpdateForm: called with CallRequest insert, change or delete and the record
    // buffer prepared; answers CallResponse completed (and the buffer as saved) or not.
    core::Procedure updateForm;
    // VocalertHelp: called from the Help button.
    core::Procedure help;
};

QCoro::Task<> BrowseReminders(core::Thread& thread, BrowseCallees callees);

// The list window with the real update form and help viewer: what the frame starts.
QCoro::Task<> BrowseReminders(core::Thread& thread);

} // namespace vocalert::scheduler
