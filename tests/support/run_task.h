#pragma once
// Runs a coroutine to its end from a plain (non-coroutine) test, spinning the Qt event loop
// meanwhile, with a watchdog so that a hang fails the test instead of stalling the suite.

#include "tests/support/qt_printers.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace vocalert::testing {

// Spins the event loop until `done()` is true or `timeoutMs` passes; returns done().
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Spins the event loop for `ms` milliseconds.
inline void spinFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Awaits `task` to its end; fails the test if it does not end within `timeoutMs`.
inline void runTask(QCoro::Task<> task, int timeoutMs = 10000) {
    bool done = false;
    auto watcher = [](QCoro::Task<> t, bool& flag) -> QCoro::Task<> {
        co_await t;
        flag = true;
    }(std::move(task), done);
    ASSERT_TRUE(spinUntil([&] { return done; }, timeoutMs)) << "task did not finish in time";
}

template <class T> std::optional<T> runTaskFor(QCoro::Task<T> task, int timeoutMs = 10000) {
    std::optional<T> result;
    bool done = false;
    auto watcher = [](QCoro::Task<T> t, std::optional<T>& out, bool& flag) -> QCoro::Task<> {
        out = co_await t;
        flag = true;
    }(std::move(task), result, done);
    EXPECT_TRUE(spinUntil([&] { return done; }, timeoutMs)) << "task did not finish in time";
    return result;
}

} // namespace vocalert::testing
