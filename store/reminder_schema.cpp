#include "store/reminder_schema.h"

#include "store/reminder_key.h"

#include <QStringList>

#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

namespace vocalert::store::schema {

namespace {

constexpr const char* TableSql =
    "CREATE TABLE reminder (\n"
    "  recno INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "  wordid INTEGER NOT NULL CHECK (typeof(wordid) = 'integer' AND wordid BETWEEN 0 AND "
    "4294967295),\n"
    "  word BLOB NOT NULL CHECK (typeof(word) = 'blob' AND length(word) = 30),\n"
    "  word_key BLOB CHECK (word_key IS NULL OR (typeof(word_key) = 'blob' AND "
    "length(word_key) = 30)),\n"
    "  wavefile BLOB NOT NULL CHECK (typeof(wavefile) = 'blob' AND length(wavefile) = 51),\n"
    "  repeat BLOB NOT NULL CHECK (typeof(repeat) = 'blob' AND length(repeat) = 1),\n"
    "  repeatnum INTEGER NOT NULL CHECK (typeof(repeatnum) = 'integer' AND repeatnum "
    "BETWEEN 0 AND 255),\n"
    "  mirroredrepeatnum INTEGER NOT NULL CHECK (typeof(mirroredrepeatnum) = 'integer' AND "
    "mirroredrepeatnum BETWEEN 0 AND 255),\n"
    "  date INTEGER NOT NULL CHECK (typeof(date) = 'integer' AND date BETWEEN -2147483648 AND "
    "2147483647),\n"
    "  mirroreddate INTEGER NOT NULL CHECK (typeof(mirroreddate) = 'integer' AND mirroreddate "
    "BETWEEN -2147483648 AND 2147483647),\n"
    "  time INTEGER NOT NULL CHECK (typeof(time) = 'integer' AND time BETWEEN -2147483648 AND "
    "2147483647),\n"
    "  mirroredtime INTEGER NOT NULL CHECK (typeof(mirroredtime) = 'integer' AND mirroredtime "
    "BETWEEN -2147483648 AND 2147483647),\n"
    "  deletereminder BLOB NOT NULL CHECK (typeof(deletereminder) = 'blob' AND "
    "length(deletereminder) = 1)\n"
    ")";

constexpr const char* SequenceSql = "CREATE TABLE sqlite_sequence(name,seq)";

struct Index {
    const char* name;
    const char* sql;
};
constexpr Index Indexes[] = {
    {"rem_key1", "CREATE UNIQUE INDEX rem_key1 ON reminder (wordid)"},
    {"rem_key2", "CREATE UNIQUE INDEX rem_key2 ON reminder (word_key)"},
    {"rem_datekey", "CREATE INDEX rem_datekey ON reminder (date, time)"},
};

// Binders and comparers of one member each, made from the member for the table below. A
// number binds as an integer; characters bind as a blob of the member's whole width.
template <auto Member> bool differs(const ReminderRecord& a, const ReminderRecord& b) {
    return std::memcmp(&(a.*Member), &(b.*Member), sizeof(a.*Member)) != 0;
}
// The record is packed: a number may stand at an odd address, so it is copied out byte by
// byte rather than read through a reference of its type.
template <auto Member> int bindNumber(SqliteStatement& s, int i, const ReminderRecord& r) {
    std::remove_cvref_t<decltype(r.*Member)> value{};
    std::memcpy(&value, &(r.*Member), sizeof value);
    s.bind(i, value);
    return 1;
}
template <auto Member> int bindCharacters(SqliteStatement& s, int i, const ReminderRecord& r) {
    s.bindBlob(i, r.*Member, int(sizeof(r.*Member)));
    return 1;
}
// REM:WORD also gives REM:KEY2's value, word_key, in the parameter after it.
int bindWord(SqliteStatement& s, int i, const ReminderRecord& r) {
    bindCharacters<&ReminderRecord::word>(s, i, r);
    const QByteArray key = wordKeyFor(r);
    if (key.isEmpty()) {
        s.bindNull(i + 1);
    } else {
        s.bindBlob(i + 1, key);
    }
    return 2;
}

template <auto Member> constexpr Field number(const char* assignment) {
    return {assignment, differs<Member>, bindNumber<Member>};
}
template <auto Member> constexpr Field characters(const char* assignment) {
    return {assignment, differs<Member>, bindCharacters<Member>};
}

using R = ReminderRecord;
const Field Fields[FieldCount] = {
    number<&R::wordId>("wordid = ?"),
    {"word = ?, word_key = ?", differs<&R::word>, bindWord},
    characters<&R::waveFile>("wavefile = ?"),
    characters<&R::repeat>("repeat = ?"),
    number<&R::repeatNum>("repeatnum = ?"),
    number<&R::mirroredRepeatNum>("mirroredrepeatnum = ?"),
    number<&R::date>("date = ?"),
    number<&R::mirroredDate>("mirroreddate = ?"),
    number<&R::time>("time = ?"),
    number<&R::mirroredTime>("mirroredtime = ?"),
    characters<&R::deleteReminder>("deletereminder = ?"),
};

// A problem that integrity_check reports, without the heading that SQLite puts before
// the first one ("*** in database main ***" and a line break).
QString withoutHeading(QString line) {
    if (line.startsWith(QLatin1String("*** in database"))) {
        const qsizetype end = line.indexOf(QLatin1Char('\n'));
        line = end < 0 ? QString() : line.mid(end + 1);
    }
    return line;
}

// Problems that say nothing about the keys or the records: pages that belong to no tree
// (space lost, not data).
bool harmless(const QString& line) {
    return line.isEmpty() || line.contains(QLatin1String("never used"));
}

// Whether an integrity_check line is about one of these indexes of the table.
bool aboutKeys(const QString& line, const QStringList& indexes) {
    for (const QString& name : indexes) {
        if (line.contains(QLatin1String("index ") + name)) {
            return true;
        }
    }
    return false;
}

bool isOurKey(const QString& name) {
    for (const Index& index : Indexes) {
        if (name == QLatin1String(index.name)) {
            return true;
        }
    }
    return false;
}

// Tables SQLite's ANALYZE keeps; only the query planner reads them.
bool isStatisticsTable(const QString& name) {
    return name == QLatin1String("sqlite_stat1") || name == QLatin1String("sqlite_stat4");
}

// The names of the indexes on the reminder table other than our keys.
int otherIndexes(SqliteDatabase& db, QStringList& names) {
    SqliteStatement s;
    int rc = s.prepare(db.get(), "SELECT name FROM sqlite_schema WHERE type = 'index' AND "
                                 "tbl_name = 'reminder'");
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = s.step();
        if (rc == SQLITE_ROW && !isOurKey(s.text(0))) {
            names << s.text(0);
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Why an index that another tool put on the table could change what a write does, or
// empty when it cannot: one that is unique refuses writes, a partial or expression index
// evaluates expressions of another's choosing in every write, and an unknown collation
// makes every write fail.
int indexRisk(SqliteDatabase& db, const QString& name, QString& risk) {
    SqliteStatement list;
    int rc = list.prepare(db.get(), "SELECT \"unique\", partial FROM pragma_index_list('reminder') "
                                    "WHERE name = ?");
    if (rc != SQLITE_OK) {
        return rc;
    }
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(list.get(), 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    rc = list.step();
    if (rc != SQLITE_ROW) {
        return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    }
    if (list.integer(0) != 0) {
        risk = QStringLiteral("unique index ") + name;
        return SQLITE_OK;
    }
    if (list.integer(1) != 0) {
        risk = QStringLiteral("partial index ") + name;
        return SQLITE_OK;
    }
    SqliteStatement columns;
    rc = columns.prepare(db.get(), "SELECT cid, coll FROM pragma_index_xinfo(?) WHERE key = 1");
    if (rc != SQLITE_OK) {
        return rc;
    }
    sqlite3_bind_text(columns.get(), 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    while ((rc = columns.step()) == SQLITE_ROW) {
        const QString collation = columns.text(1).toUpper();
        if (columns.integer(0) < 0) {
            risk = QStringLiteral("expression index ") + name;
        } else if (collation != QLatin1String("BINARY") && collation != QLatin1String("NOCASE") &&
                   collation != QLatin1String("RTRIM")) {
            risk = QStringLiteral("index ") + name + QStringLiteral(" with collation ") + collation;
        }
        if (!risk.isEmpty()) {
            return SQLITE_OK;
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// An identifier from the file, quoted for SQL text.
QByteArray quotedName(const QString& name) {
    QByteArray quoted = name.toUtf8();
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

bool aboutRecordContents(const QString& line) {
    return line.contains(QLatin1String("CHECK constraint failed")) ||
           line.startsWith(QLatin1String("NULL value in"));
}

// Reads every row of the table without any index; returns SQLite's result code.
int readWholeTable(SqliteDatabase& db) {
    SqliteStatement all;
    int rc = all.prepare(db.get(), QByteArray("SELECT ") + Columns + " FROM reminder NOT INDEXED");
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = all.step();
        if (rc == SQLITE_ROW) {
            (void)decodeRow(all);
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Check failed(SqliteDatabase& db, int rc) {
    return {rc == SQLITE_NOTADB ? Verdict::NotReminder : Verdict::Damaged, rc, db.message()};
}

int pragmaInt(SqliteDatabase& db, const char* sql, int& value) {
    SqliteStatement s;
    int rc = s.prepare(db.get(), sql);
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = s.step();
    if (rc != SQLITE_ROW) {
        return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    }
    value = int(s.integer(0));
    return SQLITE_OK;
}

} // namespace

const Field& field(int index) {
    return Fields[index];
}

QByteArray wordKeyFor(const ReminderRecord& record) {
    if (wordIsBlank(record)) {
        return {};
    }
    return upperWordKey(wordBytes(record));
}

StoredRow decodeRow(const SqliteStatement& s) {
    StoredRow row;
    row.recno = s.integer(0);
    ReminderRecord& r = row.record;
    r.wordId = std::uint32_t(s.integer(1));
    s.copyBlob(2, r.word, WordWidth, ' ');
    row.wordKeyNull = s.isNull(3);
    s.copyBlob(3, row.wordKey, WordWidth, ' ');
    s.copyBlob(4, r.waveFile, WaveFileWidth, '\0');
    s.copyBlob(5, r.repeat, 1, ' ');
    r.repeatNum = std::uint8_t(s.integer(6));
    r.mirroredRepeatNum = std::uint8_t(s.integer(7));
    r.date = std::int32_t(s.integer(8));
    r.mirroredDate = std::int32_t(s.integer(9));
    r.time = std::int32_t(s.integer(10));
    r.mirroredTime = std::int32_t(s.integer(11));
    s.copyBlob(12, r.deleteReminder, 1, ' ');
    return row;
}

int createSchema(SqliteDatabase& db) {
    int rc = db.exec(TableSql);
    for (const Index& index : Indexes) {
        if (rc == SQLITE_OK) {
            rc = db.exec(index.sql);
        }
    }
    if (rc == SQLITE_OK) {
        rc = db.exec(QByteArray("PRAGMA application_id = " + QByteArray::number(ApplicationId) +
                                "; PRAGMA user_version = " + QByteArray::number(SchemaVersion))
                         .constData());
    }
    return rc;
}

namespace {

// What the file's schema holds, as far as the check cares.
struct SchemaSurvey {
    bool table = false;    // our table, as we create it
    bool sequence = false; // SQLite's sequence table, as it creates it
    int keysFound = 0;     // our keys by name
    bool keysDiffer = false;
    int objectCount = 0;
    QString unknown; // the first object nobody here knows (the file is then refused)
};

// The verdict of one step of the check, when that step settles it.
using Settled = std::optional<Check>;

// An empty file (no page) is as a missing one.
Settled checkPages(SqliteDatabase& db) {
    int pages = 0;
    if (const int rc = pragmaInt(db, "PRAGMA page_count", pages); rc != SQLITE_OK) {
        return failed(db, rc);
    }
    if (pages == 0) {
        return Check{Verdict::Empty, SQLITE_OK, {}};
    }
    return std::nullopt;
}

// Whether `type` `name` (on table `owner`) is one of the objects a file may hold besides
// our table and keys: SQLite's statistics, the program's own tables, another tool's index
// on the table (looked at by checkOtherIndexes).
bool tolerated(const QString& type, const QString& name, const QString& owner) {
    if (type == QLatin1String("table")) {
        return isStatisticsTable(name) || name == QLatin1String(ScanMarkTable) ||
               name == QLatin1String(ScanSeenTable) || name == QLatin1String(MissedTable) ||
               name == QLatin1String(SnoozeTable) || name == QLatin1String(RecurrenceTable);
    }
    return type == QLatin1String("index") && owner == QLatin1String("reminder");
}

// Goes through every object of the schema.
int surveySchema(SqliteDatabase& db, SchemaSurvey& survey) {
    SqliteStatement objects;
    int rc = objects.prepare(db.get(), "SELECT type, name, tbl_name, sql FROM sqlite_schema");
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = objects.step()) == SQLITE_ROW) {
        ++survey.objectCount;
        const QString type = objects.text(0);
        const QString name = objects.text(1);
        const QString owner = objects.text(2);
        const QString sql = objects.text(3);
        if (type == QLatin1String("table") && name == QLatin1String("reminder") &&
            sql == QLatin1String(TableSql)) {
            survey.table = true;
        } else if (type == QLatin1String("table") && name == QLatin1String("sqlite_sequence") &&
                   sql == QLatin1String(SequenceSql)) {
            survey.sequence = true;
        } else if (type == QLatin1String("index") && owner == QLatin1String(ScanMarkTable)) {
            // the scan's own index, whatever its name
        } else if (type == QLatin1String("index") && isOurKey(name)) {
            ++survey.keysFound;
            for (const Index& index : Indexes) {
                if (name == QLatin1String(index.name)) {
                    survey.keysDiffer = survey.keysDiffer || sql != QLatin1String(index.sql);
                }
            }
        } else if (!tolerated(type, name, owner)) {
            survey.unknown = name;
            return SQLITE_OK;
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The objects of the schema, with the file's stamp (application id and version): a file
// nobody has written to yet is empty, one without our table or stamp is no REMINDER file.
Settled checkSchema(SqliteDatabase& db, SchemaSurvey& survey) {
    if (const int rc = surveySchema(db, survey); rc != SQLITE_OK) {
        return failed(db, rc);
    }
    if (!survey.unknown.isEmpty()) {
        return Check{Verdict::NotReminder, SQLITE_OK,
                     QStringLiteral("unknown object ") + survey.unknown};
    }
    int applicationId = 0;
    int version = 0;
    if (const int rc = pragmaInt(db, "PRAGMA application_id", applicationId); rc != SQLITE_OK) {
        return failed(db, rc);
    }
    if (const int rc = pragmaInt(db, "PRAGMA user_version", version); rc != SQLITE_OK) {
        return failed(db, rc);
    }
    if (survey.objectCount == 0 && applicationId == 0 && version == 0) {
        return Check{Verdict::Empty, SQLITE_OK, {}}; // a database nobody has written to yet
    }
    if (!survey.table || !survey.sequence || applicationId != ApplicationId ||
        version != SchemaVersion) {
        return Check{Verdict::NotReminder, SQLITE_OK, QStringLiteral("no reminder table")};
    }
    return std::nullopt;
}

// Other tools' indexes on the table are harmless unless they can change what a write
// does; `others` gets their names.
Settled checkOtherIndexes(SqliteDatabase& db, QStringList& others) {
    if (const int rc = otherIndexes(db, others); rc != SQLITE_OK) {
        return failed(db, rc);
    }
    for (const QString& name : others) {
        QString risk;
        if (const int rc = indexRisk(db, name, risk); rc != SQLITE_OK) {
            return failed(db, rc);
        }
        if (!risk.isEmpty()) {
            return Check{Verdict::NotReminder, SQLITE_OK, risk};
        }
    }
    return std::nullopt;
}

// Our three keys, each as we create it.
Settled checkKeys(const SchemaSurvey& survey) {
    if (survey.keysDiffer || survey.keysFound != int(std::size(Indexes))) {
        return Check{Verdict::KeysDamaged, SQLITE_OK, QStringLiteral("keys missing or different")};
    }
    return std::nullopt;
}

// What integrity_check reported, placed: a record's contents are damage, a key's
// entries are damaged keys, and a page it cannot place is damaged keys only while the
// records themselves still read whole.
Check placeProblems(SqliteDatabase& db, const QStringList& problems, const QStringList& others) {
    for (const QString& line : problems) {
        if (aboutRecordContents(line)) {
            return {Verdict::Damaged, SQLITE_CORRUPT, line};
        }
    }
    QStringList indexes = others;
    for (const Index& index : Indexes) {
        indexes << QLatin1String(index.name);
    }
    for (const QString& line : problems) {
        if (!aboutKeys(line, indexes)) {
            if (const int read = readWholeTable(db); read != SQLITE_OK) {
                return {Verdict::Damaged, read, db.message()};
            }
            break;
        }
    }
    return {Verdict::KeysDamaged, SQLITE_OK, problems.first()};
}

// quick_check does not compare the keys with the records; integrity_check does. It looks
// every record up in every key. It runs with SQLite's own page cache: a cache of 64 MB
// that holds the keys was no faster with the file in the system's cache (measured at
// 1,000,000 records, texts in order and shuffled), and stayed resident.
Check checkIntegrity(SqliteDatabase& db, const QStringList& others) {
    SqliteStatement integrity;
    int rc = integrity.prepare(db.get(), "PRAGMA integrity_check(100)");
    if (rc != SQLITE_OK) {
        return failed(db, rc);
    }
    QStringList problems;
    while ((rc = integrity.step()) == SQLITE_ROW) {
        const QString line = withoutHeading(integrity.text(0));
        if (line != QLatin1String("ok") && !harmless(line)) {
            problems << line;
        }
    }
    integrity.finalize();
    if (rc != SQLITE_DONE) {
        return failed(db, rc);
    }
    if (problems.isEmpty()) {
        return {};
    }
    return placeProblems(db, problems, others);
}

} // namespace

Check checkFile(SqliteDatabase& db, bool full) {
    if (Settled pages = checkPages(db)) {
        return *pages;
    }
    SchemaSurvey survey;
    if (Settled schema = checkSchema(db, survey)) {
        return *schema;
    }
    QStringList others;
    if (Settled indexes = checkOtherIndexes(db, others)) {
        return *indexes;
    }
    if (Settled keys = checkKeys(survey)) {
        return *keys;
    }
    return full ? checkIntegrity(db, others) : Check{};
}

int rebuildKeys(SqliteDatabase& db, QString& message) {
    int rc = db.exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        message = db.message();
        return rc;
    }
    for (const Index& index : Indexes) {
        if (rc == SQLITE_OK) {
            rc = db.exec(QByteArray(QByteArray("DROP INDEX IF EXISTS ") + index.name).constData());
        }
    }
    // REM:KEY2 is built from word_key: compute it again from the text itself.
    std::vector<std::pair<std::int64_t, QByteArray>> stale;
    if (rc == SQLITE_OK) {
        SqliteStatement all;
        rc = all.prepare(db.get(), QByteArray("SELECT ") + Columns + " FROM reminder");
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = all.step();
            if (rc == SQLITE_ROW) {
                const StoredRow row = decodeRow(all);
                const QByteArray key = wordKeyFor(row.record);
                const QByteArray stored = all.isNull(3) ? QByteArray() : all.blob(3);
                if (key != stored || row.wordKeyNull != key.isEmpty()) {
                    stale.emplace_back(row.recno, key);
                }
            }
        }
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    if (rc == SQLITE_OK && !stale.empty()) {
        SqliteStatement update;
        rc = update.prepare(db.get(), "UPDATE reminder SET word_key = ? WHERE recno = ?");
        for (const auto& [recno, key] : stale) {
            if (rc != SQLITE_OK) {
                break;
            }
            if (key.isEmpty()) {
                update.bindNull(1);
            } else {
                update.bindBlob(1, key);
            }
            update.bind(2, recno);
            rc = update.step();
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
            update.reset();
        }
    }
    for (const Index& index : Indexes) {
        if (rc == SQLITE_OK) {
            rc = db.exec(index.sql);
        }
    }
    // Indexes that other tools put on the table are built again too.
    QStringList others;
    if (rc == SQLITE_OK) {
        rc = otherIndexes(db, others);
    }
    for (const QString& name : others) {
        if (rc == SQLITE_OK) {
            const QByteArray reindex = "REINDEX " + quotedName(name);
            rc = db.exec(reindex.constData());
        }
    }
    if (rc == SQLITE_OK) {
        rc = db.exec("COMMIT");
    }
    if (rc != SQLITE_OK) {
        // Keep SQLite's message of the failure, not that of the roll-back.
        message = db.message();
        db.exec("ROLLBACK");
    }
    return rc;
}

} // namespace vocalert::store::schema
