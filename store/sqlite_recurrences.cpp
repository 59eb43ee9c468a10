/*
 * Keeps the recurrence rules in a table of the reminder file, one row for each wordid, with the
 * rule text as a blob and its start date and time as integers. Writing a rule for a word that has
 * one replaces it whole. Both reads share fromRow, so their SELECTs must list the same columns in
 * the same order.
 */
#include "store/sqlite_side_tables.h"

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
// The conflict clause covers a repeated wordid only. A value that breaks one of the table's CHECKs
// still fails the write and leaves the earlier row as it was.
constexpr const char* WriteSql =
    "INSERT INTO reminder_recurrence (wordid, rule, startdate, starttime) VALUES (?, ?, ?, ?) "
    "ON CONFLICT (wordid) DO UPDATE SET rule = excluded.rule, startdate = excluded.startdate, "
    "starttime = excluded.starttime";
constexpr const char* ReadOneSql =
    "SELECT wordid, rule, startdate, starttime FROM reminder_recurrence WHERE wordid = ?";
constexpr const char* ReadAllSql =
    "SELECT wordid, rule, startdate, starttime FROM reminder_recurrence ORDER BY wordid";
constexpr const char* RemoveSql = "DELETE FROM reminder_recurrence WHERE wordid = ?";

// The numbers come back from SQLite as 64-bit and are narrowed to the field types they were
// written from.
Recurrence fromRow(const SqliteStatement& s) {
    return {std::uint32_t(s.integer(0)), s.blob(1), qint32(s.integer(2)), qint32(s.integer(3))};
}

} // namespace

Status SqliteSideTables::writeRecurrence(const Recurrence& recurrence) {
    return writeMarkRows(store_, CreateSql, WriteSql, [&recurrence](SqliteStatement& s) {
        s.bind(1, qint64(recurrence.wordId));
        // The text is cut to RuleTextMax bytes before it is bound, and the table takes 1 to 1000
        // bytes. An empty rule therefore fails the length check, and the caller gets SQLite's
        // failure; a rule is taken away with removeRecurrence instead.
        s.bindBlob(2, recurrence.rule.left(RuleTextMax));
        s.bind(3, recurrence.startDate);
        s.bind(4, recurrence.startTime);
    });
}

Result<std::optional<Recurrence>> SqliteSideTables::readRecurrence(std::uint32_t wordId) {
    const Result<std::vector<Recurrence>> found = readMarkRows<Recurrence>(
        store_, schema::RecurrenceTable, ReadOneSql,
        [wordId](SqliteStatement& s) { s.bind(1, qint64(wordId)); }, fromRow);
    if (!found.ok()) {
        return found.status();
    }
    // No table and no row for this word look the same here: both are a successful read without a
    // rule.
    if (found->empty()) {
        return std::optional<Recurrence>();
    }
    return std::optional<Recurrence>(found->front());
}

Result<std::vector<Recurrence>> SqliteSideTables::readRecurrences() {
    return readMarkRows<Recurrence>(
        store_, schema::RecurrenceTable, ReadAllSql, [](SqliteStatement&) {}, fromRow);
}

Status SqliteSideTables::removeRecurrence(std::uint32_t wordId) {
    // Removing the rule of a word that has none is a success too.
    return removeMarkRows(store_, schema::RecurrenceTable, RemoveSql,
                          [wordId](SqliteStatement& s) { s.bind(1, qint64(wordId)); });
}

} // namespace vocalert::store
