/*
 * Creates and drops a database through short-lived superuser connections. The stored name is the
 * only state: it is set once the database exists, selects the database in both connection strings,
 * and tells drop whether there is work to do.
 */
#include "tests/support/pg_test_database.h"

#include "pq/connection.h"
#include "tests/support/pg_server.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>

namespace vocalert::testing {

namespace {

QByteArray withDatabase(QByteArray conninfo, const QByteArray& database) {
    const QByteArray own = "dbname=" + database;
    // Relies on the server's strings naming dbname=vocalert; a string without that text comes back
    // unchanged.
    conninfo.replace(QByteArray("dbname=vocalert"), own);
    return conninfo;
}

bool superuser(pq::Connection& admin) {
    const pq::ConnectStatus connected = admin.open(pgSuperuserConninfo());
    EXPECT_TRUE(connected.ok) << qPrintable(connected.message);
    return connected.ok;
}

} // namespace

PgTestDatabase::~PgTestDatabase() {
    drop();
}

bool PgTestDatabase::make(const char* stem) {
    if (pgConninfo().isEmpty()) {
        ADD_FAILURE() << "the private server has not been started";
        return false;
    }
    usePgPassFile();
    static std::atomic<int> serial{0};
    // The process number keeps programs running side by side apart, the count keeps databases
    // within one program apart. The name goes unquoted into the SQL, so the stem must be a plain
    // lower-case identifier.
    const QByteArray name = QByteArray(stem) + "_" +
                            QByteArray::number(QCoreApplication::applicationPid()) + "_" +
                            QByteArray::number(serial++);
    pq::Connection admin;
    if (!superuser(admin)) {
        return false;
    }
    // template0 can be copied while other tests are connected to template1, and holds no local
    // additions.
    pq::Result made = admin.exec("CREATE DATABASE " + name + " OWNER vocalert TEMPLATE template0");
    EXPECT_TRUE(made.isOk()) << qPrintable(made.message());
    if (made.isOk()) {
        name_ = name;
    }
    return made.isOk();
}

void PgTestDatabase::drop() {
    if (name_.isEmpty()) {
        return;
    }
    pq::Connection admin;
    if (superuser(admin)) {
        pq::Result dropped = admin.exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        EXPECT_TRUE(dropped.isOk()) << qPrintable(dropped.message());
    }
    // Cleared even after a failed drop, so the destructor does not try again and report it twice.
    name_.clear();
}

QByteArray PgTestDatabase::conninfo() const {
    return withDatabase(pgConninfo(), name_);
}

QByteArray PgTestDatabase::superuserConninfo() const {
    return withDatabase(pgSuperuserConninfo(), name_);
}

} // namespace vocalert::testing
