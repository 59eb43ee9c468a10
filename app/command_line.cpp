/*
 * Sorts the arguments into an answer given at once or a set of start options. answerCommandLine
 * walks them from left to right and returns a status as soon as it meets a question or a usage
 * error; otherwise it hands the collected options over and cuts argc down. Both ways of ending
 * early go through a small helper that prints and gives the status.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vocalert::app {

namespace {

// The statuses listed here repeat the values of CalendarExit and must be changed together with
// them.
constexpr std::string_view helpText =
    "Usage: vocalert [--help | --version | --tray]\n"
    "       vocalert --import FILE.ics | --export FILE.ics\n"
    "\n"
    "Vocalert keeps a list of spoken reminders and plays each one at its date and\n"
    "time while a reminder list window is open.\n"
    "\n"
    "It keeps its files in the current directory: REMINDER.sqlite (the reminders),\n"
    "REM*.WAV (their voice messages), twave.wav, VOXNOTE.INI (window positions), the\n"
    "help text readme.txt and the error sound wrong.wav. The menu entry starts it\n"
    "through vocalert-desktop, in the user's data folder ($XDG_DATA_HOME/vocalert,\n"
    "else ~/.local/share/vocalert).\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "  --tray     start in the system tray with no window shown (where the desktop\n"
    "             has a tray; elsewhere the window shows as usual)\n"
    "  --import FILE.ics\n"
    "             make a reminder of every event and to-do of the iCalendar file, all\n"
    "             of them or none, in the reminders of the current directory, and end\n"
    "  --export FILE.ics\n"
    "             write every reminder of the current directory to an iCalendar file,\n"
    "             with its recording, and end\n"
    "\n"
    "The calendar commands open no window. They show a progress bar when standard\n"
    "error is a terminal, and end with one of these exit statuses:\n"
    "  0  done\n"
    "  1  what the command had to print could not be written\n"
    "  2  the command line cannot be run\n"
    "  3  the calendar file is refused: not iCalendar, damaged, or over a limit\n"
    "     (64 MiB, a line of 16 MiB, 10000 events and to-dos); nothing was imported\n"
    "  4  the reminders could not be read or written (another station kept them\n"
    "     locked, or the store failed); nothing was imported\n"
    "  5  the calendar file, or a recording, could not be read or written\n"
    "\n"
    "Any other argument is ignored.\n";

// The version macro must expand to a string literal, as it is joined to its neighbours at compile
// time.
constexpr std::string_view versionText = "Vocalert " VOCALERT_VERSION "\n";

// The same number as CalendarExit::Usage, so a script sees 2 for each command line that cannot be
// run.
constexpr int UsageStatus = 2;

int usage(const char* problem) {
    std::fprintf(stderr, "vocalert: %s\nTry 'vocalert --help'.\n", problem);
    return UsageStatus;
}

// A full disk or a closed pipe must not end in status 0 with the answer lost.
int answer(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

std::optional<int> answerCommandLine(int& argc, char** argv, StartOptions* options) {
    // Collected apart from `options`, so the caller's object stays untouched when the call ends
    // with a status.
    StartOptions given;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            return answer(helpText);
        }
        if (argument == "--version") {
            return answer(versionText);
        }
        if (argument == "--tray") {
            given.intoTray = true;
        }
        if (argument == "--import" || argument == "--export") {
            // Also refuses the same command given twice, since either one fills `calendar`.
            if (given.calendar) {
                return usage("--import and --export go one at a time");
            }
            // Whatever follows is taken as the file, even if it begins with dashes: "--export
            // --help" names a file called "--help". A missing or empty word is an error.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                return usage(argument == "--import" ? "--import needs the calendar file to read"
                                                    : "--export needs the calendar file to write");
            }
            // Stepping `i` here consumes the file name, so the loop does not read it as an
            // argument of its own.
            given.calendar = CalendarRequest{argument == "--import" ? CalendarDirection::Import
                                                                    : CalendarDirection::Export,
                                             QString::fromLocal8Bit(argv[++i])};
        }
    }
    if (options != nullptr) {
        *options = given;
    }
    // Keeps the program's name in argv[0]; an argc of 0 stays 0.
    argc = argc > 0 ? 1 : 0;
    return std::nullopt;
}

} // namespace vocalert::app
