#pragma once
// A test of vocalert-stations as a user runs it: the built command in a process of its
// own, with the private server's password file, against a database of the test's own on
// the private server (made at the start, dropped at the end), between scratch folders.

#include "pq/connection.h"
#include "tests/support/pg_test_database.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace vocalert::testing {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class StationsToolTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's own database on the private server, as the role vocalert (no password).
    const QByteArray& conninfo() const { return conninfo_; }
    // A new empty scratch folder, kept until the test ends.
    QString newFolder();
    // Runs the command with `arguments` to its end.
    ToolRun runTool(const QStringList& arguments);
    // Starts it, for a test that stops it halfway.
    std::unique_ptr<QProcess> startTool(const QStringList& arguments);
    // A connection to the server as its superuser.
    void superuser(pq::Connection& connection);
    const QByteArray& database() const { return database_.name(); }

private:
    PgTestDatabase database_;
    QByteArray conninfo_;
    std::vector<std::unique_ptr<QTemporaryDir>> folders_;
};

} // namespace vocalert::testing
