/*
 * Keeps snoozed reminders in a SQLite table of their own, through the shared mark-row helpers.
 * Adding shapes the values to the widths that the table's checks enforce; reading returns the
 * snoozes due up to a given minute, earliest first, and each carries the id that removal takes.
 */
#include "store/sqlite_side_tables.h"

#include "store/reminder_record.h"
#include "store/reminder_schema.h"
#include "store/reminder_store.h"
#include "store/sqlite_mark_table.h"
#include "store/sqlite_side_tables.h"

#include <limits>
#include <optional>

namespace vocalert::store {

namespace {

// Each value as the reminder table holds it, so that what another station wrote here
// reads back as a text and a wave-file name of their widths.
constexpr const char* CreateSql =
    "CREATE TABLE IF NOT EXISTS snoozed_reminder (\n"
    "  id INTEGER PRIMARY KEY,\n"
    "  wordid INTEGER NOT NULL CHECK (typeof(wordid) = 'integer' AND wordid BETWEEN 0 AND "
    "4294967295),\n"
    "  word BLOB NOT NULL CHECK (typeof(word) = 'blob' AND length(word) = 30),\n"
    "  wavefile BLOB NOT NULL CHECK (typeof(wavefile) = 'blob' AND length(wavefile) <= 50),\n"
    "  minute INTEGER NOT NULL CHECK (typeof(minute) = 'integer')\n"
    ")";
// The id is left out, so SQLite assigns it as the row's integer key.
constexpr const char* AddSql =
    "INSERT INTO snoozed_reminder (wordid, word, wavefile, minute) VALUES (?, ?, ?, ?)";
// The id breaks ties, so snoozes of the same minute come in a fixed order.
constexpr const char* ReadUpToSql = "SELECT id, wordid, word, wavefile, minute FROM "
                                    "snoozed_reminder WHERE minute <= ? ORDER BY minute, id";
constexpr const char* RemoveSql = "DELETE FROM snoozed_reminder WHERE id = ?";

// The indexes follow the column order of ReadUpToSql, so the two must change together. The
// narrowing of wordid loses nothing, as the table's check keeps it within 0 to 4294967295.
Snooze snoozeOf(const SqliteStatement& s) {
    return {s.integer(0), std::uint32_t(s.integer(1)), s.blob(2), s.blob(3), s.integer(4)};
}

} // namespace

Status SqliteSideTables::addSnooze(const Snooze& snooze) {
    return writeMarkRows(store_, CreateSql, AddSql, [&snooze](SqliteStatement& s) {
        QByteArray word = snooze.word.left(WordWidth);
        // The check on word demands an exact length, so a shorter text is filled up with blanks;
        // one already cut to the full width gets none.
        word.append(WordWidth - word.size(), ' ');
        s.bind(1, qint64(snooze.wordId));
        s.bindBlob(2, word);
        s.bindBlob(3, snooze.waveFile.left(WaveFileWidth - 1));
        s.bind(4, snooze.minute);
    });
}

Result<std::vector<Snooze>> SqliteSideTables::readSnoozesUpTo(qint64 minute) {
    return readMarkRows<Snooze>(
        store_, schema::SnoozeTable, ReadUpToSql,
        [minute](SqliteStatement& s) { s.bind(1, minute); }, snoozeOf);
}

Result<std::vector<Snooze>> SqliteSideTables::readSnoozes() {
    // No 64-bit minute exceeds this bound, so the same query returns every row in the same order.
    return readSnoozesUpTo(std::numeric_limits<qint64>::max());
}

Status SqliteSideTables::removeSnooze(qint64 id) {
    return removeMarkRows(store_, schema::SnoozeTable, RemoveSql,
                          [id](SqliteStatement& s) { s.bind(1, id); });
}

} // namespace vocalert::store
