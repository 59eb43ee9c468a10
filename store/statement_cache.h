#pragma once
// The prepared statements of one connection: one kept for each single read or write, and
// a pool that lends cursors theirs for one run at a time (a new view costs no preparing).

#include "store/sqlite_handle.h"

#include <QByteArray>

#include <map>

namespace vocalert::store {

class StatementCache {
public:
    // The statement kept for `sql`, prepared at its first use; nullptr, with SQLite's
    // result in rc, when it cannot be prepared.
    SqliteStatement* cached(sqlite3* db, const QByteArray& sql, int& rc);
    // A statement for `sql` from the pool, or newly prepared (rc: SQLite's result).
    SqliteStatement borrow(sqlite3* db, const QByteArray& sql, int& rc);
    void giveBack(const QByteArray& sql, SqliteStatement statement);
    // Finalizes every statement: the connection is closing.
    void clear();

private:
    std::map<QByteArray, SqliteStatement> statements_;
    std::multimap<QByteArray, SqliteStatement> idle_;
};

} // namespace vocalert::store
