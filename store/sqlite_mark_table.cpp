/*
 * Holds the steps shared by the tables beside the reminders: look for a table, create it, run a
 * write. Failures go through sqliteFailed, so callers only need to stop.
 */
#include "store/sqlite_mark_table.h"

#include "core/error_state.h"

#include <sqlite3.h>

namespace vocalert::store {

namespace {
constexpr const char* TableExistsSql =
    "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?";
} // namespace

std::optional<bool> markTableExists(ReminderStore& store, const char* table) {
    SqliteStatement* s = store.statement(TableExistsSql);
    if (s == nullptr) {
        return std::nullopt;
    }
    sqlite3_bind_text(s->get(), 1, table, -1, SQLITE_STATIC);
    const int rc = s->step();
    // The code is kept in rc because the reset comes before the check; it ends the read and drops
    // the binding to the caller's table name, which SQLITE_STATIC did not copy.
    s->reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        store.sqliteFailed(rc);
        return std::nullopt;
    }
    return rc == SQLITE_ROW;
}

bool createMarkTable(ReminderStore& store, const char* createSql) {
    if (const int rc = sqlite3_exec(store.db(), createSql, nullptr, nullptr, nullptr);
        rc != SQLITE_OK) {
        store.sqliteFailed(rc);
        return false;
    }
    return true;
}

void runToEnd(ReminderStore& store, SqliteStatement* statement) {
    const int rc = statement->step();
    statement->reset();
    // A row counts as failure here too, so this suits only statements that return none.
    if (rc != SQLITE_DONE) {
        store.sqliteFailed(rc);
        return;
    }
    runtime::clearError();
}

} // namespace vocalert::store
