/*
 * Makes at most one timer from a description, hands it the tick callback, and silences it on
 * stop().
 */
#include "runtime/window_timer.h"

#include "core/minute_timer.h"

#include <QTimer>

namespace vocalert::runtime {

WindowTimer::WindowTimer(const TimerDescription& description, Tick tick, QObject* parent)
    : QObject(parent) {
    switch (description.kind) {
    case TimerKind::None:
        break;
    case TimerKind::ClockMinute:
        minutes_ = new core::MinuteTimer(std::move(tick), this);
        break;
    case TimerKind::Interval:
        // Zero or less makes no timer: a zero QTimer interval would fire on every pass of the
        // event loop.
        if (description.hundredths <= 0) {
            break;
        }
        interval_ = new QTimer(this);
        interval_->setTimerType(Qt::PreciseTimer); // never early: a splash's five seconds are five
        // Hundredths of a second to milliseconds: 500 gives 5000.
        interval_->setInterval(description.hundredths * 10);
        connect(interval_, &QTimer::timeout, this, [tick = std::move(tick)] { tick(QDateTime()); });
        interval_->start();
        break;
    }
}

void WindowTimer::stop() {
    // Both pointers stay null when the description gave no timer, so stopping then does nothing.
    if (interval_) {
        interval_->stop();
    }
    if (minutes_) {
        minutes_->stop();
    }
}

} // namespace vocalert::runtime
