#pragma once
// A store's record role: single records read, inserted, updated and deleted by record
// number, and the look for a duplicate key value. Each gives its result or the status of
// its failure (37 not open, 40 a duplicate key, 90 the driver's failure) and leaves the
// runtime's current error alone.

#include "store/reminder_key.h"
#include "store/reminder_record.h"
#include "store/status.h"
#include "store/stored_row.h"

#include <cstdint>
#include <optional>

namespace vocalert::store {

class RecordRole {
public:
    virtual ~RecordRole() = default;

    // The record `recno`; nothing when there is none.
    virtual Result<std::optional<schema::StoredRow>> readRow(std::int64_t recno) = 0;
    // Adds `record`; its record number.
    virtual Result<std::int64_t> insertRow(const ReminderRecord& record) = 0;
    // Writes `record` over record `recno`, which holds `stored`: only what differs.
    virtual Status updateRow(std::int64_t recno, const ReminderRecord& record,
                             const ReminderRecord& stored) = 0;
    // Deletes record `recno`; whether it was there.
    virtual Result<bool> deleteRow(std::int64_t recno) = 0;

    // Whether a record other than `recno` holds the buffer's value of `key` (a blank text
    // included: the caller leaves those out).
    virtual Result<bool> holdsDuplicate(ReminderKey key, const ReminderRecord& buffer,
                                        std::int64_t recno) = 0;

protected:
    RecordRole() = default;
    RecordRole(const RecordRole&) = default;
    RecordRole& operator=(const RecordRole&) = default;
};

} // namespace vocalert::store
