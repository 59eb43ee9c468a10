/*
 * Keeps the seen mark, a single minute, and the missed list, one minute for each wordid, in two
 * tables of the reminder file. Reads go through readMarkRows, so a missing table gives an empty
 * result, and writes go through writeMarkRows, which creates the table. The two differ on a
 * repeated write: the mark takes the new minute, the list keeps the old one.
 */
#include "store/sqlite_side_tables.h"

#include "store/reminder_schema.h"
#include "store/reminder_store.h"
#include "store/sqlite_mark_table.h"
#include "store/sqlite_side_tables.h"

namespace vocalert::store {

namespace {

constexpr const char* CreateSeenSql = "CREATE TABLE IF NOT EXISTS scan_seen (\n"
                                      "  id INTEGER PRIMARY KEY CHECK (id = 1),\n"
                                      "  minute INTEGER NOT NULL\n"
                                      ")";
constexpr const char* CreateMissedSql = "CREATE TABLE IF NOT EXISTS missed_reminder (\n"
                                        "  wordid INTEGER PRIMARY KEY,\n"
                                        "  minute INTEGER NOT NULL\n"
                                        ")";
constexpr const char* ReadSeenSql = "SELECT minute FROM scan_seen WHERE id = 1";
// The old minute is replaced without a comparison, so a lower value moves the mark back: 500 and
// then 480 leaves 480.
constexpr const char* WriteSeenSql = "INSERT INTO scan_seen (id, minute) VALUES (1, ?) "
                                     "ON CONFLICT (id) DO UPDATE SET minute = excluded.minute";
constexpr const char* ReadMissedSql =
    "SELECT wordid, minute FROM missed_reminder ORDER BY minute, wordid";
// The first minute stays when a word is already listed: after (7, 100), adding (7, 160) succeeds
// and leaves (7, 100). To list a later minute the entry has to be removed first.
constexpr const char* AddMissedSql =
    "INSERT INTO missed_reminder (wordid, minute) VALUES (?, ?) ON CONFLICT (wordid) DO NOTHING";
constexpr const char* RemoveMissedSql = "DELETE FROM missed_reminder WHERE wordid = ?";

} // namespace

Result<std::optional<qint64>> SqliteSideTables::readSeenMark() {
    const Result<std::vector<qint64>> marks = readMarkRows<qint64>(
        store_, schema::ScanSeenTable, ReadSeenSql, [](SqliteStatement&) {},
        [](const SqliteStatement& s) { return s.integer(0); });
    if (!marks.ok()) {
        return marks.status();
    }
    // The CHECK on id allows one row at most, so the front is the whole answer.
    return marks->empty() ? std::optional<qint64>() : std::optional<qint64>(marks->front());
}

Status SqliteSideTables::writeSeenMark(qint64 minute) {
    return writeMarkRows(store_, CreateSeenSql, WriteSeenSql,
                         [minute](SqliteStatement& s) { s.bind(1, minute); });
}

Result<std::vector<MissedEntry>> SqliteSideTables::readMissed() {
    return readMarkRows<MissedEntry>(
        store_, schema::MissedTable, ReadMissedSql, [](SqliteStatement&) {},
        [](const SqliteStatement& s) {
            // The columns are read by position and must follow the order in ReadMissedSql.
            return MissedEntry{std::uint32_t(s.integer(0)), s.integer(1)};
        });
}

Status SqliteSideTables::addMissed(const MissedEntry& entry) {
    return writeMarkRows(store_, CreateMissedSql, AddMissedSql, [&entry](SqliteStatement& s) {
        // Widened from unsigned, so that an id above 2147483647 stays positive in the table and
        // casts back to the same value.
        s.bind(1, qint64(entry.wordId));
        s.bind(2, entry.minute);
    });
}

Status SqliteSideTables::removeMissed(std::uint32_t wordId) {
    // A word that is not listed deletes no row and still gives success.
    return removeMarkRows(store_, schema::MissedTable, RemoveMissedSql,
                          [wordId](SqliteStatement& s) { s.bind(1, qint64(wordId)); });
}

} // namespace vocalert::store
