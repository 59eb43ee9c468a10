#pragma once
// A series of ranges in REM:DATEKEY's order, each naming a REM:DATE and a span of REM:TIME:
// how the minute scan asks a store for the reminders due in a minute (store/date_key_ranges.h).

#include <cstdint>

namespace vocalert::store {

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

} // namespace vocalert::store
