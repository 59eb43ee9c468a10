#pragma once
// A store's ordered-read role: runs of records in one order from a bound (store/row_run.h),
// the look-up through REM:DATEKEY, and the ending of running reads. A read left open would
// hold the store's shared lock across events, so the store ends every held read when asked
// and before it writes; the read epoch rises whenever running reads were ended. Results
// carry their failures; the runtime's current error is left alone.

#include "store/date_time_ranges.h"
#include "store/row_run.h"
#include "store/status.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vocalert::store {

// What holds a running read of a store (a key cursor, store/key_cursor.h), for the store to
// end it.
class ReadHolder {
public:
    virtual ~ReadHolder() = default;
    // Ends the running read (the holder keeps its place).
    virtual void release() = 0;
    // The same, as the connection closes: prepared statements are dropped too.
    virtual void dropStatements() = 0;

protected:
    ReadHolder() = default;
    ReadHolder(const ReadHolder&) = default;
    ReadHolder& operator=(const ReadHolder&) = default;
};

class OrderedReadRole {
public:
    virtual ~OrderedReadRole() = default;

    // Ordered reading from a bound; a null run when it can find no record. Fails with 37 or
    // 90.
    virtual Result<std::unique_ptr<RowRun>> startRun(Order order, Direction direction,
                                                     const Bound& bound) = 0;
    // The record numbers of the records in any of the ranges that still have plays to come
    // (REM:REPEATNUM above 0), in no order, perhaps more than once. Fails with 37 or 90.
    virtual Result<std::vector<std::int64_t>>
    findInDateKey(const std::vector<DateTimeRanges>& series) = 0;

    virtual std::uint64_t readEpoch() const = 0;
    virtual void releaseReadsLater() = 0;
    virtual void releaseReads() = 0;
    virtual void attach(ReadHolder* holder) = 0;
    virtual void detach(ReadHolder* holder) = 0;

protected:
    OrderedReadRole() = default;
    OrderedReadRole(const OrderedReadRole&) = default;
    OrderedReadRole& operator=(const OrderedReadRole&) = default;
};

} // namespace vocalert::store
