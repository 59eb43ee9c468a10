#include "bench/pg_server.h"

#include "tests/support/kit/caller_pg_settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <array>
#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace vocalert::bench {

namespace {

const QString Script = QStringLiteral(VOCALERT_SOURCE_DIR "/scripts/pg-server.sh");

// What a signal handler runs to stop the server and remove its folder: built before the
// server starts, since a handler may only call what is safe in one (fork, execv, waitpid).
struct StopOnSignal {
    std::string script;
    std::string dir;
    std::array<char*, 6> argv{};
};
StopOnSignal stopCommand;

constexpr std::array Signals = {SIGINT, SIGTERM, SIGHUP, SIGABRT, SIGSEGV};
std::array<struct sigaction, Signals.size()> previousActions{};

extern "C" void stopServerAndDie(int signal) {
    const pid_t child = fork();
    if (child == 0) {
        execv("/bin/bash", stopCommand.argv.data());
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    // Ends the bench as the signal would have.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void stopOnSignals(const QString& dir) {
    stopCommand.script = QFile::encodeName(Script).toStdString();
    stopCommand.dir = QFile::encodeName(dir).toStdString();
    static char bash[] = "bash";
    static char command[] = "-c";
    static char stopAndRemove[] = R"(bash "$0" stop "$1"; rm -rf -- "$1")";
    stopCommand.argv = {
        bash, command, stopAndRemove, stopCommand.script.data(), stopCommand.dir.data(), nullptr};
    struct sigaction action {};
    action.sa_handler = stopServerAndDie;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        sigaction(Signals[i], &action, &previousActions[i]);
        // A signal the bench was started to ignore (an interrupt in a background job)
        // stays ignored.
        if (previousActions[i].sa_handler == SIG_IGN) {
            sigaction(Signals[i], &previousActions[i], nullptr);
        }
    }
}

void restoreSignals() {
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        sigaction(Signals[i], &previousActions[i], nullptr);
    }
}

// Runs the script with `action` on the server's folder; its standard error, or empty on
// success.
QString runScript(const QString& action, const QString& dir, int maxConnections = 0) {
    QProcess script;
    if (maxConnections > 0) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VOCALERT_PG_MAX_CONNECTIONS"),
                           QString::number(maxConnections));
        script.setProcessEnvironment(environment);
    }
    script.start(QStringLiteral("bash"), {Script, action, dir});
    // initdb and the first start take a few seconds, longer on a busy machine.
    if (!script.waitForFinished(180000)) {
        script.kill();
        script.waitForFinished(5000);
        return QStringLiteral("pg-server.sh %1 did not end in 180 s").arg(action);
    }
    if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(script.readAllStandardError()).trimmed();
        return QStringLiteral("pg-server.sh %1 failed (status %2): %3")
            .arg(action)
            .arg(script.exitCode())
            .arg(said);
    }
    return {};
}

} // namespace

PgServer::PgServer(int maxConnections)
    : dir_(QDir::tempPath() + QStringLiteral("/vocalert-bench-pg-XXXXXX")) {
    if (!dir_.isValid()) {
        problem_ = QStringLiteral("no temporary folder for the server: ") + dir_.errorString();
        return;
    }
    // Only the script's files steer the figures' connections (and the script's own).
    testing::dropCallerPgSettings();
    // Installed before the start: a signal during it stops what has started.
    stopOnSignals(dir_.path());
    problem_ = runScript(QStringLiteral("start"), dir_.path(), maxConnections);
    if (!problem_.isEmpty()) {
        return;
    }
    QFile conninfo(dir_.filePath(QStringLiteral("conninfo")));
    if (!conninfo.open(QIODevice::ReadOnly)) {
        problem_ = QStringLiteral("the server wrote no conninfo");
        return;
    }
    conninfo_ = conninfo.readLine().trimmed();
    qputenv("PGPASSFILE", QFile::encodeName(dir_.filePath(QStringLiteral("pgpass"))));
}

QByteArray PgServer::log() const {
    QFile file(dir_.filePath(QStringLiteral("server.log")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

PgServer::~PgServer() {
    if (dir_.isValid()) {
        // The script stops nothing when no server runs for the folder.
        const QString stopped = runScript(QStringLiteral("stop"), dir_.path());
        if (!stopped.isEmpty()) {
            qWarning("%s", qPrintable(stopped));
        }
        restoreSignals();
    }
}

} // namespace vocalert::bench
