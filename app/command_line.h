#pragma once
// The program's command line. It answers the two questions a shell user asks of any program
// (--help, --version), takes --tray (start straight into the desktop's tray), and ignores
// the rest.

#include <optional>

namespace vocalert::app {

struct StartOptions {
    bool intoTray = false; // --tray
};

// Answers --help or --version (the first of them given) on standard output and gives the exit
// status to end with: 0, or 1 when the answer could not be written. Gives nothing when the
// program is to start, with `options` (when given) set from the arguments; every argument is
// then dropped (argc becomes 1), so that not even Qt's own options (-platform, -style,
// -reverse, ...) change what the program does.
std::optional<int> answerCommandLine(int& argc, char** argv, StartOptions* options = nullptr);

} // namespace vocalert::app
