#pragma once
// What the tests of the PostgreSQL layer share: connections to the private server as the
// vocalert role (over TCP, with the password from the server's password file) and as the
// superuser (over the socket), names that no other test process uses at the same time,
// and ending another session from the server's side.

#include "pq/connection.h"
#include "pq/sql_state.h"
#include "tests/support/qt_printers.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <ostream>

namespace vocalert::pq {

void PrintTo(SqlState state, std::ostream* os);

} // namespace vocalert::pq

namespace vocalert::testing {

class PqTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Opens `connection` as the vocalert role; a fatal failure when it cannot.
    static void openAsVocalert(pq::Connection& connection);
    static void openAsSuperuser(pq::Connection& connection);
    // `stem` made unique to this test process (for tables and channels: the tests of the
    // folder run side by side on one server).
    static QByteArray uniqueName(const char* stem);
    // Ends the session of server process `pid` as an administrator does, and waits until
    // the server has let it go.
    static void terminateSession(int pid);
};

} // namespace vocalert::testing
