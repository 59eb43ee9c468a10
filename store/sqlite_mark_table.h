#pragma once
// The small tables the program keeps beside the reminders (the scan's marks, the missed
// list, the snoozes, the recurrence rules): made when first written, read as empty while
// they do not exist, so that a file made before them opens as it is. Each step gives its
// status (37 when the file is not open, 90 with SQLite's failure).

#include "store/reminder_store.h"
#include "store/sqlite_handle.h"
#include "store/status.h"

#include <functional>
#include <optional>
#include <vector>

namespace vocalert::store {

// Whether the file has `table`, or why the look failed.
Result<bool> markTableFound(ReminderStore& store, const char* table);

// Binds a statement's values.
using MarkBind = std::function<void(SqliteStatement&)>;

// Makes the table with `createSql` (a CREATE TABLE IF NOT EXISTS) when it is missing, then
// runs `sql` (which returns no rows) with the values `bind` binds.
Status writeMarkRows(ReminderStore& store, const char* createSql, const char* sql,
                     const MarkBind& bind);
// Runs `sql` (a delete) on `table` with the values `bind` binds; nothing when the table does
// not exist.
Status removeMarkRows(ReminderStore& store, const char* table, const char* sql,
                      const MarkBind& bind);

// The rows of `table` that `sql` selects with the values `bind` binds, each made by
// `decode`; none when the table does not exist.
template <class Row>
Result<std::vector<Row>> readMarkRows(ReminderStore& store, const char* table, const char* sql,
                                      const MarkBind& bind,
                                      const std::function<Row(const SqliteStatement&)>& decode) {
    if (Status open = store.requireOpen(); !open.ok()) {
        return open;
    }
    const Result<bool> exists = markTableFound(store, table);
    if (!exists.ok()) {
        return exists.status();
    }
    std::vector<Row> rows;
    if (!*exists) {
        return rows;
    }
    const Result<SqliteStatement*> prepared = store.prepared(sql);
    if (!prepared.ok()) {
        return prepared.status();
    }
    SqliteStatement& s = **prepared;
    bind(s);
    int rc = SQLITE_ROW;
    while ((rc = s.step()) == SQLITE_ROW) {
        rows.push_back(decode(s));
    }
    Result<std::vector<Row>> read =
        rc == SQLITE_DONE ? Result<std::vector<Row>>(std::move(rows)) : store.sqliteFailure(rc);
    s.reset();
    return read;
}

} // namespace vocalert::store
