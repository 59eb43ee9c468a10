// Connecting to the private server over TCP with a password, and a session that the server
// ends under a connection.
#include "tests/pq/pq_fixture.h"

#include "tests/support/pg_server.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <ostream>

namespace vocalert::testing {
namespace {

struct ConnectCase {
    const char* name;
    QByteArray extra; // appended to the server's connection string
    bool ok;
    const char* message; // part of the error text on failure
};

void PrintTo(const ConnectCase& c, std::ostream* os) {
    *os << c.name;
}

class Connect : public PqTest, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(Connect, GivesTheServersVerdict) {
    const ConnectCase& c = GetParam();
    pq::Connection connection;
    const pq::ConnectStatus status = connection.open(pgConninfo() + c.extra);
    ASSERT_EQ(status.ok, c.ok) << status.message.toStdString();
    EXPECT_EQ(connection.isOk(), c.ok);
    if (!c.ok) {
        EXPECT_TRUE(status.message.contains(QLatin1String(c.message)))
            << status.message.toStdString();
        return;
    }
    EXPECT_TRUE(status.message.isEmpty());
    const pq::Result who = connection.exec("SELECT current_user, inet_server_addr()");
    ASSERT_TRUE(who.hasTuples()) << who.message().toStdString();
    EXPECT_EQ(who.bytes(0, 0), "vocalert");
    EXPECT_EQ(who.bytes(0, 1), "127.0.0.1"); // TCP, where the password is asked for
}

INSTANTIATE_TEST_SUITE_P(
    Pq, Connect,
    ::testing::Values(ConnectCase{"PasswordFromTheFile", "", true, ""},
                      // A password in the string comes before the file's.
                      ConnectCase{"WrongPassword", " password=wrong", false,
                                  "password authentication failed for user \"vocalert\""},
                      ConnectCase{"NoSuchDatabase", " dbname=nosuch", false,
                                  "database \"nosuch\" does not exist"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PqTest, ASessionEndedByTheServerIsLostAndReconnects) {
    pq::Connection connection;
    ASSERT_NO_FATAL_FAILURE(openAsVocalert(connection));
    const QByteArray sql = "SELECT $1::int8 + 1";
    const pq::Result before = connection.execPrepared("next", sql, pq::Params().int64(41));
    ASSERT_TRUE(before.hasTuples()) << before.message().toStdString();
    ASSERT_EQ(before.int64(0, 0), 42);
    const int firstPid = connection.backendPid();

    ASSERT_NO_FATAL_FAILURE(terminateSession(firstPid));
    const pq::Result lost = connection.exec("SELECT 1");
    EXPECT_FALSE(lost.isOk());
    EXPECT_EQ(lost.sqlState(), pq::SqlState::ConnectionLost) << lost.message().toStdString();
    EXPECT_FALSE(lost.message().isEmpty());
    EXPECT_FALSE(connection.isOk());

    const pq::ConnectStatus again = connection.reconnect();
    ASSERT_TRUE(again.ok) << again.message.toStdString();
    EXPECT_NE(connection.backendPid(), firstPid);
    // The new session knows no statement "next": it is prepared again on its first use.
    const pq::Result after = connection.execPrepared("next", sql, pq::Params().int64(99));
    ASSERT_TRUE(after.hasTuples()) << after.message().toStdString();
    EXPECT_EQ(after.int64(0, 0), 100);
}

} // namespace
} // namespace vocalert::testing
