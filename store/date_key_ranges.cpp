#include "store/date_key_ranges.h"

#include "core/error_state.h"
#include "store/current_store.h"
#include "store/key_cursor.h"

#include <algorithm>

namespace vocalert::store {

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

std::vector<Position> findPlayableInDateKey(const std::vector<DateTimeRanges>& series) {
    ReminderStore& store = currentStore();
    if (!store.requireOpen()) {
        return {};
    }
    SqliteStatement* s = store.statement(SeriesSql);
    if (s == nullptr) {
        return {};
    }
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
            store.sqliteFailed(rc);
            return {};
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
