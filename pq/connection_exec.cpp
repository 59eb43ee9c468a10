// Running statements on a Connection: plain and prepared.
#include "pq/connection.h"

namespace vocalert::pq {

// Wraps what libpq returned and takes ownership of it. The connection's status is read before
// callEnded goes out, so a slot that acts on the connection cannot change what this result
// reports.
Result Connection::resultOf(PGresult* result) {
    Result out(result, PQstatus(conn_) == CONNECTION_BAD);
    emit callEnded();
    return out;
}

Result Connection::exec(const QByteArray& sql, const Params& params, Format format) {
    if (conn_ == nullptr) {
        return Result(QStringLiteral("not connected"));
    }
    return resultOf(PQexecParams(conn_, sql.constData(), params.size(), params.types(),
                                 params.values(), params.lengths(), params.formats(), int(format)));
}

Result Connection::execPrepared(const QByteArray& name, const QByteArray& sql, const Params& params,
                                Format format) {
    if (conn_ == nullptr) {
        return Result(QStringLiteral("not connected"));
    }
    // Only the name is looked up, so one name must stand for one statement text: a later call with
    // other text would run the first. A failed prepare is not recorded, and the next call tries
    // again.
    if (!prepared_.contains(name)) {
        Result made = resultOf(
            PQprepare(conn_, name.constData(), sql.constData(), params.size(), params.types()));
        if (!made.isOk()) {
            return made;
        }
        prepared_.insert(name);
    }
    return resultOf(PQexecPrepared(conn_, name.constData(), params.size(), params.values(),
                                   params.lengths(), params.formats(), int(format)));
}

} // namespace vocalert::pq
