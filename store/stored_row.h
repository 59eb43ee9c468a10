#pragma once
// A record as a store of reminders holds it: its record number, its fields, and the value
// REM:KEY2 orders it by.

#include "store/reminder_record.h"

#include <cstdint>

namespace vocalert::store::schema {

struct StoredRow {
    std::int64_t recno = 0;
    ReminderRecord record;
    bool wordKeyNull = true; // word_key as stored: REM:KEY2's value of the row
    char wordKey[WordWidth];
};

} // namespace vocalert::store::schema
