#pragma once
// Waiting for the file's locks without blocking: another station (or another window of
// this program) may hold REMINDER's write lock for a while, and the one GUI thread must
// go on serving every other window meanwhile. A step that meets a lock is tried again
// on a timer until the wait limit has passed.

#include "store/status.h"

#include <QCoro/QCoroTask>

#include <QElapsedTimer>

#include <type_traits>
#include <utility>

namespace vocalert::store {

// How long an operation waits for a lock before it fails.
inline constexpr int LockWaitMs = 2000;
// How often it tries again meanwhile.
inline constexpr int LockRetryMs = 25;

// Whether the current error is another station's lock (SQLITE_BUSY or SQLITE_LOCKED, or a
// server's lock_not_available, 55P03, as the driver's code of error 90): a passing
// condition, not damage.
bool lockTaken();

// Whether a status is another station's lock, as lockTaken.
bool isLock(const Status& status);

// Whether a status is a store on a server that could not be reached or lost its connection
// (SQLSTATE class 08 as the driver's code of error 90): passing as a lock is, no damage.
bool isUnreachable(const Status& status);

// Why a server turned a station away for now, when it did: it has no connection slot left
// (53300), it is starting up or shutting down (57P03), or it ended the session as it began
// or lost it (57P01, or libpq's "server closed the connection unexpectedly"). Each passes
// on its own, and the opening tries again until it does; a server that cannot be reached at
// all (nothing listens, a wrong host) is none of them.
enum class ServerRefusal { None, NoRoom, StartingOrStopping, ConnectionLost };
ServerRefusal serverRefusal(const Status& status);

// The failure a lock gives: 90, "database is locked (5)".
Status lockTakenStatus();

// Resumes after `ms` milliseconds, the event loop running meanwhile, as the thread that
// was running when it was called.
QCoro::Task<> pause(int ms);

inline const Status& statusOf(const Status& status) {
    return status;
}
template <class T> const Status& statusOf(const Result<T>& result) {
    return result.status();
}

// Runs `step` (giving a Status or a Result) until it succeeds, fails for another reason
// than a lock, or LockWaitMs have passed since `waited` was started; gives its last
// outcome.
template <class Step, class Outcome = std::invoke_result_t<Step&>>
QCoro::Task<Outcome> retryStatusWhileLocked(Step step, QElapsedTimer waited) {
    Outcome outcome = step();
    while (isLock(statusOf(outcome)) && waited.elapsed() < LockWaitMs) {
        co_await pause(LockRetryMs);
        outcome = step();
    }
    co_return outcome;
}

template <class Step, class Outcome = std::invoke_result_t<Step&>>
QCoro::Task<Outcome> retryStatusWhileLocked(Step step) {
    QElapsedTimer waited;
    waited.start();
    co_return co_await retryStatusWhileLocked(std::move(step), waited);
}

} // namespace vocalert::store
