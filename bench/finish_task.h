#pragma once
// Runs a task to its end from the benchmark's plain code, spinning the event loop while
// it waits (a write that meets a lock waits on a timer).

#include "store/status.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <optional>
#include <utility>

namespace vocalert::bench {

inline void finish(QCoro::Task<> task) {
    while (!task.isReady()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

template <class T> T finishWith(QCoro::Task<T> task);

// A store operation run to its end, its status made the current error (which the
// benchmarks read).
inline void finish(QCoro::Task<store::Status> task) {
    store::fillCurrentError(finishWith(std::move(task)));
}

template <class T> T finishWith(QCoro::Task<T> task) {
    std::optional<T> out;
    bool done = false;
    auto waiter = [](QCoro::Task<T> t, std::optional<T>& result, bool& flag) -> QCoro::Task<> {
        result = co_await t;
        flag = true;
    }(std::move(task), out, done);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return std::move(*out);
}

} // namespace vocalert::bench
