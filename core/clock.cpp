#include "core/clock.h"

#include "core/clock_source.h"
#include "core/date_time.h"

#include <algorithm>
#include <vector>

namespace vocalert::core {

namespace {
std::vector<ClockWatch*>& watches() {
    static std::vector<ClockWatch*> all;
    return all;
}

ClockSource& source() {
    static ClockSource replacement;
    return replacement;
}
} // namespace

QDateTime clockNow() {
    if (!source()) {
        return QDateTime::currentDateTime();
    }
    return source()();
}

qint32 today() {
    return dayNumber(clockNow().date());
}

qint32 timeOfDay() {
    return timeValue(clockNow().time());
}

void setClockSource(ClockSource replacement) {
    source() = std::move(replacement);
}

void notifyClockWatches() {
    // A watch may end another (or itself) while it is told: tell those still there.
    const std::vector<ClockWatch*> now = watches();
    for (ClockWatch* watch : now) {
        if (std::find(watches().begin(), watches().end(), watch) != watches().end() &&
            watch->onSet_) {
            watch->onSet_();
        }
    }
}

QDateTime minuteOf(const QDateTime& moment) {
    const QTime time = moment.time();
    // Counted back from the moment itself, so that the hour repeated when daylight saving
    // ends keeps its own offset.
    return moment.addMSecs(-(time.second() * 1000 + time.msec()));
}

ClockWatch::ClockWatch(std::function<void()> onSet) : onSet_(std::move(onSet)) {
    watches().push_back(this);
}

ClockWatch::~ClockWatch() {
    std::erase(watches(), this);
}

} // namespace vocalert::core
