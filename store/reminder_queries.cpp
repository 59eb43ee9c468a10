// The reads of the SQLite store that look for records by their keys' values.
#include "core/error_state.h"
#include "store/reminder_store.h"
#include "store/sqlite_row_run.h"

#include <algorithm>

namespace vocalert::store {

Result<bool> ReminderStore::holdsDuplicate(ReminderKey key, const ReminderRecord& buffer,
                                           std::int64_t recno) {
    QByteArray sql;
    switch (key) {
    case ReminderKey::Key1:
        sql = "SELECT 1 FROM reminder WHERE wordid = ? AND recno <> ? LIMIT 1";
        break;
    case ReminderKey::Key2:
        sql = "SELECT 1 FROM reminder WHERE word_key = ? AND recno <> ? LIMIT 1";
        break;
    case ReminderKey::DateKey:
        sql = "SELECT 1 FROM reminder WHERE date = ? AND time = ? AND recno <> ? LIMIT 1";
        break;
    }
    const Result<SqliteStatement*> prepared = this->prepared(sql);
    if (!prepared.ok()) {
        return prepared.status();
    }
    SqliteStatement* s = *prepared;
    switch (key) {
    case ReminderKey::Key1:
        s->bind(1, buffer.wordId);
        break;
    case ReminderKey::Key2:
        s->bindBlob(1, schema::wordKeyFor(buffer));
        break;
    case ReminderKey::DateKey:
        s->bind(1, buffer.date);
        s->bind(2, buffer.time);
        break;
    }
    s->bind(sqlite3_bind_parameter_count(s->get()), recno);
    const int rc = s->step();
    const Result<bool> found = rc == SQLITE_ROW || rc == SQLITE_DONE
                                   ? Result<bool>(rc == SQLITE_ROW)
                                   : Result<bool>(sqliteFailure(rc));
    s->reset();
    return found;
}

namespace {

// One statement for a whole series: the ranges are counted out inside SQLite, and the
// index is searched once for each, without a statement run of its own (cursors opened
// and closed, locks taken) per range.
constexpr const char* SeriesSql =
    "WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n + 1 < ?6) "
    "SELECT r.recno FROM k CROSS JOIN reminder AS r INDEXED BY rem_datekey "
    "WHERE r.date = ?1 + k.n * ?2 AND r.time BETWEEN ?3 + k.n * ?5 AND ?4 + k.n * ?5 "
    "AND r.repeatnum > 0";

} // namespace

Result<std::vector<std::int64_t>>
ReminderStore::findInDateKey(const std::vector<DateTimeRanges>& series) {
    if (Status open = requireOpen(); !open.ok()) {
        return open;
    }
    const Result<SqliteStatement*> prepared = this->prepared(SeriesSql);
    if (!prepared.ok()) {
        return prepared.status();
    }
    SqliteStatement* s = *prepared;
    std::vector<std::int64_t> recnos;
    for (const DateTimeRanges& ranges : series) {
        if (ranges.count < 1) {
            continue;
        }
        s->bind(1, ranges.date);
        s->bind(2, ranges.dateStep);
        s->bind(3, ranges.firstTime);
        s->bind(4, ranges.lastTime);
        s->bind(5, ranges.timeStep);
        s->bind(6, ranges.count);
        int rc = SQLITE_OK;
        while ((rc = s->step()) == SQLITE_ROW) {
            recnos.push_back(s->integer(0));
        }
        s->reset();
        if (rc != SQLITE_DONE) {
            return sqliteFailure(rc);
        }
    }
    return recnos;
}

std::optional<ChangeMark> ReminderStore::changeMark() const {
    if (!isOpen()) {
        return std::nullopt;
    }
    // A statement of its own, not the store's cache: the look must leave the current
    // error and every cached statement alone. Finalized at once, so no read stays open.
    // "PRAGMA data_version" changes when another connection commits; the connection's
    // own commits are counted by the commit hook.
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_.get(), "PRAGMA data_version", -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return std::nullopt;
    }
    std::optional<ChangeMark> mark;
    if (sqlite3_step(s) == SQLITE_ROW) {
        mark = ChangeMark{sqlite3_column_int64(s, 0), commits()};
    }
    sqlite3_finalize(s);
    return mark;
}

Result<QDateTime> ReminderStore::keepRecording(const QString&, const QByteArray&) {
    return QDateTime(); // the file's folder is shared: the recording is there already
}

Result<std::optional<ReminderBackend::KeptRecording>>
ReminderStore::recordingAfter(const QString&, const QDateTime&) {
    return std::optional<KeptRecording>();
}

QString ReminderStore::location() const {
    const char* name = db_ ? sqlite3_db_filename(db_.get(), "main") : nullptr;
    return name != nullptr ? QString::fromUtf8(name) : QString();
}

Result<std::unique_ptr<RowRun>> ReminderStore::startRun(Order order, Direction direction,
                                                        const Bound& bound) {
    if (Status open = requireOpen(); !open.ok()) {
        return open;
    }
    return SqliteRowRun::start(*this, order, direction, bound);
}

} // namespace vocalert::store
