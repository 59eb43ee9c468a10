#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vocalert::app {

namespace {

constexpr std::string_view helpText =
    "Usage: vocalert [--help | --version | --tray]\n"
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
    "\n"
    "Any other argument is ignored.\n";

constexpr std::string_view versionText = "Vocalert " VOCALERT_VERSION "\n";

// A full disk or a closed pipe must not end in status 0 with the answer lost.
int answer(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

std::optional<int> answerCommandLine(int& argc, char** argv, StartOptions* options) {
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
    }
    if (options != nullptr) {
        *options = given;
    }
    argc = argc > 0 ? 1 : 0;
    return std::nullopt;
}

} // namespace vocalert::app
