#pragma once
// The program's clock: today's date and the time of day, in local time. Everything that
// asks "what day is it, what time is it" goes through here, so a test can set the clock
// to any moment and move it on instead of waiting for the real one (the test clock's
// controls are the tests' own: core/testing/test_clock.h).
//
// Used from the GUI thread only, like the rest of the runtime.

#include <QDateTime>
#include <QtGlobal>

#include <functional>

namespace vocalert::core {

// The current moment in local time: the system clock, or the clock a test set.
QDateTime clockNow();
// Today's day number (see date_time.h).
qint32 today();
// The current time of day as a time value (see date_time.h).
qint32 timeOfDay();

// The start of the minute `moment` lies in (seconds and milliseconds 0, local time).
QDateTime minuteOf(const QDateTime& moment);

// For as long as it lives, calls `onSet` each time the clock is set or moved by hand (a
// test setting or moving its clock), so that what follows the clock, such as a minute
// timer, looks at it again at once instead of sleeping through the jump.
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

} // namespace vocalert::core
