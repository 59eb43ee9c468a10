/*
 * Keeps one number, the minute of the last scan, in a one-row table of the reminder file. The
 * public methods call helpers that report failure only through the runtime's current error, then
 * turn that error into a Status. A read asks the schema before the table, so a file without one
 * yields an empty value and no failure; a write makes the table first.
 */
#include "store/sqlite_side_tables.h"

#include "core/error_state.h"
#include "store/reminder_store.h"
#include "store/sqlite_mark_table.h"
#include "store/sqlite_side_tables.h"

namespace vocalert::store {

namespace {

// One row (id 1) holding the minute.
constexpr const char* CreateSql = "CREATE TABLE IF NOT EXISTS scan_mark (\n"
                                  "  id INTEGER PRIMARY KEY CHECK (id = 1),\n"
                                  "  minute INTEGER NOT NULL\n"
                                  ")";
constexpr const char* ExistsSql =
    "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'scan_mark'";
constexpr const char* ReadSql = "SELECT minute FROM scan_mark WHERE id = 1";
// The first write of 100 inserts row (1, 100); a later write of 101 conflicts on id 1 and
// overwrites the minute with excluded.minute, 101. The table so never grows past one row.
constexpr const char* WriteSql = "INSERT INTO scan_mark (id, minute) VALUES (1, ?) "
                                 "ON CONFLICT (id) DO UPDATE SET minute = excluded.minute";

// Steps a cached statement to its one row; nullopt when it has none. The statement is
// reset afterwards, so no read stays open.
std::optional<qint64> firstInteger(ReminderStore& store, const char* sql, int& code) {
    // An empty result with code 0 means no row; with any other code it means the step or the
    // prepare failed.
    code = 0;
    SqliteStatement* s = store.statement(sql);
    if (s == nullptr) {
        code = int(runtime::ErrorCode::DriverError);
        return std::nullopt;
    }
    const int rc = s->step();
    std::optional<qint64> value;
    if (rc == SQLITE_ROW) {
        value = s->integer(0);
    } else if (rc != SQLITE_DONE) {
        code = store.sqliteFailed(rc);
    }
    s->reset();
    return value;
}

std::optional<qint64> readScanMarkLeavingError(ReminderStore& store) {
    if (!store.requireOpen()) {
        return std::nullopt;
    }
    // Asking the schema first keeps a file without the table from failing a prepare
    // every minute.
    int code = 0;
    const bool exists = firstInteger(store, ExistsSql, code).has_value();
    if (code != 0) {
        return std::nullopt;
    }
    std::optional<qint64> mark;
    if (exists) {
        mark = firstInteger(store, ReadSql, code);
        if (code != 0) {
            return std::nullopt;
        }
    }
    // An error left by earlier work would otherwise make readScanMark report this good read as
    // failed.
    runtime::clearError();
    return mark;
}

void writeScanMarkLeavingError(ReminderStore& store, qint64 minute) {
    if (!store.requireOpen()) {
        return;
    }
    // SQLite cannot prepare WriteSql while the table is missing, so this comes first.
    if (!createMarkTable(store, CreateSql)) {
        return;
    }
    SqliteStatement* s = store.statement(WriteSql);
    if (s == nullptr) {
        return;
    }
    s->bind(1, minute);
    runToEnd(store, s);
}

} // namespace

Result<std::optional<qint64>> SqliteSideTables::readScanMark() {
    std::optional<qint64> value = readScanMarkLeavingError(store_);
    if (Status status = Status::fromCurrentError(); !status.ok()) {
        return status;
    }
    // An empty optional is still a success here: Result holds it as its value, so ok() is true and
    // the caller sees that no mark exists yet.
    return value;
}

Status SqliteSideTables::writeScanMark(qint64 minute) {
    writeScanMarkLeavingError(store_, minute);
    return Status::fromCurrentError();
}

} // namespace vocalert::store
