// Single-record operations of the store, each one statement (a delete two: the
// reminder's recurrence rule goes first).
#include "store/reminder_schema.h"
#include "store/reminder_store.h"
#include "store/sqlite_mark_table.h"

#include <optional>

namespace vocalert::store {

// A recno without a row gives an empty optional, not an error; only a failed step gives a failure
// status.
Result<std::optional<schema::StoredRow>> ReminderStore::readRow(std::int64_t recno) {
    const Result<SqliteStatement*> prepared =
        this->prepared(QByteArray("SELECT ") + schema::Columns + " FROM reminder WHERE recno = ?");
    if (!prepared.ok()) {
        return prepared.status();
    }
    SqliteStatement* s = *prepared;
    s->bind(1, recno);
    const int rc = s->step();
    Result<std::optional<schema::StoredRow>> row = std::optional<schema::StoredRow>();
    if (rc == SQLITE_ROW) {
        row = std::optional<schema::StoredRow>(schema::decodeRow(*s));
    } else if (rc != SQLITE_DONE) {
        row = sqliteFailure(rc);
    }
    // The row has to be decoded before this, because the reset ends access to its column values.
    s->reset();
    return row;
}

namespace {

constexpr const char* InsertSql =
    "INSERT INTO reminder (wordid, word, word_key, wavefile, repeat, repeatnum, "
    "mirroredrepeatnum, date, mirroreddate, time, mirroredtime, deletereminder) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

} // namespace

// The statement leaves recno out, so SQLite assigns it and the new number is returned.
Result<std::int64_t> ReminderStore::insertRow(const ReminderRecord& record) {
    const Result<SqliteStatement*> prepared = this->prepared(InsertSql);
    if (!prepared.ok()) {
        return prepared.status();
    }
    SqliteStatement* s = *prepared;
    int index = 1;
    for (int f = 0; f < schema::FieldCount; ++f) {
        // Each bind returns how many parameters it filled. The word fills two, word and word_key,
        // so wordId takes 1, the word 2 and 3, and the wave file 4. The field table must keep the
        // order of the columns in InsertSql.
        index += schema::field(f).bind(*s, index, record);
    }
    const int rc = s->step();
    Result<std::int64_t> recno = rc == SQLITE_DONE
                                     ? Result<std::int64_t>(sqlite3_last_insert_rowid(db_.get()))
                                     : Result<std::int64_t>(writeFailure(rc));
    s->reset();
    if (recno.ok()) {
        wrote();
    }
    return recno;
}

Status ReminderStore::updateRow(std::int64_t recno, const ReminderRecord& record,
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
    // Equal records leave the SET list empty, which is not valid SQL, so nothing is run and
    // wrote() is not called.
    if (!any) {
        return {};
    }
    // If only date and time differ, the text is now "UPDATE reminder SET date = ?, time = ? WHERE
    // recno = ?".
    sql += " WHERE recno = ?";
    const Result<SqliteStatement*> prepared = this->prepared(sql);
    if (!prepared.ok()) {
        return prepared.status();
    }
    SqliteStatement* s = *prepared;
    int index = 1;
    // This loop must pick the same fields in the same order as the one that built the text, or
    // values would land in the wrong columns. With date and time changed they take 1 and 2, and
    // recno takes 3.
    for (int f = 0; f < schema::FieldCount; ++f) {
        if (schema::field(f).differs(record, stored)) {
            index += schema::field(f).bind(*s, index, record);
        }
    }
    s->bind(index, recno);
    const int rc = s->step();
    Status status = rc == SQLITE_DONE ? Status() : writeFailure(rc);
    s->reset();
    if (status.ok()) {
        wrote();
    }
    return status;
}

Result<bool> ReminderStore::deleteRow(std::int64_t recno) {
    // A reminder's recurrence rule goes with it, in the same write.
    const Result<bool> recurs = markTableFound(*this, schema::RecurrenceTable);
    if (!recurs.ok()) {
        return recurs.status();
    }
    if (*recurs) {
        // The rule has to go before the reminder: its wordid is looked up in the reminder's row,
        // and once that is gone the subquery would match no rule.
        const Result<SqliteStatement*> rule =
            prepared("DELETE FROM reminder_recurrence WHERE wordid = "
                     "(SELECT wordid FROM reminder WHERE recno = ?)");
        if (!rule.ok()) {
            return rule.status();
        }
        (*rule)->bind(1, recno);
        const int rc = (*rule)->step();
        (*rule)->reset();
        if (rc != SQLITE_DONE) {
            return sqliteFailure(rc);
        }
    }
    const Result<SqliteStatement*> prepared =
        this->prepared("DELETE FROM reminder WHERE recno = ?");
    if (!prepared.ok()) {
        return prepared.status();
    }
    SqliteStatement* s = *prepared;
    s->bind(1, recno);
    const int rc = s->step();
    // The count is that of the latest delete, the reminder's and not the rule's. As recno is the
    // primary key it is 0 or 1, and 0 gives false: no such record.
    const Result<bool> found = rc == SQLITE_DONE ? Result<bool>(sqlite3_changes(db_.get()) > 0)
                                                 : Result<bool>(sqliteFailure(rc));
    s->reset();
    if (found.ok() && *found) {
        wrote();
    }
    return found;
}

} // namespace vocalert::store
