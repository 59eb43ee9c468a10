#include "store/lock_wait.h"

#include "core/error_state.h"
#include "core/thread.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <sqlite3.h>

#include <chrono>

namespace vocalert::store {

namespace {

// SQLite's busy and locked, and a server's lock_not_available (SQLSTATE 55P03, a lock
// tried with NOWAIT).
bool isLockCode(const QString& driverCode) {
    return driverCode == QString::number(SQLITE_BUSY) ||
           driverCode == QString::number(SQLITE_LOCKED) || driverCode == QLatin1String("55P03");
}

} // namespace

bool lockTaken() {
    return core::errorIs(core::ErrorCode::DriverError) &&
           isLockCode(core::currentError().driverCode);
}

bool isLock(const Status& status) {
    return status.is(core::ErrorCode::DriverError) && isLockCode(status.driverCode());
}

bool isUnreachable(const Status& status) {
    return status.is(core::ErrorCode::DriverError) &&
           (status.driverCode().startsWith(QLatin1String("08")) ||
            serverRefusal(status) != ServerRefusal::None);
}

ServerRefusal serverRefusal(const Status& status) {
    if (!status.is(core::ErrorCode::DriverError)) {
        return ServerRefusal::None;
    }
    const QString code = status.driverCode();
    if (code == QLatin1String("53300")) {
        return ServerRefusal::NoRoom;
    }
    if (code == QLatin1String("57P03")) {
        return ServerRefusal::StartingOrStopping;
    }
    if (code == QLatin1String("57P01") || (code.startsWith(QLatin1String("08")) &&
                                           status.error().driverText.contains(QLatin1String(
                                               "server closed the connection unexpectedly")))) {
        return ServerRefusal::ConnectionLost;
    }
    return ServerRefusal::None;
}

Status lockTakenStatus() {
    return Status::driver(QString::number(SQLITE_BUSY),
                          QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)));
}

QCoro::Task<> pause(int ms) {
    // The timer resumes this thread from the event loop: it is the running one again, so
    // that the errors it sets from here on are its own.
    core::Thread* const thread = core::runningThread();
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::chrono::milliseconds(ms));
    co_await timer;
    core::markRunning(thread);
}

} // namespace vocalert::store
