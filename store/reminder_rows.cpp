// Single-record operations of the store, each one statement (a delete two: the
// reminder's recurrence rule goes first).
#include "core/error_state.h"
#include "store/reminder_schema.h"
#include "store/reminder_store.h"
#include "store/sqlite_mark_table.h"

#include <optional>

namespace vocalert::store {

std::optional<schema::StoredRow> ReminderStore::readRow(std::int64_t recno, int& rc) {
    SqliteStatement* s =
        statement(QByteArray("SELECT ") + schema::Columns + " FROM reminder WHERE recno = ?");
    if (s == nullptr) {
        rc = SQLITE_ERROR;
        return std::nullopt;
    }
    s->bind(1, recno);
    rc = s->step();
    std::optional<schema::StoredRow> row;
    if (rc == SQLITE_ROW) {
        row = schema::decodeRow(*s);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        sqliteFailed(rc);
    }
    s->reset();
    return row;
}

namespace {

constexpr const char* InsertSql =
    "INSERT INTO reminder (wordid, word, word_key, wavefile, repeat, repeatnum, "
    "mirroredrepeatnum, date, mirroreddate, time, mirroredtime, deletereminder) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

} // namespace

int ReminderStore::insertRow(const ReminderRecord& record, std::int64_t& recno) {
    SqliteStatement* s = statement(InsertSql);
    if (s == nullptr) {
        return int(runtime::ErrorCode::DriverError);
    }
    int index = 1;
    for (int f = 0; f < schema::FieldCount; ++f) {
        index += schema::field(f).bind(*s, index, record);
    }
    const int rc = s->step();
    int code = 0;
    if (rc == SQLITE_DONE) {
        recno = sqlite3_last_insert_rowid(db_.get());
        wrote();
    } else {
        code = writeFailed(rc);
    }
    s->reset();
    return code;
}

int ReminderStore::updateRow(std::int64_t recno, const ReminderRecord& record,
                             const ReminderRecord& stored) {
    // Only the columns that changed: rewriting an indexed column costs its index an
    // update even when the value is the same.
    QByteArray sql = "UPDATE reminder SET ";
    bool any = false;
    for (int f = 0; f < schema::FieldCount; ++f) {
        if (schema::field(f).differs(record, stored)) {
            sql += any ? ", " : "";
            sql += schema::field(f).assignment;
            any = true;
        }
    }
    if (!any) {
        return 0;
    }
    sql += " WHERE recno = ?";
    SqliteStatement* s = statement(sql);
    if (s == nullptr) {
        return int(runtime::ErrorCode::DriverError);
    }
    int index = 1;
    for (int f = 0; f < schema::FieldCount; ++f) {
        if (schema::field(f).differs(record, stored)) {
            index += schema::field(f).bind(*s, index, record);
        }
    }
    s->bind(index, recno);
    const int rc = s->step();
    int code = 0;
    if (rc == SQLITE_DONE) {
        wrote();
    } else {
        code = writeFailed(rc);
    }
    s->reset();
    return code;
}

int ReminderStore::deleteRow(std::int64_t recno, bool& found) {
    found = false;
    // A reminder's recurrence rule goes with it, in the same write.
    const std::optional<bool> recurs = markTableExists(*this, schema::RecurrenceTable);
    if (!recurs) {
        return runtime::currentError().code;
    }
    if (*recurs) {
        SqliteStatement* rule = statement("DELETE FROM reminder_recurrence WHERE wordid = "
                                          "(SELECT wordid FROM reminder WHERE recno = ?)");
        if (rule == nullptr) {
            return int(runtime::ErrorCode::DriverError);
        }
        rule->bind(1, recno);
        const int rc = rule->step();
        rule->reset();
        if (rc != SQLITE_DONE) {
            return sqliteFailed(rc);
        }
    }
    SqliteStatement* s = statement("DELETE FROM reminder WHERE recno = ?");
    if (s == nullptr) {
        return int(runtime::ErrorCode::DriverError);
    }
    s->bind(1, recno);
    const int rc = s->step();
    int code = 0;
    found = false;
    if (rc == SQLITE_DONE) {
        found = sqlite3_changes(db_.get()) > 0;
        if (found) {
            wrote();
        }
    } else {
        code = sqliteFailed(rc);
    }
    s->reset();
    return code;
}

} // namespace vocalert::store
