#pragma once
// Runs a coroutine to its end from a plain (non-coroutine) test, spinning the Qt event loop
// meanwhile, with a watchdog so that a hang fails the test instead of stalling the suite.
// The waits themselves (spinUntil, spinFor, HangMs) are the kit's (kit/event_loop_wait.h).

#include "store/status.h"
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/qt_printers.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace vocalert::testing {

namespace detail {

// A task that has not ended may still hold references to the test's variables and resume
// into them later, in whatever test runs then: the test fails and its program ends here.
[[noreturn]] inline void taskHung(int timeoutMs) {
    ADD_FAILURE() << "task did not finish within " << timeoutMs << " ms";
    std::fprintf(stderr,
                 "task did not finish within %d ms; the test program ends here, as the task "
                 "may still use the test's variables\n",
                 timeoutMs);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

// What the watcher coroutine writes: owned jointly, so that it never writes into a frame
// that has gone.
template <class T> struct Outcome {
    bool done = false;
    std::optional<T> value;
};
template <> struct Outcome<void> { bool done = false; };

} // namespace detail

// Awaits `task` to its end; a task that does not end within `timeoutMs` fails the test
// and ends the test program (see detail::taskHung).
inline void runTask(QCoro::Task<> task, int timeoutMs = HangMs) {
    auto outcome = std::make_shared<detail::Outcome<void>>();
    auto watcher = [](QCoro::Task<> t,
                      std::shared_ptr<detail::Outcome<void>> out) -> QCoro::Task<> {
        co_await t;
        out->done = true;
    }(std::move(task), outcome);
    if (!spinUntil([&] { return outcome->done; }, timeoutMs)) {
        detail::taskHung(timeoutMs);
    }
}

template <class T> std::optional<T> runTaskFor(QCoro::Task<T> task, int timeoutMs = HangMs) {
    auto outcome = std::make_shared<detail::Outcome<T>>();
    auto watcher = [](QCoro::Task<T> t, std::shared_ptr<detail::Outcome<T>> out) -> QCoro::Task<> {
        out->value = co_await t;
        out->done = true;
    }(std::move(task), outcome);
    if (!spinUntil([&] { return outcome->done; }, timeoutMs)) {
        detail::taskHung(timeoutMs);
    }
    return std::move(outcome->value);
}

// Runs a store operation to its end and makes its status the current error, as a
// procedure that reads the current error takes it.
inline void runTask(QCoro::Task<store::Status> task, int timeoutMs = HangMs) {
    if (const std::optional<store::Status> status = runTaskFor(std::move(task), timeoutMs)) {
        store::fillCurrentError(*status);
    }
}

// Tells whether the event loop ran while something was being waited for: a timer that
// fires once, soon, and notes whether the wait was still under way. A wait that blocks
// the program in one call ends before the timer can fire.
class LoopWitness {
public:
    explicit LoopWitness(int afterMs = 50) {
        QTimer::singleShot(afterMs, &context_, [this] { ranDuringWait_ = !ended_; });
    }
    // Call when the wait has ended.
    void waitEnded() { ended_ = true; }
    bool ranDuringWait() const { return ranDuringWait_; }

private:
    QObject context_; // the timer dies with the witness
    bool ended_ = false;
    bool ranDuringWait_ = false;
};

} // namespace vocalert::testing
