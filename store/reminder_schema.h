#pragma once
// How REMINDER lies in its SQLite file: one table, one row per record in record order
// (recno), every field in a column of its own and byte-exact (strings as blobs of their
// full width), and one index per key. REM:KEY2 is kept in word_key, the capitalised text,
// NULL for a blank text, so that blank texts never collide in its unique index.

#include "store/reminder_record.h"
#include "store/sqlite_handle.h"
#include "store/stored_row.h"

#include <QString>

#include <cstdint>

namespace vocalert::store::schema {

inline constexpr int ApplicationId = 0x564F4341; // "VOCA"
inline constexpr int SchemaVersion = 1;

// The columns every read selects, in this order; decodeRow reads them back.
inline constexpr const char* Columns =
    "recno, wordid, word, word_key, wavefile, repeat, repeatnum, mirroredrepeatnum, date, "
    "mirroreddate, time, mirroredtime, deletereminder";
inline constexpr int ColumnCount = 13;

// Reads the columns of `Columns` starting at column 0.
StoredRow decodeRow(const SqliteStatement& statement);

// The value word_key holds for a record: the capitalised text, or null (empty) if blank.
QByteArray wordKeyFor(const ReminderRecord& record);

// One field of the record as a column: its name, and binding the record's value.
struct Field {
    const char* assignment; // "column = ?" for an UPDATE (REM:WORD also sets word_key)
    bool (*differs)(const ReminderRecord&, const ReminderRecord&);
    // Binds the field's value(s) from parameter `index` on; returns how many it bound.
    int (*bind)(SqliteStatement&, int index, const ReminderRecord&);
};
inline constexpr int FieldCount = 11;
const Field& field(int index);

// Creates the table and its keys in an empty database; run inside a write transaction.
int createSchema(SqliteDatabase& db);

// The table the minute scan keeps for itself in the same file; it is the program's own,
// whatever its columns.
inline constexpr const char* ScanMarkTable = "scan_mark";
// The tables of the missed-reminder check (store/missed_marks.h), the program's own too.
inline constexpr const char* ScanSeenTable = "scan_seen";
inline constexpr const char* MissedTable = "missed_reminder";
// The snoozes the minute scan plays (store/snoozes.h), the program's own as well.
inline constexpr const char* SnoozeTable = "snoozed_reminder";
// The recurrence rules (store/recurrences.h), the program's own as well.
inline constexpr const char* RecurrenceTable = "reminder_recurrence";

// What opening finds in a file.
enum class Verdict {
    Valid,       // our table and keys, and SQLite finds nothing wrong
    Empty,       // no database in it yet (0 bytes, or nothing ever written): as missing
    NotReminder, // not an SQLite file, or one without our table, or with objects that can
                 // change what a write does (see checkFile)
    KeysDamaged, // the table reads whole, but a key is missing, differs or is damaged
    Damaged,     // the table itself is damaged or unreadable
};
struct Check {
    Verdict verdict = Verdict::Valid;
    int code = SQLITE_OK; // SQLite's result code when SQLite itself failed
    QString message;      // its message, or the first problem that integrity_check found
};
// Besides our table, sqlite_sequence and our three keys, a file may hold what harmless
// tools add: SQLite's statistics tables (ANALYZE), plain indexes on the table (one or
// more columns, built-in collations), and the scan's own table with its indexes. It is
// refused for what can change what our writes do or make them fail: triggers, views,
// unique indexes, partial or expression indexes, indexes with a collation of their own,
// virtual tables and tables nobody here knows. `full` adds SQLite's integrity check of
// every page and key (the only check that finds a damaged key; it reads the whole file).
Check checkFile(SqliteDatabase& db, bool full = true);

// Builds every key again from the table (and word_key from REM:WORD), and every other
// index on the table; returns SQLite's result code, and its message in `message` on
// failure.
int rebuildKeys(SqliteDatabase& db, QString& message);

} // namespace vocalert::store::schema
