#pragma once
// One ordered reading of REMINDER: the records of one order from a bound, forwards or
// backwards, one at a time. A cursor (store/key_cursor.h) starts a run from its place and
// steps it while reads follow each other; the store may end its runs whenever it ends its
// reads (store/ordered_read_role.h), and the cursor then starts again from its place. Each
// store of reminders runs them in its own way.

#include "store/order_values.h"
#include "store/status.h"
#include "store/stored_row.h"

#include <optional>

namespace vocalert::store {

enum class Direction { Forward, Backward };

// Where a run starts: from either end (Open), at or after some values (Inclusive), after
// them (Exclusive), or nowhere (Nothing: the run finds no record).
struct Bound {
    enum class Kind { Open, Inclusive, Exclusive, Nothing };
    Kind kind = Kind::Open;
    OrderValues values;
};

class RowRun {
public:
    virtual ~RowRun() = default;
    // The next record of the run; nothing at its end. Fails with 90 (the store's text as
    // the driver's).
    virtual Result<std::optional<schema::StoredRow>> step() = 0;

protected:
    RowRun() = default;
    RowRun(const RowRun&) = default;
    RowRun& operator=(const RowRun&) = default;
};

} // namespace vocalert::store
