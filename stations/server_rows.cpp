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

using runtime::ErrorCode;
using store::ReminderRecord;
using store::schema::StoredRow;

namespace {

void copyBytes(const QByteArray& from, char* to, std::size_t width, char fill) {
    std::memset(to, fill, width);
    std::memcpy(to, from.constData(), std::min(width, std::size_t(from.size())));
}

QByteArray bytesOf(const char* field, std::size_t width) {
    return QByteArray(field, qsizetype(width));
}

QByteArray select(const char* rest) {
    return QByteArray("SELECT ") + ServerColumns + " FROM reminder " + rest;
}

} // namespace

StoredRow decodeServerRow(const pq::Result& result, int row, int column) {
    StoredRow out;
    ReminderRecord& r = out.record;
    std::memset(&r, 0, sizeof r);
    out.recno = result.int64(row, column).value_or(0);
    r.wordId = std::uint32_t(result.int64(row, column + 1).value_or(0));
    copyBytes(result.bytes(row, column + 2), r.word, sizeof r.word, ' ');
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
constexpr int WrittenColumnCount = 12;

void addColumn(pq::Params& params, int column, const ReminderRecord& r) {
    switch (column) {
    case 0:
        params.int64(r.wordId);
        break;
    case 1:
        params.bytes(bytesOf(r.word, sizeof r.word));
        break;
    case 2: {
        const QByteArray key = store::schema::wordKeyFor(r);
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

std::optional<StoredRow> ServerStore::readRow(std::int64_t recno, int& rc) {
    bool ok = false;
    pq::Result result = run("read_row", select("WHERE recno = $1"), pq::Params().int64(recno), ok);
    if (!ok) {
        rc = int(ErrorCode::DriverError);
        return std::nullopt;
    }
    rc = 0;
    if (result.rows() == 0) {
        return std::nullopt;
    }
    return decodeServerRow(result, 0);
}

namespace {

// Every write tells the other stations, delivered when its transaction commits.
constexpr const char* NotifySql = "SELECT pg_notify('vocalert_reminders', '')";

} // namespace

int ServerStore::insertRow(const ReminderRecord& record, std::int64_t& recno) {
    bool ok = false;
    pq::Result result = run("insert_row",
                            "INSERT INTO reminder (wordid, word, word_key, wavefile, repeat, "
                            "repeatnum, mirroredrepeatnum, date, mirroreddate, time, "
                            "mirroredtime, deletereminder) VALUES ($1, $2, $3, $4, $5, $6, $7, "
                            "$8, $9, $10, $11, $12) RETURNING recno",
                            recordParams(record), ok, true);
    if (!ok) {
        return runtime::currentError().code;
    }
    recno = result.int64(0, 0).value_or(0);
    pq::Result notified = run("notify", NotifySql, {}, ok);
    wrote();
    runtime::clearError();
    return 0;
}

int ServerStore::updateRow(std::int64_t recno, const ReminderRecord& record,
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
        const int count = f == 1 ? 2 : 1;
        for (int c = column; c < column + count; ++c) {
            sql += ", " + QByteArray(WrittenColumns[c]) + " = $" + QByteArray::number(index++);
            addColumn(params, c, record);
        }
    }
    if (!any) {
        return 0;
    }
    sql += " WHERE recno = $" + QByteArray::number(index);
    params.int64(recno);
    bool ok = false;
    pq::Result result = run({}, sql, params, ok, true);
    if (!ok) {
        return runtime::currentError().code;
    }
    // A reminder that names another recording now lets go of the one it named.
    if (std::memcmp(record.waveFile, stored.waveFile, sizeof record.waveFile) != 0 &&
        !dropUnnamedRecording(QByteArray(stored.waveFile, sizeof stored.waveFile))) {
        return runtime::currentError().code;
    }
    pq::Result notified = run("notify", NotifySql, {}, ok);
    wrote();
    runtime::clearError();
    return 0;
}

int ServerStore::deleteRow(std::int64_t recno, bool& found) {
    found = false;
    bool ok = false;
    // A reminder's recurrence rule goes with it, in the same write.
    pq::Result rule = run("delete_rule",
                          "DELETE FROM reminder_recurrence WHERE wordid = "
                          "(SELECT wordid FROM reminder WHERE recno = $1)",
                          pq::Params().int64(recno), ok, true);
    if (!ok) {
        return runtime::currentError().code;
    }
    pq::Result result =
        run("delete_row", "DELETE FROM reminder WHERE recno = $1 RETURNING wavefile",
            pq::Params().int64(recno), ok, true);
    if (!ok) {
        return runtime::currentError().code;
    }
    found = result.rows() > 0;
    if (found) {
        // Its recording goes with it, in the same transaction, unless something else still
        // names it: a delete by the scan after the last play leaves none behind on the
        // server, where nothing else would ever drop it.
        if (!dropUnnamedRecording(result.bytes(0, 0))) {
            return runtime::currentError().code;
        }
        pq::Result notified = run("notify", NotifySql, {}, ok);
        wrote();
    }
    runtime::clearError();
    return 0;
}

bool ServerStore::holdsDuplicate(store::ReminderKey key, const ReminderRecord& buffer,
                                 std::int64_t recno) {
    bool ok = false;
    pq::Result result;
    switch (key) {
    case store::ReminderKey::Key1:
        result = run("duplicate_key1",
                     "SELECT 1 FROM reminder WHERE wordid = $1 AND recno <> $2 LIMIT 1",
                     pq::Params().int64(buffer.wordId).int64(recno), ok);
        break;
    case store::ReminderKey::Key2:
        result = run("duplicate_key2",
                     "SELECT 1 FROM reminder WHERE word_key = $1 AND recno <> $2 LIMIT 1",
                     pq::Params().bytes(store::schema::wordKeyFor(buffer)).int64(recno), ok);
        break;
    case store::ReminderKey::DateKey:
        result = run("duplicate_datekey",
                     "SELECT 1 FROM reminder WHERE date = $1 AND time = $2 AND recno <> $3 "
                     "LIMIT 1",
                     pq::Params().int32(buffer.date).int32(buffer.time).int64(recno), ok);
        break;
    }
    if (!ok) {
        return false;
    }
    runtime::clearError();
    return result.rows() > 0;
}

} // namespace vocalert::stations
