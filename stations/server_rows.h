#pragma once
// A row of the reminder table as the server sends it (the columns of ServerColumns, in
// binary form), and the parameters that write a record's fields.

#include "pq/params.h"
#include "pq/result.h"
#include "store/reminder_record.h"
#include "store/stored_row.h"

namespace vocalert::stations {

// Reads row `row` of `result`, its columns starting at `column`.
store::schema::StoredRow decodeServerRow(const pq::Result& result, int row, int column = 0);

// The record's fields as the parameters of an INSERT, in column order from wordid to
// deletereminder (word_key after word).
pq::Params recordParams(const store::ReminderRecord& record);

} // namespace vocalert::stations
