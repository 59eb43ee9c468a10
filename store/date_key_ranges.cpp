/*
 * Turns the record numbers that a store finds for a series of date and time ranges into sorted
 * positions without repeats. A failed search is passed on as its status.
 */
#include "store/date_key_ranges.h"

#include "store/order_values.h"
#include "store/reminder_backend.h"

#include <algorithm>

namespace vocalert::store {

Result<std::vector<Position>> findPlayableInDateKey(ReminderBackend& store,
                                                    const std::vector<DateTimeRanges>& series) {
    Result<std::vector<std::int64_t>> found = store.findInDateKey(series);
    if (!found.ok()) {
        return found.status();
    }
    std::vector<std::int64_t>& recnos = found.value();
    // Sorting comes first because std::unique drops only neighbouring repeats: 7, 3, 7 becomes 3,
    // 7, 7 and then 3, 7.
    std::sort(recnos.begin(), recnos.end());
    recnos.erase(std::unique(recnos.begin(), recnos.end()), recnos.end());
    std::vector<Position> positions;
    positions.reserve(recnos.size());
    for (const std::int64_t recno : recnos) {
        OrderValues values;
        values.recno = recno;
        positions.push_back(encodePosition(Order::Record, values));
    }
    return positions;
}

} // namespace vocalert::store
