#pragma once
// Waits for a condition while the Qt event loop runs, so that the timers, sockets and
// coroutines being waited for can make progress meanwhile. The waits block in the event
// loop until something happens (never a busy loop): on a two-core machine a test that spun
// while it waited would take the processor from what it waits for.
//
// Waits are for a condition, with deadlines generous enough for a busy two-core machine;
// nothing asserts how quickly something happened.

#include "store/status.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace vocalert::testing {

// How long a wait for something that should happen at once lasts before it is called a
// hang.
inline constexpr int HangMs = 30000;

// How often a blocked wait wakes by itself to look at its condition again: for a condition
// that comes true without an event of this thread's (another thread's flag, a file another
// process writes). One that an event makes true is looked at right after that event.
inline constexpr int WaitTickMs = 10;

// The longest a pass goes on handling events that keep coming before done() is looked at.
inline constexpr int DrainMs = 1;

// Runs the event loop until `done()` is true or `deadline` passes; returns done(). The
// thread sleeps while no event is pending (a waiting test takes no processor): each pass
// blocks until something happens, then handles all that is pending, and done() is looked
// at after every pass, so that it is seen soon after it comes true (the timing program
// stops its clocks on it).
inline bool spinUntil(const std::function<bool()>& done, QDeadlineTimer deadline) {
    QTimer tick; // wakes the blocked loop, so that done() and the deadline are looked at
    tick.start(WaitTickMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // Sleeps until something happens and handles it...
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // ...then what that posted, as a pass of the event loop would (an answered box's
        // deleteLater goes before the test opens the next box). The overload with a time
        // limit never sleeps (it drops WaitForMoreEvents): it returns once nothing is
        // pending.
        QCoreApplication::processEvents(QEventLoop::AllEvents, DrainMs);
    }
    return true;
}

inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = HangMs) {
    return spinUntil(done, QDeadlineTimer(timeoutMs));
}

// Runs the event loop for `ms` milliseconds: only to show that nothing happens within a
// stretch of time, or to let a stretch of time pass on purpose, never to wait for
// something to be ready.
inline void spinFor(int ms) {
    spinUntil([] { return false; }, QDeadlineTimer(ms, Qt::PreciseTimer));
}

// Runs a task to its end, running the event loop while it waits (a write that meets a
// lock waits on a timer). No deadline: for the test station and the timing program, whose
// own callers give up on them. A test uses runTask (tests/support/run_task.h).
inline void finish(QCoro::Task<> task) {
    spinUntil([&task] { return task.isReady(); }, QDeadlineTimer(QDeadlineTimer::Forever));
}

template <class T> T finishWith(QCoro::Task<T> task) {
    std::optional<T> out;
    bool done = false;
    auto waiter = [](QCoro::Task<T> t, std::optional<T>& result, bool& flag) -> QCoro::Task<> {
        result = co_await t;
        flag = true;
    }(std::move(task), out, done);
    spinUntil([&done] { return done; }, QDeadlineTimer(QDeadlineTimer::Forever));
    return std::move(*out);
}

// A store operation run to its end, its status made the current error (which the station
// and the figures read).
inline void finish(QCoro::Task<store::Status> task) {
    store::fillCurrentError(finishWith(std::move(task)));
}

} // namespace vocalert::testing
