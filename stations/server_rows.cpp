// Single-record operations and the look-ups by key values of the store on a server.
#include "stations/server_rows.h"

#include "core/error_state.h"
#include "stations/server_schema.h"
#include "stations/server_store.h"
#include "store/reminder_schema.h"

#include "pq/type_oids.h"

#include <algorithm>
#include <cstring>

namespace vocalert::stations {

using core::ErrorCode;
using store::ReminderRecord;
using store::schema::StoredRow;

namespace {

// Fills the whole field first, then copies what fits: "abc" into five bytes with a blank fill
// gives "abc" and two blanks, while a longer value is cut. With a zero fill, a value as wide as
// the field leaves no terminating zero.
void copyBytes(const QByteArray& from, char* to, std::size_t width, char fill) {
    std::memset(to, fill, width);
    std::memcpy(to, from.constData(), std::min(width, std::size_t(from.size())));
}

// Takes the full width, padding and zero bytes included, rather than stopping at the first zero as
// a C string would.
QByteArray bytesOf(const char* field, std::size_t width) {
    return QByteArray(field, qsizetype(width));
}

QByteArray select(const char* rest) {
    return QByteArray("SELECT ") + ServerColumns + " FROM reminder " + rest;
}

} // namespace

// The offsets 0 to 12 follow the order of ServerColumns, so a change to that list must be made
// here too. A number without a value becomes 0. The starting column lets a reminder be read out of
// a wider row.
StoredRow decodeServerRow(const pq::Result& result, int row, int column) {
    StoredRow out;
    ReminderRecord& r = out.record;
    // Bytes of the record that no column fills are left zero rather than undefined.
    std::memset(&r, 0, sizeof r);
    out.recno = result.int64(row, column).value_or(0);
    r.wordId = std::uint32_t(result.int64(row, column + 1).value_or(0));
    copyBytes(result.bytes(row, column + 2), r.word, sizeof r.word, ' ');
    // Kept apart from the key's bytes, because the blank fill below would make a NULL key look
    // like a key of spaces.
    out.wordKeyNull = result.isNull(row, column + 3);
    copyBytes(result.bytes(row, column + 3), out.wordKey, sizeof out.wordKey, ' ');
    copyBytes(result.bytes(row, column + 4), r.waveFile, sizeof r.waveFile, '\0');
    copyBytes(result.bytes(row, column + 5), r.repeat, sizeof r.repeat, ' ');
    r.repeatNum = std::uint8_t(result.int32(row, column + 6).value_or(0));
    r.mirroredRepeatNum = std::uint8_t(result.int32(row, column + 7).value_or(0));
    r.date = result.int32(row, column + 8).value_or(0);
    r.mirroredDate = result.int32(row, column + 9).value_or(0);
    r.time = result.int32(row, column + 10).value_or(0);
    r.mirroredTime = result.int32(row, column + 11).value_or(0);
    copyBytes(result.bytes(row, column + 12), r.deleteReminder, sizeof r.deleteReminder, ' ');
    return out;
}

namespace {

// The columns a record writes, wordid to deletereminder (word_key after word).
constexpr const char* WrittenColumns[] = {
    "wordid",       "word",      "word_key",          "wavefile",
    "repeat",       "repeatnum", "mirroredrepeatnum", "date",
    "mirroreddate", "time",      "mirroredtime",      "deletereminder"};
// Must equal the length of the list above; recordParams counts up to it to fill the placeholders
// of an INSERT.
constexpr int WrittenColumnCount = 12;

// Appends the value belonging to WrittenColumns[column]. The case numbers are positions in that
// list, so moving or adding a name there means changing the cases as well; position 11,
// deletereminder, is taken by the default.
void addColumn(pq::Params& params, int column, const ReminderRecord& r) {
    switch (column) {
    case 0:
        // Sent as 64 bits because the id is unsigned: 3000000000 would not fit a signed 32-bit
        // parameter.
        params.int64(r.wordId);
        break;
    case 1:
        params.bytes(bytesOf(r.word, sizeof r.word));
        break;
    case 2: {
        const QByteArray key = store::schema::wordKeyFor(r);
        // A blank text is written as a NULL of type bytea. ServerRowRun finds its blanks by
        // word_key IS NULL, so an empty key stored as a value would turn up among the texts
        // instead.
        if (key.isEmpty()) {
            params.null(pq::oid::Bytea);
        } else {
            params.bytes(key);
        }
        break;
    }
    case 3:
        params.bytes(bytesOf(r.waveFile, sizeof r.waveFile));
        break;
    case 4:
        params.bytes(bytesOf(r.repeat, sizeof r.repeat));
        break;
    case 5:
        params.int32(r.repeatNum);
        break;
    case 6:
        params.int32(r.mirroredRepeatNum);
        break;
    case 7:
        params.int32(r.date);
        break;
    case 8:
        params.int32(r.mirroredDate);
        break;
    case 9:
        params.int32(r.time);
        break;
    case 10:
        params.int32(r.mirroredTime);
        break;
    default:
        params.bytes(bytesOf(r.deleteReminder, sizeof r.deleteReminder));
        break;
    }
}

} // namespace

pq::Params recordParams(const ReminderRecord& r) {
    pq::Params params;
    for (int c = 0; c < WrittenColumnCount; ++c) {
        addColumn(params, c, r);
    }
    return params;
}

// Three outcomes: a status when the query fails, an empty optional when no record has this number,
// and otherwise the decoded row.
store::Result<std::optional<StoredRow>> ServerStore::readRow(std::int64_t recno) {
    const store::Result<pq::Result> result =
        query("read_row", select("WHERE recno = $1"), pq::Params().int64(recno));
    if (!result.ok()) {
        return result.status();
    }
    if (result->rows() == 0) {
        return std::optional<StoredRow>();
    }
    return std::optional<StoredRow>(decodeServerRow(*result, 0));
}

namespace {

// Every write tells the other stations, delivered when its transaction commits.
constexpr const char* NotifySql = "SELECT pg_notify('vocalert_reminders', '')";

} // namespace

// Reached only after the write itself has succeeded. An update that changes nothing and a delete
// that finds no record return without coming here, so they cause no notice.
void ServerStore::notifyWrite() {
    // A notice that fails leaves the write as it is: the other stations read again at
    // their next change of mark.
    const store::Result<pq::Result> notified = query("notify", NotifySql, {});
    wrote();
}

// The column list must keep the order in which recordParams adds its values, $1 for wordid to $12
// for deletereminder. RETURNING hands back the record number in the same statement, so no second
// query has to look for it.
store::Result<std::int64_t> ServerStore::insertRow(const ReminderRecord& record) {
    const store::Result<pq::Result> result =
        query("insert_row",
              "INSERT INTO reminder (wordid, word, word_key, wavefile, repeat, "
              "repeatnum, mirroredrepeatnum, date, mirroreddate, time, "
              "mirroredtime, deletereminder) VALUES ($1, $2, $3, $4, $5, $6, $7, "
              "$8, $9, $10, $11, $12) RETURNING recno",
              recordParams(record), true);
    if (!result.ok()) {
        return result.status();
    }
    const std::int64_t recno = result->int64(0, 0).value_or(0);
    notifyWrite();
    return recno;
}

store::Status ServerStore::updateRow(std::int64_t recno, const ReminderRecord& record,
                                     const ReminderRecord& stored) {
    // Only the columns that changed, as in the file; the row's version moves with each.
    QByteArray sql = "UPDATE reminder SET row_version = row_version + 1";
    pq::Params params;
    int index = 1;
    bool any = false;
    for (int f = 0; f < store::schema::FieldCount; ++f) {
        if (!store::schema::field(f).differs(record, stored)) {
            continue;
        }
        any = true;
        // Field f is column f, but for REM:WORD, which is word and word_key both.
        const int column = f <= 1 ? f : f + 1;
        // If fields 1 and 6 differ, the statement gains word = $1, word_key = $2 and date = $3,
        // and the record number becomes $4. Writing word_key along with word keeps the key true to
        // the text it is made from.
        const int count = f == 1 ? 2 : 1;
        for (int c = column; c < column + count; ++c) {
            // The placeholder number and the parameter list must advance together, one value for
            // each number.
            sql += ", " + QByteArray(WrittenColumns[c]) + " = $" + QByteArray::number(index++);
            addColumn(params, c, record);
        }
    }
    // With no field changed nothing is sent: the row's version stays as it was and the call
    // succeeds.
    if (!any) {
        return {};
    }
    sql += " WHERE recno = $" + QByteArray::number(index);
    params.int64(recno);
    // This statement is passed without a name, since its text varies with the set of changed
    // columns.
    if (const store::Result<pq::Result> result = query({}, sql, params, true); !result.ok()) {
        return result.status();
    }
    // A reminder that names another recording now lets go of the one it named.
    if (std::memcmp(record.waveFile, stored.waveFile, sizeof record.waveFile) != 0) {
        // Comes after the UPDATE, when this row no longer names the old recording and so cannot
        // itself keep it from being dropped.
        if (store::Status dropped =
                dropUnnamedRecording(QByteArray(stored.waveFile, sizeof stored.waveFile));
            !dropped.ok()) {
            return dropped;
        }
    }
    notifyWrite();
    return {};
}

// The rule has to go first: its DELETE finds the wordid through the reminder's row, and would
// match nothing once that row was gone. The result is false, not an error, when no record has this
// number.
store::Result<bool> ServerStore::deleteRow(std::int64_t recno) {
    // A reminder's recurrence rule goes with it, in the same write.
    const store::Result<pq::Result> rule = query("delete_rule",
                                                 "DELETE FROM reminder_recurrence WHERE wordid = "
                                                 "(SELECT wordid FROM reminder WHERE recno = $1)",
                                                 pq::Params().int64(recno), true);
    if (!rule.ok()) {
        return rule.status();
    }
    // RETURNING serves two ends: the number of rows tells whether the record existed, and the
    // value gives the recording's name after the row has gone.
    const store::Result<pq::Result> result =
        query("delete_row", "DELETE FROM reminder WHERE recno = $1 RETURNING wavefile",
              pq::Params().int64(recno), true);
    if (!result.ok()) {
        return result.status();
    }
    const bool found = result->rows() > 0;
    if (found) {
        // Its recording goes with it, in the same transaction, unless something else still
        // names it: a delete by the scan after the last play leaves none behind on the
        // server, where nothing else would ever drop it.
        if (store::Status dropped = dropUnnamedRecording(result->bytes(0, 0)); !dropped.ok()) {
            return dropped;
        }
        notifyWrite();
    }
    return found;
}

// Looks for another record with the same key values as the buffer. The record number passed in is
// left out of the search, so a record being changed does not count as its own duplicate. One match
// is enough, hence the LIMIT.
store::Result<bool> ServerStore::holdsDuplicate(store::ReminderKey key,
                                                const ReminderRecord& buffer, std::int64_t recno) {
    store::Result<pq::Result> result = store::Status();
    switch (key) {
    case store::ReminderKey::Key1:
        result = query("duplicate_key1",
                       "SELECT 1 FROM reminder WHERE wordid = $1 AND recno <> $2 LIMIT 1",
                       pq::Params().int64(buffer.wordId).int64(recno));
        break;
    case store::ReminderKey::Key2:
        // A blank text has no duplicates here: blank rows hold NULL, which equals nothing in SQL,
        // so many blank reminders can stand side by side.
        result = query("duplicate_key2",
                       "SELECT 1 FROM reminder WHERE word_key = $1 AND recno <> $2 LIMIT 1",
                       pq::Params().bytes(store::schema::wordKeyFor(buffer)).int64(recno));
        break;
    case store::ReminderKey::DateKey:
        result = query("duplicate_datekey",
                       "SELECT 1 FROM reminder WHERE date = $1 AND time = $2 AND recno <> $3 "
                       "LIMIT 1",
                       pq::Params().int32(buffer.date).int32(buffer.time).int64(recno));
        break;
    }
    if (!result.ok()) {
        return result.status();
    }
    return result->rows() > 0;
}

} // namespace vocalert::stations
