/*
 * Runs a helper program through QProcess and reports its output and its end. A successful start
 * comes first; waitForLine then consumes output line by line, and waitForExit or kill finishes the
 * run. Line waits keep the event loop turning, whereas waiting for exit blocks this thread without
 * it, so its timers and coroutines stand still meanwhile.
 */
#include "tests/support/kit/child_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

namespace vocalert::testing {

ChildProcess::~ChildProcess() {
    if (process_.state() != QProcess::NotRunning) {
        kill();
    }
}

bool ChildProcess::start(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& extra) {
    process_.setWorkingDirectory(QDir::currentPath());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With nothing extra, no environment is set and QProcess passes ours on; otherwise the extra
    // values replace ours of the same name.
    if (!extra.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(extra);
        process_.setProcessEnvironment(environment);
    }
    process_.start(program, arguments);
    return process_.waitForStarted(ProcessWaitMs);
}

bool ChildProcess::waitForLine(const QByteArray& prefix, int timeoutMs, QByteArray* line) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Buffered lines are taken before the state and deadline are looked at, so a line printed
        // just before the program ended is still found. Lines passed over are gone for later
        // calls.
        while (process_.canReadLine()) {
            const QByteArray got = process_.readLine().trimmed();
            if (got.startsWith(prefix)) {
                if (line != nullptr) {
                    *line = got;
                }
                return true;
            }
        }
        if (process_.state() != QProcess::Running || deadline.hasExpired()) {
            return false;
        }
        // The event loop reads what the program writes, and sees it end.
        spinUntil(
            [this] { return process_.canReadLine() || process_.state() != QProcess::Running; },
            deadline);
    }
}

std::optional<int> ChildProcess::waitForExit(int timeoutMs) {
    // A program that ended while waitForLine ran the event loop has ended already:
    // QProcess::waitForFinished answers false for that, as for a timeout.
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs)) {
        kill();
        return std::nullopt;
    }
    // A crash or a kill leaves no meaningful exit code, so nothing is returned rather than a
    // number.
    if (process_.exitStatus() != QProcess::NormalExit) {
        return std::nullopt;
    }
    return process_.exitCode();
}

bool ChildProcess::kill() {
    if (process_.state() == QProcess::NotRunning) {
        return true;
    }
    process_.kill();
    // Killing only sends the request; this wait lets QProcess notice the end before its destructor
    // runs.
    return process_.waitForFinished(ProcessWaitMs);
}

bool waitForFile(const QString& path, int timeoutMs) {
    return spinUntil([&path] { return QFileInfo::exists(path); }, timeoutMs);
}

} // namespace vocalert::testing
