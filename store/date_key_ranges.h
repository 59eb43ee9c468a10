#pragma once
// Finding records through REM:DATEKEY instead of reading every record: a series of ranges,
// each naming a REM:DATE and a span of REM:TIME, leads through the index on (REM:DATE,
// REM:TIME) straight to the records inside them. The minute scan finds the reminders due
// in a minute this way, so that a minute with nothing due costs a few hundred index
// searches, however large the file.

#include "store/date_time_ranges.h"
#include "store/reminder_key.h"
#include "store/status.h"

#include <cstdint>
#include <vector>

namespace vocalert::store {

class ReminderBackend;

// The records of `store` that lie in any of the ranges and still have plays to come
// (REM:REPEATNUM above 0), each once, in record order, as positions in record order (for
// ReminderFile::reget). Fails with 37 (file not open) or 90 (the store failed).
Result<std::vector<Position>> findPlayableInDateKey(ReminderBackend& store,
                                                    const std::vector<DateTimeRanges>& series);

} // namespace vocalert::store
