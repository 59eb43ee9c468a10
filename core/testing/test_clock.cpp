/*
 * Holds at most one test clock and makes testClockNow the program's clock source when one is set.
 * Each reading is computed afresh from the start, a signed offset and, for a running clock, the
 * real time elapsed.
 */
#include "core/testing/test_clock.h"

#include "core/clock_source.h"

#include <QElapsedTimer>

#include <optional>

namespace vocalert::core {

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

QDateTime testClockNow() {
    const auto& clock = testClock();
    if (!clock) {
        return QDateTime::currentDateTime();
    }
    const qint64 elapsed = clock->running ? clock->running->elapsed() : 0;
    // A start of 10:00:00, advanced by 60000 ms and running for 5 s, reads 10:01:05; a stopped
    // clock would read 10:01:00.
    return clock->start.addMSecs(clock->advancedMs + elapsed).toLocalTime();
}

void install(TestClock clock) {
    testClock() = std::move(clock);
    setClockSource(testClockNow);
}

TestClock runningFrom(const QDateTime& start) {
    TestClock clock{start, 0, std::nullopt};
    clock.running.emplace();
    clock.running->start();
    return clock;
}

} // namespace

void setTestClock(const QDateTime& start, bool running) {
    install(running ? runningFrom(start) : TestClock{start, 0, std::nullopt});
    // Comes after install(), so a watch that reads the clock gets the new time.
    notifyClockWatches();
}

void advanceTestClock(qint64 ms) {
    if (!testClock()) {
        install(runningFrom(QDateTime::currentDateTime()));
    }
    testClock()->advancedMs += ms;
    notifyClockWatches();
}

void jumpTestClockUnannounced(qint64 ms) {
    // Without a test clock this does nothing, whereas advanceTestClock() would set one.
    if (testClock()) {
        testClock()->advancedMs += ms;
    }
}

void resetClock() {
    testClock().reset();
    setClockSource({});
    notifyClockWatches();
}

bool isTestClock() {
    return testClock().has_value();
}

} // namespace vocalert::core
