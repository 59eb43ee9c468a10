/*
 * Stores snoozed reminders as rows of a table in the reminder file, and lists and removes them. As
 * with the scan mark, helpers leave failures in the runtime's current error and the public methods
 * convert it to a Status right afterwards. Only adding creates the table; reading and removing
 * treat a missing one as holding nothing.
 */
#include "store/sqlite_side_tables.h"

#include "core/error_state.h"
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
// The id is left out, so SQLite assigns one above the largest present. With rows 1, 2 and 3,
// removing 3 lets the next snooze be 3 again: an id names a snooze only while its row exists.
constexpr const char* AddSql =
    "INSERT INTO snoozed_reminder (wordid, word, wavefile, minute) VALUES (?, ?, ?, ?)";
constexpr const char* ReadUpToSql = "SELECT id, wordid, word, wavefile, minute FROM "
                                    "snoozed_reminder WHERE minute <= ? ORDER BY minute, id";
constexpr const char* RemoveSql = "DELETE FROM snoozed_reminder WHERE id = ?";

void addSnoozeLeavingError(ReminderStore& store, const Snooze& snooze) {
    if (!store.requireOpen()) {
        return;
    }
    if (!createMarkTable(store, CreateSql)) {
        return;
    }
    SqliteStatement* s = store.statement(AddSql);
    if (s == nullptr) {
        return;
    }
    // The table's CHECK refuses a word of any other width, so a long one is cut and a short one
    // filled with blanks: 5 bytes get WordWidth - 5 of them.
    QByteArray word = snooze.word.left(WordWidth);
    word.append(WordWidth - word.size(), ' ');
    // Widened to 64 bits so that ids above 2147483647 stay positive and pass the range check.
    s->bind(1, qint64(snooze.wordId));
    s->bindBlob(2, word);
    // Unlike the word, the name is not padded; it is only cut when too long.
    s->bindBlob(3, snooze.waveFile.left(WaveFileWidth - 1));
    s->bind(4, snooze.minute);
    runToEnd(store, s);
}

std::vector<Snooze> readSnoozesUpToLeavingError(ReminderStore& store, qint64 minute) {
    std::vector<Snooze> snoozes;
    if (!store.requireOpen()) {
        return snoozes;
    }
    const std::optional<bool> exists = markTableExists(store, schema::SnoozeTable);
    if (!exists) {
        return snoozes;
    }
    if (*exists) {
        SqliteStatement* s = store.statement(ReadUpToSql);
        if (s == nullptr) {
            return snoozes;
        }
        s->bind(1, minute);
        int rc = SQLITE_ROW;
        while ((rc = s->step()) == SQLITE_ROW) {
            // The columns are read in the order of ReadUpToSql, which must match the order of
            // Snooze's members. The table limits wordid to 4294967295, so the cast to 32 bits
            // loses nothing.
            snoozes.push_back({s->integer(0), std::uint32_t(s->integer(1)), s->blob(2), s->blob(3),
                               s->integer(4)});
        }
        // Done on success and failure alike, since a statement left in mid-run would keep its read
        // open.
        s->reset();
        if (rc != SQLITE_DONE) {
            store.sqliteFailed(rc);
            // Rows read before the failure are dropped, so a partial list is not taken for the
            // whole.
            return {};
        }
    }
    runtime::clearError();
    return snoozes;
}

std::vector<Snooze> readSnoozesLeavingError(ReminderStore& store) {
    // No 64-bit minute exceeds this limit, so the same query returns every row, in the same order.
    return readSnoozesUpToLeavingError(store, std::numeric_limits<qint64>::max());
}

void removeSnoozeLeavingError(ReminderStore& store, qint64 id) {
    if (!store.requireOpen()) {
        return;
    }
    const std::optional<bool> exists = markTableExists(store, schema::SnoozeTable);
    // Either the schema could not be asked or there is no table, and then there is nothing to
    // delete.
    if (!exists || !*exists) {
        return;
    }
    SqliteStatement* s = store.statement(RemoveSql);
    if (s == nullptr) {
        return;
    }
    s->bind(1, id);
    runToEnd(store, s);
}

} // namespace

Status SqliteSideTables::addSnooze(const Snooze& snooze) {
    addSnoozeLeavingError(store_, snooze);
    return Status::fromCurrentError();
}

Result<std::vector<Snooze>> SqliteSideTables::readSnoozesUpTo(qint64 minute) {
    std::vector<Snooze> value = readSnoozesUpToLeavingError(store_, minute);
    if (Status status = Status::fromCurrentError(); !status.ok()) {
        return status;
    }
    return value;
}

Result<std::vector<Snooze>> SqliteSideTables::readSnoozes() {
    std::vector<Snooze> value = readSnoozesLeavingError(store_);
    if (Status status = Status::fromCurrentError(); !status.ok()) {
        return status;
    }
    return value;
}

Status SqliteSideTables::removeSnooze(qint64 id) {
    removeSnoozeLeavingError(store_, id);
    return Status::fromCurrentError();
}

} // namespace vocalert::store
