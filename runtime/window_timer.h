#pragma once
// Internal to the runtime: the timer a window's description asks for (TimerDescription),
// ticking for as long as the window lives. An interval timer only paces work, so a plain
// interval timer does; a timer with the clock's minutes is a MinuteTimer (minute_timer.h),
// which follows the wall clock where an interval timer would drift and skip a minute.

#include "runtime/window_description.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;

namespace vocalert::core {
class MinuteTimer;
}

namespace vocalert::runtime {

class WindowTimer : public QObject {
public:
    // `tick` gets the minute that began for a ClockMinute timer, an invalid moment for an
    // interval timer. A description without a timer gives one that never ticks.
    using Tick = std::function<void(const QDateTime& minute)>;
    WindowTimer(const TimerDescription& description, Tick tick, QObject* parent);

    void stop();

private:
    QPointer<QTimer> interval_;
    QPointer<core::MinuteTimer> minutes_;
};

} // namespace vocalert::runtime
