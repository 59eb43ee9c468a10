#pragma once
// A PostgreSQL server of a test's own (scripts/pg-server.sh) in a temporary folder, for the
// tests that stop it, start it with other settings or read its log: the suite's shared
// server is never stopped, and its log holds every test's statements.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vocalert::testing {

class PrivateServer {
public:
    // A short path: the server's socket lives in the folder. Under /tmp, which the server's
    // own user may enter.
    PrivateServer();
    ~PrivateServer(); // stopped, however the test ends
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool start();
    // As an administrator stops it: the open sessions are ended at once.
    bool stop();
    // The same cluster again, on the same port (its configuration names it); `settings`
    // are the server's own options ("-c max_connections=6").
    bool startAgain(const QString& settings = {});

    QByteArray conninfo() const { return firstLine(QStringLiteral("conninfo")); }
    QByteArray superuser() const { return firstLine(QStringLiteral("socket-conninfo")); }
    QString passFile() const { return dir_.filePath(QStringLiteral("pgpass")); }
    // What the server has written to its log so far.
    QByteArray log() const;

private:
    QByteArray firstLine(const QString& name) const;
    bool script(const QString& action);
    bool pgCtl(QStringList arguments);
    bool runs(const QString& program, const QStringList& arguments);

    QTemporaryDir dir_;
    bool started_ = false;
};

} // namespace vocalert::testing
