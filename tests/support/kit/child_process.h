#pragma once
// A program that a test or the timing program starts and watches: started in the current
// folder with its error output passed through to ours, its output read line by line, and
// killed when it goes out of scope while still running, so that no test leaves one behind.

#include "tests/support/kit/event_loop_wait.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace vocalert::testing {

// How long a wait for another process (its start, a line, its end) lasts: it starts a
// Qt program, which a busy machine may take seconds to do.
inline constexpr int ProcessWaitMs = 30000;

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` in the current folder, with our environment and `extra` over it;
    // false when it did not start (errorString() says why).
    bool start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& extra = {});
    QString errorString() const { return process_.errorString(); }
    bool running() const { return process_.state() == QProcess::Running; }

    // Waits, with the event loop running, for a line of output that starts with `prefix`,
    // passing over the lines before it; false when the program ends or `timeoutMs` passes
    // first. The line (without its line end) goes to `line`.
    bool waitForLine(const QByteArray& prefix, int timeoutMs = ProcessWaitMs,
                     QByteArray* line = nullptr);
    // The output not yet read by waitForLine.
    QByteArray readAllOutput() { return process_.readAllStandardOutput(); }

    // Waits for the program to end; its exit code when it ended by itself, nothing when it
    // crashed, was killed or did not end within `timeoutMs` (it is then killed).
    std::optional<int> waitForExit(int timeoutMs = ProcessWaitMs);
    // Kills the program and waits for it to go; false when it would not.
    bool kill();

private:
    QProcess process_;
};

// Waits, with the event loop running, until `path` exists; false when `timeoutMs` passes
// first.
bool waitForFile(const QString& path, int timeoutMs = ProcessWaitMs);

} // namespace vocalert::testing
