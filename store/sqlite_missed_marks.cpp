/*
 * Keeps the seen mark and the list of missed reminders in two SQLite tables. Each public method
 * runs a helper that reports its outcome through the runtime error, and turns that error into a
 * Status or Result before anything else can change it. Reads take a missing table as empty, while
 * adding an entry or writing the mark creates the table first.
 */
#include "store/sqlite_side_tables.h"

#include "core/error_state.h"
#include "store/reminder_schema.h"
#include "store/reminder_store.h"
#include "store/sqlite_mark_table.h"
#include "store/sqlite_side_tables.h"

namespace vocalert::store {

namespace {

// The primary key together with the check allows a single row, the one with id 1.
constexpr const char* CreateSeenSql = "CREATE TABLE IF NOT EXISTS scan_seen (\n"
                                      "  id INTEGER PRIMARY KEY CHECK (id = 1),\n"
                                      "  minute INTEGER NOT NULL\n"
                                      ")";
constexpr const char* CreateMissedSql = "CREATE TABLE IF NOT EXISTS missed_reminder (\n"
                                        "  wordid INTEGER PRIMARY KEY,\n"
                                        "  minute INTEGER NOT NULL\n"
                                        ")";
constexpr const char* ReadSeenSql = "SELECT minute FROM scan_seen WHERE id = 1";
// The newest write wins, even with a smaller minute: writing 700 and then 500 leaves 500.
constexpr const char* WriteSeenSql = "INSERT INTO scan_seen (id, minute) VALUES (1, ?) "
                                     "ON CONFLICT (id) DO UPDATE SET minute = excluded.minute";
constexpr const char* ReadMissedSql =
    "SELECT wordid, minute FROM missed_reminder ORDER BY minute, wordid";
// The first minute is kept for a reminder already listed: adding word 7 at minute 100 and again at
// 130 leaves 100, and the second add still succeeds.
constexpr const char* AddMissedSql =
    "INSERT INTO missed_reminder (wordid, minute) VALUES (?, ?) ON CONFLICT (wordid) DO NOTHING";
constexpr const char* RemoveMissedSql = "DELETE FROM missed_reminder WHERE wordid = ?";

// An empty return means either no mark or a failure; only the runtime error tells them apart, so
// the caller must check it.
std::optional<qint64> readSeenMarkLeavingError(ReminderStore& store) {
    if (!store.requireOpen()) {
        return std::nullopt;
    }
    const std::optional<bool> exists = markTableExists(store, schema::ScanSeenTable);
    if (!exists) {
        return std::nullopt;
    }
    std::optional<qint64> mark;
    if (*exists) {
        SqliteStatement* s = store.statement(ReadSeenSql);
        if (s == nullptr) {
            return std::nullopt;
        }
        const int rc = s->step();
        if (rc == SQLITE_ROW) {
            // Read before the reset, since a column value can only be fetched while the statement
            // stands on its row.
            mark = s->integer(0);
        }
        s->reset();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            store.sqliteFailed(rc);
            return std::nullopt;
        }
    }
    runtime::clearError();
    return mark;
}

void writeSeenMarkLeavingError(ReminderStore& store, qint64 minute) {
    // The table has to exist before the statement is asked for, because SQLite cannot prepare an
    // insert into a missing table.
    if (!store.requireOpen() || !createMarkTable(store, CreateSeenSql)) {
        return;
    }
    SqliteStatement* s = store.statement(WriteSeenSql);
    if (s == nullptr) {
        return;
    }
    s->bind(1, minute);
    runToEnd(store, s);
}

std::vector<MissedEntry> readMissedLeavingError(ReminderStore& store) {
    std::vector<MissedEntry> entries;
    if (!store.requireOpen()) {
        return entries;
    }
    const std::optional<bool> exists = markTableExists(store, schema::MissedTable);
    if (!exists) {
        return entries;
    }
    if (*exists) {
        SqliteStatement* s = store.statement(ReadMissedSql);
        if (s == nullptr) {
            return entries;
        }
        int rc = SQLITE_ROW;
        while ((rc = s->step()) == SQLITE_ROW) {
            // The narrowing loses nothing for entries written by addMissed, whose ids start as
            // 32-bit values.
            entries.push_back({std::uint32_t(s->integer(0)), s->integer(1)});
        }
        s->reset();
        if (rc != SQLITE_DONE) {
            store.sqliteFailed(rc);
            // Rows gathered before the failure are dropped, so a partial list is not handed out as
            // if it were whole.
            return {};
        }
    }
    runtime::clearError();
    return entries;
}

void addMissedLeavingError(ReminderStore& store, const MissedEntry& entry) {
    if (!store.requireOpen() || !createMarkTable(store, CreateMissedSql)) {
        return;
    }
    SqliteStatement* s = store.statement(AddMissedSql);
    if (s == nullptr) {
        return;
    }
    // Widened to 64 bits so that an id above the signed 32-bit range, such as 3000000000, is
    // stored as a positive number.
    s->bind(1, qint64(entry.wordId));
    s->bind(2, entry.minute);
    runToEnd(store, s);
}

void removeMissedLeavingError(ReminderStore& store, std::uint32_t wordId) {
    if (!store.requireOpen()) {
        return;
    }
    const std::optional<bool> exists = markTableExists(store, schema::MissedTable);
    // Without the table there is nothing to delete, and a removal does not create one.
    if (!exists || !*exists) {
        return;
    }
    SqliteStatement* s = store.statement(RemoveMissedSql);
    if (s == nullptr) {
        return;
    }
    s->bind(1, qint64(wordId));
    runToEnd(store, s);
}

} // namespace

Result<std::optional<qint64>> SqliteSideTables::readSeenMark() {
    std::optional<qint64> value = readSeenMarkLeavingError(store_);
    // The error is checked before the value is used, because the helper also gives an empty value
    // when it fails.
    if (Status status = Status::fromCurrentError(); !status.ok()) {
        return status;
    }
    return value;
}

Status SqliteSideTables::writeSeenMark(qint64 minute) {
    writeSeenMarkLeavingError(store_, minute);
    return Status::fromCurrentError();
}

Result<std::vector<MissedEntry>> SqliteSideTables::readMissed() {
    std::vector<MissedEntry> value = readMissedLeavingError(store_);
    if (Status status = Status::fromCurrentError(); !status.ok()) {
        return status;
    }
    return value;
}

Status SqliteSideTables::addMissed(const MissedEntry& entry) {
    addMissedLeavingError(store_, entry);
    return Status::fromCurrentError();
}

Status SqliteSideTables::removeMissed(std::uint32_t wordId) {
    removeMissedLeavingError(store_, wordId);
    return Status::fromCurrentError();
}

} // namespace vocalert::store
