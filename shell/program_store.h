#pragma once
// The program's own store of reminders, owned here: the first opening of REMINDER makes it
// (the server that VOXNOTE.INI's [Stations] Server names, else the reminder file
// REMINDER.sqlite in the current folder) and makes it current for the
// procedures, and it lives to the end of the run, so that a file it found sound is not
// checked again at the next opening. An owner that made another store current (a test with
// two stores) keeps it: the opening then works on that one.

#include "store/reminder_backend.h"

namespace vocalert::shell {

// The current store; the program's own, made now, when none is current.
store::ReminderBackend& storeForOpening();

} // namespace vocalert::shell
