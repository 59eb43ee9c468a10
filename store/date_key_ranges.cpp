#include "store/date_key_ranges.h"

#include "core/error_state.h"
#include "store/order_values.h"
#include "store/reminder_backend.h"

#include <algorithm>

namespace vocalert::store {

std::vector<Position> findPlayableInDateKey(ReminderBackend& store,
                                            const std::vector<DateTimeRanges>& series) {
    if (!store.requireOpen()) {
        return {};
    }
    std::optional<std::vector<std::int64_t>> found = store.findInDateKey(series);
    if (!found) {
        return {};
    }
    std::vector<std::int64_t>& recnos = *found;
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
