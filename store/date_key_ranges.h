#pragma once
// Finding records through REM:DATEKEY instead of reading every record: each range names a
// REM:DATE and a span of REM:TIME, and the index on (REM:DATE, REM:TIME) leads straight to
// the records inside it. The minute scan finds the reminders due in a minute this way, so
// that a minute with nothing due costs a few hundred index probes, however large the
// file.

#include "store/reminder_file.h"

#include <cstdint>
#include <vector>

namespace vocalert::store {

struct DateTimeRange {
    std::int32_t date = 0;      // REM:DATE equal to this
    std::int64_t firstTime = 0; // REM:TIME from this ...
    std::int64_t lastTime = 0;  // ... to this, both included
};

// The records that lie in any of `ranges` and still have plays to come (REM:REPEATNUM
// above 0), each once, in record order, as positions in record order (for
// ReminderFile::reget). All ranges are read in one read of the file, so no other station
// commits in between. Sets the runtime error: 0, 37 (file not open) or 90 (SQLite failed).
std::vector<Position> findPlayableInDateKey(const std::vector<DateTimeRange>& ranges);

} // namespace vocalert::store
