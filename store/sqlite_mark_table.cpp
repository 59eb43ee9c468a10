/*
 * Writes to and deletes from small tables that may not exist yet. A write creates its table first
 * and a removal looks for it first; both then run one statement that the store prepared, which is
 * reset here for its next use.
 */
#include "store/sqlite_mark_table.h"

#include <sqlite3.h>

namespace vocalert::store {

namespace {

constexpr const char* TableExistsSql =
    "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?";

// Runs `sql` (which returns no rows) with the values `bind` binds.
Status runBound(ReminderStore& store, const char* sql, const MarkBind& bind) {
    const Result<SqliteStatement*> prepared = store.prepared(sql);
    if (!prepared.ok()) {
        return prepared.status();
    }
    SqliteStatement& s = **prepared;
    bind(s);
    const int rc = s.step();
    // The failure is made before the reset, a further SQLite call that can change the connection's
    // error.
    Status status = rc == SQLITE_DONE ? Status() : store.sqliteFailure(rc);
    s.reset();
    return status;
}

} // namespace

Result<bool> markTableFound(ReminderStore& store, const char* table) {
    const Result<SqliteStatement*> prepared = store.prepared(TableExistsSql);
    if (!prepared.ok()) {
        return prepared.status();
    }
    SqliteStatement* s = *prepared;
    // SQLITE_STATIC makes no copy, so `table` has to stay valid until the reset below drops the
    // binding.
    sqlite3_bind_text(s->get(), 1, table, -1, SQLITE_STATIC);
    const int rc = s->step();
    s->reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        return store.sqliteFailure(rc);
    }
    return rc == SQLITE_ROW;
}

Status writeMarkRows(ReminderStore& store, const char* createSql, const char* sql,
                     const MarkBind& bind) {
    if (Status open = store.requireOpen(); !open.ok()) {
        return open;
    }
    // Has to come before the insert is prepared, since SQLite cannot prepare a statement on a
    // missing table. On later writes it changes nothing.
    if (const int rc = sqlite3_exec(store.db(), createSql, nullptr, nullptr, nullptr);
        rc != SQLITE_OK) {
        return store.sqliteFailure(rc);
    }
    return runBound(store, sql, bind);
}

Status removeMarkRows(ReminderStore& store, const char* table, const char* sql,
                      const MarkBind& bind) {
    if (Status open = store.requireOpen(); !open.ok()) {
        return open;
    }
    const Result<bool> exists = markTableFound(store, table);
    if (!exists.ok()) {
        return exists.status();
    }
    // The delete would fail to prepare without its table. No table means no rows to remove, which
    // counts as success.
    if (!*exists) {
        return {};
    }
    return runBound(store, sql, bind);
}

} // namespace vocalert::store
