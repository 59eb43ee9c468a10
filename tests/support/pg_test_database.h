#pragma once
// A database of its own on the private server for one test (the tests of a folder run side
// by side on one server): made by the superuser, owned by the role vocalert, and dropped
// with whatever is still connected to it when the test ends.

#include <QByteArray>

namespace vocalert::testing {

class PgTestDatabase {
public:
    PgTestDatabase() = default;
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;
    ~PgTestDatabase();

    // Makes the database, named from `stem`, this process and a count; a test failure (and
    // false) when it cannot. Points libpq at the server's password file.
    bool make(const char* stem);
    // Drops it now (the destructor does too); a test failure when it cannot.
    void drop();

    const QByteArray& name() const { return name_; }
    // The role vocalert's connection string, or the superuser's, for this database.
    QByteArray conninfo() const;
    QByteArray superuserConninfo() const;

private:
    QByteArray name_;
};

} // namespace vocalert::testing
