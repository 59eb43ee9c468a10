#include "store_waits.h"

#include "core/error_state.h"
#include "store/lock_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace stations_tool {

using vocalert::core::ErrorCode;
using vocalert::store::LockOwner;
using vocalert::store::ReminderBackend;
using vocalert::store::Status;

namespace {

constexpr int RetryMs = 25;

void letEventsRun() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, RetryMs);
    QThread::msleep(RetryMs);
}

// Runs `step` until it gives anything but a lock, or the wait has passed.
Status retryWhileLocked(const std::function<Status()>& step) {
    QElapsedTimer waited;
    waited.start();
    Status status = step();
    while (!status.ok() && vocalert::store::isLock(status) && waited.elapsed() < ToolLockWaitMs) {
        letEventsRun();
        status = step();
    }
    return status;
}

} // namespace

Status openStore(ReminderBackend& store, bool make) {
    Status opened = retryWhileLocked([&] { return store.open(); });
    if (make && opened.is(ErrorCode::FileNotFound)) {
        const Status created = retryWhileLocked([&] { return store.create(); });
        if (!created.ok()) {
            return created;
        }
        opened = retryWhileLocked([&] { return store.open(); });
    }
    if (!opened.ok()) {
        return opened;
    }
    // A reminder file's first opening checks every page on a thread of its own; nothing
    // is written before it has found the file sound.
    while (store.checking() && !store.checkEnded()) {
        letEventsRun();
    }
    if (store.checkEnded()) {
        const Status verdict = store.checkVerdict();
        store.checkSettled(verdict.ok());
        if (!verdict.ok()) {
            store.close();
        }
        return verdict;
    }
    return {};
}

Status beginWaiting(ReminderBackend& store, const LockOwner& owner) {
    return retryWhileLocked([&] { return store.tryBegin(owner); });
}

Status commitWaiting(ReminderBackend& store, const LockOwner& owner) {
    return retryWhileLocked([&] { return store.tryCommit(owner); });
}

} // namespace stations_tool
