/*
 * Owns SQLite connections and statements and turns column values into Qt types or fixed-size
 * buffers. A statement is prepared once, then bound, stepped and reset for each use; column values
 * are read between a step that gave a row and the next step or reset.
 */
#include "store/sqlite_handle.h"

#include <algorithm>
#include <cstring>

namespace vocalert::store {

int SqliteDatabase::open(const QString& path, int flags) {
    // sqlite3_open_v2 overwrites db_, so an earlier connection has to be closed first or it would
    // leak.
    close();
    return sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
}

void SqliteDatabase::close() {
    if (db_ != nullptr) {
        // close_v2 defers the close until any statement someone still holds is finalized,
        // instead of failing and leaking the connection.
        sqlite3_close_v2(db_);
        // Cleared so that a second close, such as the destructor's after an explicit one, does
        // nothing.
        db_ = nullptr;
    }
}

int SqliteDatabase::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

QString SqliteDatabase::message() const {
    return db_ != nullptr ? QString::fromUtf8(sqlite3_errmsg(db_))
                          : QStringLiteral("out of memory");
}

int SqliteStatement::prepare(sqlite3* db, const QByteArray& sql) {
    finalize();
    return sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &stmt_, nullptr);
}

void SqliteStatement::finalize() {
    if (stmt_ != nullptr) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

void SqliteStatement::reset() {
    if (stmt_ != nullptr) {
        sqlite3_reset(stmt_);
        // sqlite3_reset keeps the bindings; without this call a value from the last use would
        // carry over into the next.
        sqlite3_clear_bindings(stmt_);
    }
}

void SqliteStatement::copyBlob(int column, char* out, int size, char pad) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    const int length = sqlite3_column_bytes(stmt_, column);
    // With size 30, a 5-byte column gives 5 bytes and 25 pads, and a 40-byte one is cut to 30. A
    // NULL column has length 0, so its null pointer is never copied from.
    const int n = std::min(length, size);
    if (n > 0) {
        std::memcpy(out, data, std::size_t(n));
    }
    std::memset(out + n, pad, std::size_t(size - n));
}

QByteArray SqliteStatement::blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return QByteArray(data, sqlite3_column_bytes(stmt_, column));
}

QString SqliteStatement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

} // namespace vocalert::store
