#include "core/minute_timer.h"

namespace vocalert::core {

MinuteTimer::MinuteTimer(Tick tick, QObject* parent)
    : QObject(parent), tick_(std::move(tick)), lastMinute_(minuteOf(clockNow())),
      watch_([this] { check(); }) {
    boundary_.setSingleShot(true);
    // A coarse timer may be 5 % off: three seconds on a minute.
    boundary_.setTimerType(Qt::PreciseTimer);
    connect(&boundary_, &QTimer::timeout, this, &MinuteTimer::check);
    periodic_.setInterval(CheckIntervalMs);
    connect(&periodic_, &QTimer::timeout, this, &MinuteTimer::check);
    periodic_.start();
    armForNextMinute();
}

void MinuteTimer::stop() {
    boundary_.stop();
    periodic_.stop();
    tick_ = {};
}

void MinuteTimer::check() {
    if (!tick_) {
        return;
    }
    // A tick that came early (before the boundary) finds the old minute and only re-arms;
    // one that came late, or the first check after a jump, gives the minute it is now.
    const QDateTime minute = minuteOf(clockNow());
    if (minute != lastMinute_) {
        lastMinute_ = minute;
        tick_(minute);
    }
    armForNextMinute();
}

void MinuteTimer::armForNextMinute() {
    const QTime now = clockNow().time();
    const int intoMinute = now.second() * 1000 + now.msec();
    boundary_.start(60000 - intoMinute + AfterBoundaryMs);
}

} // namespace vocalert::core
