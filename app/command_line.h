#pragma once
// The program's command line. The program takes no arguments of its own: it answers the two
// questions a shell user asks of any program (--help, --version) and ignores the rest.

#include <optional>

namespace vocalert::app {

// Answers --help or --version (the first of them given) on standard output and gives the exit
// status to end with: 0, or 1 when the answer could not be written. Gives nothing when the
// program is to start; every argument is then dropped (argc becomes 1), so that not even Qt's
// own options (-platform, -style, -reverse, ...) change what the program does.
std::optional<int> answerCommandLine(int& argc, char** argv);

} // namespace vocalert::app
