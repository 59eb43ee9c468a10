#pragma once
// The test station (station_main.cpp lists its sub-commands) as a child process of a test,
// started in the test's folder: another program on the same REMINDER file.

#include "tests/support/kit/child_process.h"

#include <QProcessEnvironment>
#include <QStringList>

namespace vocalert::testing {

class Station : public ChildProcess {
public:
    // Starts the station with these arguments; false, with a failure of the test that
    // says why, when it did not start.
    bool start(const QStringList& arguments, const QProcessEnvironment& extra = {});

    // Runs the station to its end: its exit code, -1 when it crashed or did not end in
    // `timeoutMs`. A code other than 0 fails the test with what the station printed.
    static int run(const QStringList& arguments, int timeoutMs = ProcessWaitMs);
};

} // namespace vocalert::testing
