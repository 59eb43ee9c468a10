#pragma once
// Finding records through REM:DATEKEY instead of reading every record: a series of ranges,
// each naming a REM:DATE and a span of REM:TIME, leads through the index on (REM:DATE,
// REM:TIME) straight to the records inside them. The minute scan finds the reminders due
// in a minute this way, so that a minute with nothing due costs a few hundred index
// searches, however large the file.

#include "store/reminder_file.h"

#include <cstdint>
#include <vector>

namespace vocalert::store {

class ReminderBackend;

// The ranges k = 0 .. count - 1: REM:DATE equal to date + k * dateStep, and REM:TIME from
// firstTime + k * timeStep to lastTime + k * timeStep, both included.
struct DateTimeRanges {
    std::int64_t date = 0;
    std::int64_t dateStep = 0;
    std::int64_t firstTime = 0;
    std::int64_t lastTime = 0;
    std::int64_t timeStep = 0;
    std::int64_t count = 1;
};

// The records of `store` that lie in any of the ranges and still have plays to come (REM:REPEATNUM
// above 0), each once, in record order, as positions in record order (for
// ReminderFile::reget). Sets the runtime error: 0, 37 (file not open) or 90 (SQLite failed).
std::vector<Position> findPlayableInDateKey(ReminderBackend& store,
                                            const std::vector<DateTimeRanges>& series);

} // namespace vocalert::store
