#include "store/sqlite_side_tables.h"

#include "core/error_state.h"
#include "store/reminder_schema.h"
#include "store/reminder_store.h"
#include "store/sqlite_mark_table.h"

#include <optional>

namespace vocalert::store {

namespace {

// The identifier is the row's key, so a reminder has one rule at most.
constexpr const char* CreateSql =
    "CREATE TABLE IF NOT EXISTS reminder_recurrence (\n"
    "  wordid INTEGER PRIMARY KEY CHECK (wordid BETWEEN 0 AND 4294967295),\n"
    "  rule BLOB NOT NULL CHECK (typeof(rule) = 'blob' AND length(rule) BETWEEN 1 AND 1000),\n"
    "  startdate INTEGER NOT NULL CHECK (typeof(startdate) = 'integer'),\n"
    "  starttime INTEGER NOT NULL CHECK (typeof(starttime) = 'integer')\n"
    ")";
constexpr const char* WriteSql =
    "INSERT INTO reminder_recurrence (wordid, rule, startdate, starttime) VALUES (?, ?, ?, ?) "
    "ON CONFLICT (wordid) DO UPDATE SET rule = excluded.rule, startdate = excluded.startdate, "
    "starttime = excluded.starttime";
constexpr const char* ReadOneSql =
    "SELECT wordid, rule, startdate, starttime FROM reminder_recurrence WHERE wordid = ?";
constexpr const char* ReadAllSql =
    "SELECT wordid, rule, startdate, starttime FROM reminder_recurrence ORDER BY wordid";
constexpr const char* RemoveSql = "DELETE FROM reminder_recurrence WHERE wordid = ?";

Recurrence fromRow(const SqliteStatement& s) {
    return {std::uint32_t(s.integer(0)), s.blob(1), qint32(s.integer(2)), qint32(s.integer(3))};
}

void writeLeavingError(ReminderStore& store, const Recurrence& recurrence) {
    if (!store.requireOpen() || !createMarkTable(store, CreateSql)) {
        return;
    }
    SqliteStatement* s = store.statement(WriteSql);
    if (s == nullptr) {
        return;
    }
    s->bind(1, qint64(recurrence.wordId));
    s->bindBlob(2, recurrence.rule.left(RuleTextMax));
    s->bind(3, recurrence.startDate);
    s->bind(4, recurrence.startTime);
    runToEnd(store, s);
}

// The rows `sql` selects (with `wordId` bound when given).
std::vector<Recurrence> readLeavingError(ReminderStore& store, const char* sql,
                                         std::optional<std::uint32_t> wordId) {
    std::vector<Recurrence> found;
    if (!store.requireOpen()) {
        return found;
    }
    const std::optional<bool> exists = markTableExists(store, schema::RecurrenceTable);
    if (!exists) {
        return found;
    }
    if (*exists) {
        SqliteStatement* s = store.statement(sql);
        if (s == nullptr) {
            return found;
        }
        if (wordId) {
            s->bind(1, qint64(*wordId));
        }
        int rc = SQLITE_ROW;
        while ((rc = s->step()) == SQLITE_ROW) {
            found.push_back(fromRow(*s));
        }
        s->reset();
        if (rc != SQLITE_DONE) {
            store.sqliteFailed(rc);
            return {};
        }
    }
    runtime::clearError();
    return found;
}

void removeLeavingError(ReminderStore& store, std::uint32_t wordId) {
    if (!store.requireOpen()) {
        return;
    }
    const std::optional<bool> exists = markTableExists(store, schema::RecurrenceTable);
    if (!exists || !*exists) {
        return;
    }
    SqliteStatement* s = store.statement(RemoveSql);
    if (s == nullptr) {
        return;
    }
    s->bind(1, qint64(wordId));
    runToEnd(store, s);
}

} // namespace

Status SqliteSideTables::writeRecurrence(const Recurrence& recurrence) {
    writeLeavingError(store_, recurrence);
    return Status::fromCurrentError();
}

Result<std::optional<Recurrence>> SqliteSideTables::readRecurrence(std::uint32_t wordId) {
    std::vector<Recurrence> found = readLeavingError(store_, ReadOneSql, wordId);
    if (Status status = Status::fromCurrentError(); !status.ok()) {
        return status;
    }
    if (found.empty()) {
        return std::optional<Recurrence>();
    }
    return std::optional<Recurrence>(std::move(found.front()));
}

Result<std::vector<Recurrence>> SqliteSideTables::readRecurrences() {
    std::vector<Recurrence> found = readLeavingError(store_, ReadAllSql, std::nullopt);
    if (Status status = Status::fromCurrentError(); !status.ok()) {
        return status;
    }
    return found;
}

Status SqliteSideTables::removeRecurrence(std::uint32_t wordId) {
    removeLeavingError(store_, wordId);
    return Status::fromCurrentError();
}

} // namespace vocalert::store
