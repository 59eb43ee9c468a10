#pragma once
// The program's own store of reminders, owned here: made at its first use (the server that
// VOXNOTE.INI's [Stations] Server names, else the reminder file REMINDER.sqlite in the
// current folder), it lives to the end of the run, so that a file it found sound is not
// checked again at the next opening. The shell hands it to the threads whose procedures
// open REMINDER (store/store_context.h); a thread that its owner handed another store (a
// test with two stores) keeps that one, and the opening works on it.

#include "core/thread.h"
#include "store/reminder_backend.h"

namespace vocalert::shell {

// Every store tells its user what it does through the frame's status bar and the cursor,
// unless the program's owner (a tool) has said how to show it: from now on. The program's
// own store says so when it is made; an owner of another store (a test) says so itself.
void showStoreFeedbackInFrame();

// The program's own store, made now when this is its first use.
store::ReminderBackend& programStore();

// The store an opening on `thread` works on: the one handed to the thread; the program's
// own, handed to it now, when it was handed none.
store::ReminderBackend& storeForOpening(core::Thread& thread);

} // namespace vocalert::shell
