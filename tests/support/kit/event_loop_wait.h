#pragma once
// Waits for a condition while the Qt event loop runs, so that the timers, sockets and
// coroutines being waited for can make progress meanwhile.
//
// Waits are for a condition, with deadlines generous enough for a busy two-core machine;
// nothing asserts how quickly something happened.

#include "store/status.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>
#include <optional>
#include <utility>

namespace vocalert::testing {

// How long a wait for something that should happen at once lasts before it is called a
// hang.
inline constexpr int HangMs = 30000;

// Spins the event loop until `done()` is true or `timeoutMs` passes; returns done(). Each
// pass handles what is pending for at most a millisecond, so that done() is looked at soon
// after it comes true (the timing program stops its clocks on it).
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = HangMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Spins the event loop for `ms` milliseconds: only to show that nothing happens within a
// stretch of time, or to let a stretch of time pass on purpose, never to wait for
// something to be ready.
inline void spinFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Runs a task to its end, spinning the event loop while it waits (a write that meets a
// lock waits on a timer). No deadline: for the test station and the timing program, whose
// own callers give up on them. A test uses runTask (tests/support/run_task.h).
inline void finish(QCoro::Task<> task) {
    while (!task.isReady()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

template <class T> T finishWith(QCoro::Task<T> task) {
    std::optional<T> out;
    bool done = false;
    auto waiter = [](QCoro::Task<T> t, std::optional<T>& result, bool& flag) -> QCoro::Task<> {
        result = co_await t;
        flag = true;
    }(std::move(task), out, done);
    // NOLINTNEXTLINE(bugprone-infinite-loop): the coroutine sets done through its reference
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return std::move(*out);
}

// A store operation run to its end, its status made the current error (which the station
// and the figures read).
inline void finish(QCoro::Task<store::Status> task) {
    store::fillCurrentError(finishWith(std::move(task)));
}

} // namespace vocalert::testing
