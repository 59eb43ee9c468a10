/*
 * Answers every question about the current time from one optional test clock, falling back to the
 * system clock when none is set. Setting, advancing and resetting change that shared state first
 * and then notify the registered watches, so a callback already sees the new time. The unannounced
 * jump changes the state alone.
 */
#include "runtime/clock.h"

#include "runtime/date_time.h"

#include <QElapsedTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace vocalert::runtime {

namespace {
std::vector<ClockWatch*>& watches() {
    static std::vector<ClockWatch*> all;
    return all;
}

struct TestClock {
    QDateTime start;
    qint64 advancedMs = 0;
    std::optional<QElapsedTimer> running; // set when the clock moves on by itself
};

std::optional<TestClock>& testClock() {
    static std::optional<TestClock> clock;
    return clock;
}
} // namespace

QDateTime clockNow() {
    const auto& clock = testClock();
    if (!clock) {
        return QDateTime::currentDateTime();
    }
    // A stopped clock adds no elapsed time. With a start of 09:00:00, 60000 ms advanced and 5000
    // ms elapsed, the result is 09:01:05.
    const qint64 elapsed = clock->running ? clock->running->elapsed() : 0;
    return clock->start.addMSecs(clock->advancedMs + elapsed).toLocalTime();
}

qint32 today() {
    return dayNumber(clockNow().date());
}

qint32 timeOfDay() {
    return timeValue(clockNow().time());
}

void notifyClockWatches() {
    // A watch may end another (or itself) while it is told: tell those still there.
    const std::vector<ClockWatch*> now = watches();
    for (ClockWatch* watch : now) {
        // The copy may hold a pointer to a watch destroyed by an earlier callback, so the pointer
        // is looked up in the live list before it is dereferenced. A watch registered during the
        // round is not in the copy and is not told.
        if (std::find(watches().begin(), watches().end(), watch) != watches().end() &&
            watch->onSet_) {
            watch->onSet_();
        }
    }
}

void setTestClock(const QDateTime& start, bool running) {
    TestClock clock{start, 0, std::nullopt};
    if (running) {
        clock.running.emplace();
        clock.running->start();
    }
    testClock() = std::move(clock);
    notifyClockWatches();
}

void advanceTestClock(qint64 ms) {
    if (!testClock()) {
        TestClock clock{QDateTime::currentDateTime(), 0, std::nullopt};
        clock.running.emplace();
        clock.running->start();
        testClock() = std::move(clock);
    }
    testClock()->advancedMs += ms;
    notifyClockWatches();
}

void jumpTestClockUnannounced(qint64 ms) {
    if (testClock()) {
        testClock()->advancedMs += ms;
    }
}

void resetClock() {
    testClock().reset();
    notifyClockWatches();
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
    // Unregistering here is what lets notifyClockWatches recognise a watch that has ended.
    std::erase(watches(), this);
}

bool isTestClock() {
    return testClock().has_value();
}

} // namespace vocalert::runtime
