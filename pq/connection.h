#pragma once
// One connection to a PostgreSQL server (owns its PGconn): opened from a libpq connection
// string, reopened with the same parameters after it was lost, and the place where
// statements run, with their parameters always apart from their text.
//
// Calls block until the server answers. The server's notices (NOTICE, WARNING) are dropped:
// nothing here shows them, and libpq would print them on standard error.
//
// Prepared statements are named and made on their first use on each connection: the
// server forgets them when the session ends, so a reconnect forgets them here too.
//
// A Listener (listener.h) follows the connection through its signals.

#include "pq/format.h"
#include "pq/params.h"
#include "pq/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QSet>
#include <QString>

#include <libpq-fe.h>

#include <optional>

namespace vocalert::pq {

// How an attempt to connect ended: on failure, libpq's text with the server's error in it
// ("... FATAL:  password authentication failed for user ...").
struct [[nodiscard]] ConnectStatus {
    bool ok = false;
    QString message;
};

class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() override;

    // Connects with `conninfo` ("host=... port=... dbname=... user=..."); a password not in
    // it comes from the password file (PGPASSFILE). Closes an open connection first.
    ConnectStatus open(const QByteArray& conninfo);
    // Connects again with the same parameters, as after a lost connection.
    ConnectStatus reconnect();
    void close();

    // Connected, and no call has found the connection gone.
    bool isOk() const;
    // libpq's last error on this connection, trimmed.
    QString errorMessage() const;
    // The server process of this session (for pg_terminate_backend, pg_stat_activity).
    int backendPid() const;

    // Runs `sql` with `params` ($1, $2, ...), its columns in `format`.
    Result exec(const QByteArray& sql, const Params& params = {}, Format format = Format::Text);
    // Runs the statement `name`, preparing it from `sql` first if this connection has not
    // yet. The types of `params` at that first use are the statement's parameter types.
    Result execPrepared(const QByteArray& name, const QByteArray& sql, const Params& params = {},
                        Format format = Format::Text);

    // `name` quoted as an SQL identifier, for the rare name that cannot be a parameter
    // (LISTEN's channel); nullopt without a connection.
    std::optional<QByteArray> escapeIdentifier(QByteArrayView name) const;

    PGconn* native() const { return conn_; }

signals:
    // The connection is up: opened, or reopened after it was lost.
    void opened();
    // The connection's socket is about to close (close, reconnect, destruction).
    void closing();
    // A call has ended that may have read notifications along with its own result.
    void callEnded();

private:
    ConnectStatus finishConnecting();
    Result resultOf(PGresult* result);

    PGconn* conn_ = nullptr;
    QSet<QByteArray> prepared_;
};

} // namespace vocalert::pq
