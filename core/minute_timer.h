#pragma once
// Internal to the runtime: the timer of a window whose timer is a minute. It ticks just
// after each minute of the program's clock begins and says which minute that is.
//
// Why not a QTimer of 60 s: timers wander, so a free-running one drifts across the minute
// boundaries and sooner or later skips a minute (a reminder of that minute never plays).
// And a timer counts on the monotonic clock, which stands still while the machine sleeps
// and does not follow the wall clock when it is set by hand or by daylight saving: after a
// resume it would fire as late as the machine slept. So the timer is re-armed from the
// clock to the next minute boundary on every tick, a short periodic check looks at the
// clock in between (the first check after a resume or a jump sees the new minute), and
// a test clock that is moved tells the timer at once.

#include "core/clock.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

namespace vocalert::core {

class MinuteTimer : public QObject {
public:
    using Tick = std::function<void(const QDateTime& minute)>;
    MinuteTimer(Tick tick, QObject* parent);

    // How often the clock is looked at between boundaries: a tick comes at most this long
    // after a jump of the wall clock.
    static constexpr int CheckIntervalMs = 1000;
    // A tick comes this long after the boundary, so that the clock surely shows the new
    // minute.
    static constexpr int AfterBoundaryMs = 50;

    void stop();

private:
    void check();
    void armForNextMinute();

    Tick tick_;
    QTimer boundary_;
    QTimer periodic_;
    QDateTime lastMinute_;
    ClockWatch watch_;
};

} // namespace vocalert::core
