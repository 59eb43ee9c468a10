#pragma once
// What `vocalert --import` and `vocalert --export` end with, for scripts that run them
// (said in --help and the manual page too).

namespace vocalert::app {

enum class CalendarExit : int {
    Done = 0,
    AnswerLost = 1,  // what it had to say could not be written
    Usage = 2,       // the command line cannot be run
    Refused = 3,     // the calendar file is refused (not iCalendar, damaged, over a limit)
    StoreFailed = 4, // the reminders could not be read or written (locked, failed)
    FileFailed = 5,  // the calendar file or a recording could not be read or written
};

} // namespace vocalert::app
