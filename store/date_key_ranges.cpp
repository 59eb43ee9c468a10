#include "store/date_key_ranges.h"

#include "runtime/error_state.h"
#include "store/key_cursor.h"
#include "store/reminder_store.h"

#include <algorithm>

namespace vocalert::store {

namespace {

constexpr const char* RangeSql = "SELECT recno FROM reminder INDEXED BY rem_datekey "
                                 "WHERE date = ? AND time BETWEEN ? AND ? AND repeatnum > 0";

// Holds SQLite's shared lock from the first statement to the last, when no transaction is
// open already: one lock for every probe instead of one each, and one consistent view.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db) : db_(db) {
        if (sqlite3_get_autocommit(db_) != 0 &&
            sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {
            begun_ = true;
        }
    }
    ~ReadTransaction() {
        if (begun_) {
            // A read-only transaction: its end writes nothing.
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* db_;
    bool begun_ = false;
};

} // namespace

std::vector<Position> findPlayableInDateKey(const std::vector<DateTimeRange>& ranges) {
    ReminderStore& store = ReminderStore::instance();
    if (!store.requireOpen()) {
        return {};
    }
    SqliteStatement* s = store.statement(RangeSql);
    if (s == nullptr) {
        return {};
    }
    std::vector<std::int64_t> recnos;
    {
        const ReadTransaction read(store.db());
        for (const DateTimeRange& range : ranges) {
            s->bind(1, range.date);
            s->bind(2, range.firstTime);
            s->bind(3, range.lastTime);
            int rc = SQLITE_OK;
            while ((rc = s->step()) == SQLITE_ROW) {
                recnos.push_back(s->integer(0));
            }
            s->reset();
            if (rc != SQLITE_DONE) {
                store.sqliteFailed(rc);
                return {};
            }
        }
    }
    std::sort(recnos.begin(), recnos.end());
    recnos.erase(std::unique(recnos.begin(), recnos.end()), recnos.end());
    std::vector<Position> positions;
    positions.reserve(recnos.size());
    for (const std::int64_t recno : recnos) {
        OrderValues values;
        values.recno = recno;
        positions.push_back(encodePosition(Order::Record, values));
    }
    runtime::clearError();
    return positions;
}

} // namespace vocalert::store
