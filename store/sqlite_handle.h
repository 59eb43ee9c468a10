#pragma once
// A small RAII layer over the SQLite C API, for the reminder file's driver: a connection
// that closes itself, and prepared statements that finalize themselves.

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <utility>

namespace vocalert::store {

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}
    SqliteDatabase(SqliteDatabase&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept {
        if (this != &other) {
            close();
            db_ = std::exchange(other.db_, nullptr);
        }
        return *this;
    }
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    ~SqliteDatabase() { close(); }

    // Opens `path` with `flags`; on failure the handle is still set (for its message)
    // and the result code is returned.
    int open(const QString& path, int flags);
    void close();

    sqlite3* get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }

    // Runs statements that return no rows of interest.
    int exec(const char* sql);
    QString message() const;

private:
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(SqliteStatement&& other) noexcept
        : stmt_(std::exchange(other.stmt_, nullptr)) {}
    SqliteStatement& operator=(SqliteStatement&& other) noexcept {
        if (this != &other) {
            finalize();
            stmt_ = std::exchange(other.stmt_, nullptr);
        }
        return *this;
    }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement() { finalize(); }

    // Prepares `sql` for repeated use; returns the result code.
    int prepare(sqlite3* db, const QByteArray& sql);
    void finalize();
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

    // Resets the statement (ending its read, so its lock is released) and its bindings.
    void reset();
    int step() { return sqlite3_step(stmt_); }

    void bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    void bindBlob(int index, const void* data, int size) {
        sqlite3_bind_blob(stmt_, index, data, size, SQLITE_TRANSIENT);
    }
    void bindBlob(int index, const QByteArray& bytes) {
        bindBlob(index, bytes.constData(), int(bytes.size()));
    }
    void bindNull(int index) { sqlite3_bind_null(stmt_, index); }

    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    // Copies the column's bytes into `out` (size bytes), padding with `pad` when short.
    void copyBlob(int column, char* out, int size, char pad) const;
    QByteArray blob(int column) const;
    QString text(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace vocalert::store
