/*
 * Owns the libpq handle and announces each change of its life by signal. Opening and reopening
 * both end in finishConnecting, which reports failure or emits opened. Closing and reopening emit
 * closing first, while the old socket still exists, so that a listener can stop watching it. They
 * also empty the set of prepared names, which belongs to one server session.
 */
#include "pq/connection.h"

namespace vocalert::pq {

namespace {

void dropNotice(void* /*unused*/, const char* /*message*/) {}

} // namespace

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection() {
    close();
}

ConnectStatus Connection::open(const QByteArray& conninfo) {
    close();
    // A failed attempt still leaves a handle here, which holds the error text and lets reconnect
    // try again.
    conn_ = PQconnectdb(conninfo.constData());
    return finishConnecting();
}

ConnectStatus Connection::reconnect() {
    if (conn_ == nullptr) {
        return {false, QStringLiteral("not connected")};
    }
    emit closing();
    prepared_.clear();
    PQreset(conn_);
    return finishConnecting();
}

ConnectStatus Connection::finishConnecting() {
    if (conn_ == nullptr) {
        return {false, QStringLiteral("out of memory")};
    }
    PQsetNoticeProcessor(conn_, dropNotice, nullptr);
    if (PQstatus(conn_) != CONNECTION_OK) {
        return {false, errorMessage()};
    }
    emit opened();
    return {true, {}};
}

void Connection::close() {
    if (conn_ == nullptr) {
        return;
    }
    emit closing();
    prepared_.clear();
    PQfinish(conn_);
    conn_ = nullptr;
}

bool Connection::isOk() const {
    return conn_ != nullptr && PQstatus(conn_) == CONNECTION_OK;
}

QString Connection::errorMessage() const {
    if (conn_ == nullptr) {
        return QStringLiteral("not connected");
    }
    return QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
}

int Connection::backendPid() const {
    return conn_ != nullptr ? PQbackendPID(conn_) : 0;
}

std::optional<QByteArray> Connection::escapeIdentifier(QByteArrayView name) const {
    if (conn_ == nullptr) {
        return std::nullopt;
    }
    char* quoted = PQescapeIdentifier(conn_, name.data(), std::size_t(name.size()));
    if (quoted == nullptr) {
        return std::nullopt;
    }
    // The quoted text is libpq's own allocation, so it is copied before PQfreemem releases it.
    QByteArray out(quoted);
    PQfreemem(quoted);
    return out;
}

} // namespace vocalert::pq
