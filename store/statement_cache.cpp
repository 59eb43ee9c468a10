/*
 * Hands out prepared statements by their SQL text in two ways. A cached one stays in its map and
 * is shared by pointer, valid until clear(); a borrowed one is moved out, so two runs of the same
 * SQL never share a cursor.
 */
#include "store/statement_cache.h"

namespace vocalert::store {

SqliteStatement* StatementCache::cached(sqlite3* db, const QByteArray& sql, int& rc) {
    rc = SQLITE_OK;
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        SqliteStatement prepared;
        rc = prepared.prepare(db, sql);
        if (rc != SQLITE_OK) {
            // A failed prepare is not stored, so the next call tries again.
            return nullptr;
        }
        it = statements_.emplace(sql, std::move(prepared)).first;
    }
    return &it->second;
}

SqliteStatement StatementCache::borrow(sqlite3* db, const QByteArray& sql, int& rc) {
    rc = SQLITE_OK;
    if (auto it = idle_.find(sql); it != idle_.end()) {
        SqliteStatement statement = std::move(it->second);
        idle_.erase(it);
        return statement;
    }
    SqliteStatement prepared;
    rc = prepared.prepare(db, sql);
    return prepared;
}

void StatementCache::giveBack(const QByteArray& sql, SqliteStatement statement) {
    // Several idle statements may share one SQL text, hence the multimap.
    idle_.emplace(sql, std::move(statement));
}

void StatementCache::clear() {
    statements_.clear();
    idle_.clear();
}

} // namespace vocalert::store
