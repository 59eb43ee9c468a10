#include "pq/sql_state.h"

namespace vocalert::pq {

SqlState sqlStateFromCode(QByteArrayView code) {
    if (code.isEmpty()) {
        return SqlState::None;
    }
    if (code == "23505") {
        return SqlState::UniqueViolation;
    }
    if (code == "55P03") {
        return SqlState::LockNotAvailable;
    }
    if (code == "40001") {
        return SqlState::SerializationFailure;
    }
    if (code == "40P01") {
        return SqlState::DeadlockDetected;
    }
    if (code == "57014") {
        return SqlState::QueryCanceled;
    }
    // Class 08 is a connection exception. 57P01 and 57P02 end the session from the server's
    // side (an administrator's terminate or shutdown, a crash of another backend): the
    // connection is gone as surely as if the network had dropped it.
    if (code.startsWith("08") || code == "57P01" || code == "57P02") {
        return SqlState::ConnectionLost;
    }
    return SqlState::Other;
}

} // namespace vocalert::pq

namespace vocalert::pq {

QByteArray connectFailureState(const QString& message) {
    // The server's own words after "FATAL:", as PostgreSQL 15 writes them.
    if (message.contains(QLatin1String("too many clients already")) ||
        message.contains(QLatin1String("remaining connection slots are reserved"))) {
        return "53300";
    }
    if (message.contains(QLatin1String("the database system is starting up")) ||
        message.contains(QLatin1String("the database system is shutting down")) ||
        message.contains(QLatin1String("the database system is in recovery mode")) ||
        message.contains(QLatin1String("the database system is not yet accepting connections"))) {
        return "57P03";
    }
    if (message.contains(QLatin1String("terminating connection due to administrator command"))) {
        return "57P01";
    }
    return "08006";
}

} // namespace vocalert::pq
