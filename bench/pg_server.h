#pragma once
// A private PostgreSQL 15 server for the figures (scripts/pg-server.sh), in a temporary
// folder of its own: started by the constructor, stopped by the destructor, and stopped
// also when a signal (an interrupt, a termination, an abort or a crash) ends the bench
// while it runs, so that no server outlives the run. The caller's libpq settings (PGHOST,
// PGPASSWORD, ...) are dropped: the figures reach the server only as the script says.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vocalert::bench {

class PgServer {
public:
    // `maxConnections`: the server's max_connections; 0 for the script's own.
    explicit PgServer(int maxConnections = 0);
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    bool started() const { return !conninfo_.isEmpty(); }
    // Why it did not start: the script's own words.
    const QString& problem() const { return problem_; }
    // The role vocalert over TCP ("host=127.0.0.1 port=N dbname=vocalert user=vocalert");
    // its password is in the file PGPASSFILE names, which the constructor sets.
    const QByteArray& conninfo() const { return conninfo_; }
    // What the server has written to its log so far.
    QByteArray log() const;

private:
    // The server's folder, with what a client needs (the script keeps the cluster in a
    // folder of its own when the server's user cannot reach this one).
    QTemporaryDir dir_;
    QByteArray conninfo_;
    QString problem_;
};

} // namespace vocalert::bench
