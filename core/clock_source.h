#pragma once
// The seam through which a test replaces the program's clock (core/testing/test_clock.h
// is its one user): a source of the current moment that clockNow() asks instead of the
// system clock while one is set. The program itself never sets one.

#include <QDateTime>

#include <functional>

namespace vocalert::core {

// The current moment in local time, as a replacement clock tells it.
using ClockSource = std::function<QDateTime()>;

// clockNow() asks `replacement` from now on; an empty one gives back the system clock.
// Nothing is told: what follows the clock learns of the change from notifyClockWatches().
void setClockSource(ClockSource replacement);

// Tells every ClockWatch that the clock was set or moved by hand.
void notifyClockWatches();

} // namespace vocalert::core
