#pragma once
// The test clock's controls, for tests and the measuring tools only (the program never
// links them): a test sets the program's clock (core/clock.h) to any moment and moves
// it on instead of waiting for the real one.
//
// Used from the GUI thread only, like the clock.

#include "core/clock.h"

#include <QDateTime>
#include <QtGlobal>

namespace vocalert::core {

// Replaces the system clock by a test clock that starts at `start`. A running test clock
// moves on with real elapsed time (measured on a monotonic timer, so changes to the system
// clock do not disturb it); a stopped one stays at `start` until advanced.
void setTestClock(const QDateTime& start, bool running = true);
// Moves the test clock on by `ms` milliseconds (back, when negative). Without a test clock
// it first sets a running one at the system's current moment, so the clock the program
// sees still jumps by `ms`.
void advanceTestClock(qint64 ms);
// Moves the test clock on as the system clock jumps when the machine wakes from sleep or
// the clock is set by hand: nothing is told (no ClockWatch), so what follows the clock
// has to notice by itself. For tests of exactly that.
void jumpTestClockUnannounced(qint64 ms);
// Back to the system clock.
void resetClock();
// Whether a test clock is set.
bool isTestClock();

} // namespace vocalert::core
