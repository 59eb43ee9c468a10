// The server's errors, told apart by their SQLSTATE: raised by the server itself, and met
// the way a store meets them (a duplicate key, another session's lock, a statement that
// runs too long).
#include "tests/pq/pq_fixture.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <ostream>

namespace vocalert::testing {
namespace {

// Checks how pq::Result reports a server error, by its five-character code, by the SqlState that
// code maps to and by its message. One route raises chosen codes from a function made for the
// purpose; the other provokes the errors with real inserts, row locks and sleeps. Every test opens
// its own connections as the vocalert role and stops at once if that fails.
struct RaisedCase {
    const char* name;
    const char* code;
    pq::SqlState state;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RaisedCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RaisedCase& c, std::ostream* os) {
    *os << c.name;
}

class Raised : public PqTest, public ::testing::WithParamInterface<RaisedCase> {};

TEST_P(Raised, IsToldApartByItsCode) {
    const RaisedCase& c = GetParam();
    pq::Connection connection;
    ASSERT_NO_FATAL_FAILURE(openAsVocalert(connection));
    // pg_temp belongs to the session, so test processes running side by side cannot collide, and
    // the function goes when the connection closes. PostgreSQL does not search pg_temp for
    // functions, so the call has to name the schema.
    ASSERT_TRUE(connection
                    .exec("CREATE FUNCTION pg_temp.fail(code text) RETURNS void LANGUAGE plpgsql "
                          "AS $$ BEGIN RAISE EXCEPTION 'raised on purpose' USING ERRCODE = code; "
                          "END $$")
                    .isOk());
    const pq::Result failed = connection.exec("SELECT pg_temp.fail($1)", pq::Params().text(c.code));
    EXPECT_FALSE(failed.isOk());
    EXPECT_EQ(failed.sqlStateCode(), QByteArray(c.code));
    EXPECT_EQ(failed.sqlState(), c.state);
    EXPECT_EQ(failed.message(), QStringLiteral("raised on purpose"));
    // An error the server raised leaves the connection as it was.
    EXPECT_TRUE(connection.isOk());
}

// Two rows are less direct than the rest: 08006 must map to ConnectionLost although the session
// that raised it lives on, and 22012 stands for the codes without a state of their own, which give
// Other.
INSTANTIATE_TEST_SUITE_P(
    Pq, Raised,
    ::testing::Values(RaisedCase{"UniqueViolation", "23505", pq::SqlState::UniqueViolation},
                      RaisedCase{"LockNotAvailable", "55P03", pq::SqlState::LockNotAvailable},
                      RaisedCase{"SerializationFailure", "40001",
                                 pq::SqlState::SerializationFailure},
                      RaisedCase{"DeadlockDetected", "40P01", pq::SqlState::DeadlockDetected},
                      RaisedCase{"QueryCanceled", "57014", pq::SqlState::QueryCanceled},
                      RaisedCase{"ConnectionFailure", "08006", pq::SqlState::ConnectionLost},
                      RaisedCase{"DivisionByZero", "22012", pq::SqlState::Other}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PqTest, ADuplicateKeyIsAUniqueViolation) {
    pq::Connection connection;
    ASSERT_NO_FATAL_FAILURE(openAsVocalert(connection));
    ASSERT_TRUE(connection.exec("CREATE TEMP TABLE keyed (key bytea PRIMARY KEY)").isOk());
    const pq::Params key = pq::Params().bytes("same");
    const pq::Result first = connection.exec("INSERT INTO keyed VALUES ($1)", key);
    ASSERT_TRUE(first.isCommandOk()) << first.message().toStdString();
    const pq::Result second = connection.exec("INSERT INTO keyed VALUES ($1)", key);
    EXPECT_EQ(second.status(), PGRES_FATAL_ERROR);
    EXPECT_EQ(second.sqlStateCode(), "23505");
    EXPECT_EQ(second.sqlState(), pq::SqlState::UniqueViolation);
    // Only the start is compared, because the server goes on to name the constraint.
    EXPECT_TRUE(second.message().startsWith(u"duplicate key value violates unique constraint"))
        << second.message().toStdString();
}

TEST_F(PqTest, ARowLockedElsewhereRunsOutTheLockTimeout) {
    pq::Connection holder;
    pq::Connection waiter;
    ASSERT_NO_FATAL_FAILURE(openAsVocalert(holder));
    ASSERT_NO_FATAL_FAILURE(openAsVocalert(waiter));
    // The stem holds a capital and blanks, so the name works only when quoted. A temporary table
    // would not do here, as the waiter's session could not see it.
    const std::optional<QByteArray> table = holder.escapeIdentifier(uniqueName("Locked row "));
    ASSERT_TRUE(table);
    ASSERT_TRUE(holder.exec("CREATE TABLE " + *table + " (id int4 PRIMARY KEY)").isOk());
    ASSERT_TRUE(holder.exec("INSERT INTO " + *table + " VALUES (1)").isOk());
    const QByteArray lockRow = "SELECT id FROM " + *table + " WHERE id = $1 FOR UPDATE";
    // A FOR UPDATE lock lasts until its transaction ends. Without BEGIN it would be gone as soon
    // as the SELECT finished, and the waiter would have nothing to wait for.
    ASSERT_TRUE(holder.exec("BEGIN").isOk());
    ASSERT_TRUE(holder.exec(lockRow, pq::Params().int32(1)).hasTuples());

    // Both connections are driven from this one thread, so the holder cannot let go while the
    // waiter waits. The timeout is what ends the wait.
    ASSERT_TRUE(waiter.exec("SET lock_timeout = '200ms'").isOk());
    const pq::Result waited = waiter.exec(lockRow, pq::Params().int32(1));
    EXPECT_EQ(waited.sqlState(), pq::SqlState::LockNotAvailable) << waited.message().toStdString();
    EXPECT_EQ(waited.message(), QStringLiteral("canceling statement due to lock timeout"));
    EXPECT_TRUE(waiter.isOk());

    // Once the holder lets go, the row is the waiter's.
    ASSERT_TRUE(holder.exec("ROLLBACK").isOk());
    // The waiter has no open transaction, so this lock ends with the statement and does not hold
    // up the DROP TABLE that follows.
    EXPECT_TRUE(waiter.exec(lockRow, pq::Params().int32(1)).hasTuples());
    EXPECT_TRUE(holder.exec("DROP TABLE " + *table).isOk());
}

TEST_F(PqTest, AStatementPastItsTimeoutIsCanceled) {
    pq::Connection connection;
    ASSERT_NO_FATAL_FAILURE(openAsVocalert(connection));
    ASSERT_TRUE(connection.exec("SET statement_timeout = '100ms'").isOk());
    const pq::Result slow = connection.exec("SELECT pg_sleep(60)");
    EXPECT_EQ(slow.sqlState(), pq::SqlState::QueryCanceled) << slow.message().toStdString();
    EXPECT_EQ(slow.message(), QStringLiteral("canceling statement due to statement timeout"));
    // The 100 ms limit is still set for the session, but it counts for each statement anew.
    EXPECT_TRUE(connection.exec("SELECT 1").hasTuples());
}

} // namespace
} // namespace vocalert::testing
