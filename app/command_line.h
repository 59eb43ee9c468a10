#pragma once
// The program's command line. It answers the two questions a shell user asks of any program
// (--help, --version), takes --tray (start straight into the desktop's tray) and the
// calendar commands for scripts (--import FILE, --export FILE: no window, see
// app/calendar_command.h), and ignores the rest.

#include <QString>

#include <optional>

namespace vocalert::app {

enum class CalendarDirection { Import, Export };

struct CalendarRequest {
    CalendarDirection direction = CalendarDirection::Import;
    QString file;
};

struct StartOptions {
    bool intoTray = false;                   // --tray
    std::optional<CalendarRequest> calendar; // --import FILE or --export FILE
};

// Answers --help or --version (the first of them given) on standard output and gives the exit
// status to end with: 0, or 1 when the answer could not be written; a calendar command
// without its file, or two of them, is a usage error on standard error (status 2). Gives nothing
// when the program is to start, with `options` (when given) set from the arguments; every argument
// is then dropped (argc becomes 1), so that not even Qt's own options (-platform, -style, -reverse,
// ...) change what the program does.
std::optional<int> answerCommandLine(int& argc, char** argv, StartOptions* options = nullptr);

} // namespace vocalert::app
