#include "store/lock_wait.h"

#include "runtime/error_state.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <sqlite3.h>

#include <chrono>

namespace vocalert::store {

bool lockTaken() {
    const runtime::CurrentError& e = runtime::currentError();
    return e.code == int(runtime::ErrorCode::DriverError) &&
           (e.driverCode == QString::number(SQLITE_BUSY) ||
            e.driverCode == QString::number(SQLITE_LOCKED));
}

void setLockTaken() {
    runtime::setDriverError(QString::number(SQLITE_BUSY),
                            QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)));
}

QCoro::Task<> pause(int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::chrono::milliseconds(ms));
    co_await timer;
}

} // namespace vocalert::store
