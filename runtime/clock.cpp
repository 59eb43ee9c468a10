#include "runtime/clock.h"

#include "runtime/date_time.h"

#include <QElapsedTimer>

#include <optional>

namespace vocalert::runtime {

namespace {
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
    const qint64 elapsed = clock->running ? clock->running->elapsed() : 0;
    return clock->start.addMSecs(clock->advancedMs + elapsed).toLocalTime();
}

qint32 today() {
    return dayNumber(clockNow().date());
}

qint32 timeOfDay() {
    return timeValue(clockNow().time());
}

void setTestClock(const QDateTime& start, bool running) {
    TestClock clock{start, 0, std::nullopt};
    if (running) {
        clock.running.emplace();
        clock.running->start();
    }
    testClock() = std::move(clock);
}

void advanceTestClock(qint64 ms) {
    if (!testClock()) {
        setTestClock(QDateTime::currentDateTime(), true);
    }
    testClock()->advancedMs += ms;
}

void resetClock() {
    testClock().reset();
}

bool isTestClock() {
    return testClock().has_value();
}

} // namespace vocalert::runtime
