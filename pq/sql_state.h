#pragma once
// The kinds of server error that a store tells apart, from the five-character SQLSTATE
// that the server sends with every error. Any other code is Other; the code itself stays
// at hand in the result for messages.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vocalert::pq {

enum class SqlState {
    None,                 // no error
    UniqueViolation,      // 23505
    LockNotAvailable,     // 55P03: lock_timeout ran out, or NOWAIT met a lock
    SerializationFailure, // 40001: the transaction may be retried
    DeadlockDetected,     // 40P01: the transaction may be retried
    QueryCanceled,        // 57014: statement_timeout ran out, or a cancel request
    ConnectionLost,       // class 08, a session the server ended, or a dead connection
    Other,
};

// The kind of the SQLSTATE `code` ("23505"); None for an empty code.
SqlState sqlStateFromCode(QByteArrayView code);

// The SQLSTATE of an attempt to connect that failed, from libpq's text (libpq gives a
// failed connection no code): 53300 when the server has no connection slot left for the
// role, 57P03 while it starts up, shuts down or recovers, 57P01 when it ended the session
// as it began; else 08006.
QByteArray connectFailureState(const QString& message);

} // namespace vocalert::pq
