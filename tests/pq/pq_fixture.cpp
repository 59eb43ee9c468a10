/*
 * Prints SQL states by name in failed checks and gives the database tests their shared steps for
 * opening and ending sessions. SetUp runs before each test and stops it if there is no server to
 * connect to. The helpers fail through fatal assertions, which return only from the helper itself,
 * so callers wrap them in ASSERT_NO_FATAL_FAILURE. Ending a session uses a second, superuser
 * connection and returns once the server no longer lists the session.
 */
#include "tests/pq/pq_fixture.h"

#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/pg_server.h"

#include <QCoreApplication>

namespace vocalert::pq {

// It stands in the enum's own namespace, where GoogleTest's lookup finds it. A value outside the
// listed ones falls through to its number.
void PrintTo(SqlState state, std::ostream* os) {
    switch (state) {
    case SqlState::None:
        *os << "None";
        return;
    case SqlState::UniqueViolation:
        *os << "UniqueViolation";
        return;
    case SqlState::LockNotAvailable:
        *os << "LockNotAvailable";
        return;
    case SqlState::SerializationFailure:
        *os << "SerializationFailure";
        return;
    case SqlState::DeadlockDetected:
        *os << "DeadlockDetected";
        return;
    case SqlState::QueryCanceled:
        *os << "QueryCanceled";
        return;
    case SqlState::ConnectionLost:
        *os << "ConnectionLost";
        return;
    case SqlState::Other:
        *os << "Other";
        return;
    }
    *os << "SqlState(" << int(state) << ')';
}

} // namespace vocalert::pq

namespace vocalert::testing {

void PqTest::SetUp() {
    usePgPassFile();
    ASSERT_FALSE(pgConninfo().isEmpty())
        << "no server in " << pgServerDir().toStdString() << " (test pg.server.start)";
}

void PqTest::openAsVocalert(pq::Connection& connection) {
    const pq::ConnectStatus status = connection.open(pgConninfo());
    ASSERT_TRUE(status.ok) << status.message.toStdString();
}

void PqTest::openAsSuperuser(pq::Connection& connection) {
    const pq::ConnectStatus status = connection.open(pgSuperuserConninfo());
    ASSERT_TRUE(status.ok) << status.message.toStdString();
}

QByteArray PqTest::uniqueName(const char* stem) {
    // The process id keeps test programs that run side by side apart, but the same stem gives the
    // same name within one process.
    return stem + QByteArray::number(QCoreApplication::applicationPid());
}

void PqTest::terminateSession(int pid) {
    pq::Connection admin;
    ASSERT_NO_FATAL_FAILURE(openAsSuperuser(admin));
    const pq::Result ended = admin.exec("SELECT pg_terminate_backend($1)", pq::Params().int32(pid));
    ASSERT_TRUE(ended.isOk()) << ended.message().toStdString();
    // True means only that the signal was sent, so the session may still be there and is polled
    // for below.
    ASSERT_EQ(ended.bytes(0, 0), "t");
    const bool gone = spinUntil([&] {
        const pq::Result left = admin.exec("SELECT count(*) FROM pg_stat_activity WHERE pid = $1",
                                           pq::Params().int32(pid));
        // A failed query counts as not gone yet.
        return left.isOk() && left.int64(0, 0) == 0;
    });
    ASSERT_TRUE(gone) << "session " << pid << " still there";
}

} // namespace vocalert::testing
