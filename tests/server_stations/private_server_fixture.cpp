/*
 * Runs a PostgreSQL cluster inside a temporary folder and reports each command that fails as a
 * test failure. The server script does the first start and the final stop, while pg_ctl does the
 * stops and restarts in between; both go through one runner that waits for the command to end. The
 * folder is the state they share: the data directory, the log and the one-line connection files
 * are looked up there by name. A first start has to come before a stop or restart, since pg_ctl
 * works on the existing data directory.
 */
#include "tests/server_stations/private_server_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vocalert::testing {

namespace {
// The longest a start or stop of the server may take on a busy machine.
constexpr int ServerWaitMs = 300000;
// The path names version 15, so stopping and restarting need that version installed at this place.
const QString PgCtl = QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl");
} // namespace

PrivateServer::PrivateServer() : dir_(QStringLiteral("/tmp/vocalert-pg-XXXXXX")) {}

// The body runs before dir_ is destroyed, so the server is told to stop while its data directory
// still exists.
PrivateServer::~PrivateServer() {
    if (started_) {
        script(QStringLiteral("stop"));
    }
}

bool PrivateServer::start() {
    // Set before the script runs, so that a start that fails halfway is still followed by a stop
    // in the destructor.
    started_ = true;
    return script(QStringLiteral("start"));
}

bool PrivateServer::stop() {
    // With -w, pg_ctl returns only once the server is down or 120 seconds have passed, so after
    // true a restart can follow directly.
    return pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast"),
                  QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120")});
}

bool PrivateServer::startAgain(const QString& settings) {
    QStringList arguments{QStringLiteral("-l"), dir_.filePath(QStringLiteral("server.log")),
                          QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120")};
    if (!settings.isEmpty()) {
        // The whole text goes as one argument after -o; pg_ctl hands it on to the server, so
        // several "-c" settings fit in one string.
        arguments << QStringLiteral("-o") << settings;
    }
    arguments << QStringLiteral("start");
    return pgCtl(arguments);
}

QByteArray PrivateServer::log() const {
    QFile file(dir_.filePath(QStringLiteral("server.log")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray PrivateServer::firstLine(const QString& name) const {
    QFile file(dir_.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readLine().trimmed() : QByteArray();
}

bool PrivateServer::script(const QString& action) {
    return runs(QStringLiteral(VOCALERT_PG_SERVER_SCRIPT), {action, dir_.path()});
}

bool PrivateServer::pgCtl(QStringList arguments) {
    // Prepending in this order puts -D first and the data directory second, giving "-D <data> stop
    // ...".
    arguments.prepend(dir_.filePath(QStringLiteral("data")));
    arguments.prepend(QStringLiteral("-D"));
    if (geteuid() != 0) {
        return runs(PgCtl, arguments);
    }
    // The server refuses to run as root: its cluster's owner runs it.
    const QString owner = QFileInfo(dir_.filePath(QStringLiteral("data"))).owner();
    // The "--" ends runuser's own options, so that -D and the rest reach pg_ctl.
    return runs(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), owner, QStringLiteral("--"), PgCtl} + arguments);
}

bool PrivateServer::runs(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(dir_.path()); // the server's user may not enter ours
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // False also when the program could not be started, not just on a timeout.
    const bool ended = process.waitForFinished(ServerWaitMs);
    const QByteArray said = process.readAll();
    if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(program) << " " << qPrintable(arguments.join(u' '))
                      << " failed: " << said.constData();
        return false;
    }
    return true;
}

} // namespace vocalert::testing
