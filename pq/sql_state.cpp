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
