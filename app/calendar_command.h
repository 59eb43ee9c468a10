#pragma once
// `vocalert --import FILE.ics` and `vocalert --export FILE.ics`: the calendar import and
// export for scripts, on the reminders the program itself would use in the current
// directory (the server VOXNOTE.INI names, else REMINDER.sqlite, made when an import finds
// none). No window opens: what the import did and what it could not keep goes to standard
// output, a failure to standard error, and the exit status says which (app/calendar_exit.h).

#include "app/command_line.h"

namespace vocalert::app {

// Runs `request` in a QCoreApplication of its own; gives the exit status.
int runCalendarCommand(int& argc, char** argv, const CalendarRequest& request);

} // namespace vocalert::app
