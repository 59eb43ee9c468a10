#pragma once
// The program's clock: today's date and the time of day, in local time. Everything that
// asks "what day is it, what time is it" goes through here, so a test can set the clock
// to any moment and move it on instead of waiting for the real one.
//
// Used from the GUI thread only, like the rest of the runtime.

#include <QDateTime>
#include <QtGlobal>

#include <functional>

namespace vocalert::runtime {

// The current moment in local time: the system clock, or the test clock when one is set.
QDateTime clockNow();
// Today's day number (see date_time.h).
qint32 today();
// The current time of day as a time value (see date_time.h).
qint32 timeOfDay();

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

// The start of the minute `moment` lies in (seconds and milliseconds 0, local time).
QDateTime minuteOf(const QDateTime& moment);

// For as long as it lives, calls `onSet` each time the clock is set or moved by hand
// (setTestClock, advanceTestClock, resetClock), so that what follows the clock, such as a
// minute timer, looks at it again at once instead of sleeping through the jump.
class ClockWatch {
public:
    explicit ClockWatch(std::function<void()> onSet);
    ~ClockWatch();
    ClockWatch(const ClockWatch&) = delete;
    ClockWatch& operator=(const ClockWatch&) = delete;

private:
    std::function<void()> onSet_;
    friend void notifyClockWatches();
};

} // namespace vocalert::runtime
