#pragma once
// One run of vocalert-stations: opens the folder's reminder file and the server, reads the
// source whole, and writes it into the target in one transaction of the target's, with
// the progress on `progress`; what to print and the exit code come back.

#include "command_line.h"
#include "exit_code.h"

#include <QString>

#include <cstdio>

struct CopyOutcome {
    ExitCode code = ExitCode::Done;
    QString summary; // for standard output, when done
    QString message; // for standard error, when not
};

// Works in `request.folder`, which becomes the current directory (every file of the
// program is named without one).
CopyOutcome runCopy(const CopyRequest& request, std::FILE* progress, bool terminal);
