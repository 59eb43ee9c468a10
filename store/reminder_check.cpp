#include "store/reminder_check.h"

#include "runtime/error_state.h"
#include "runtime/message_box.h"
#include "runtime/thread.h"
#include "runtime/wait_cursor.h"
#include "store/lock_wait.h"
#include "store/reminder_file.h"
#include "store/reminder_store.h"
#include "store/warnings.h"

#include <optional>

namespace vocalert::store {

namespace {

// Waits until the check numbered `serial` has ended; false when the file was closed (or
// another check started) first.
QCoro::Task<bool> endOfCheck(std::uint64_t serial) {
    const ReminderStore& store = ReminderStore::instance();
    while (store.checkSerial() == serial && !store.checkEnded()) {
        co_await pause(LockRetryMs);
    }
    co_return store.checkSerial() == serial;
}

// A coroutine of its own, not a lambda: its parameter lives in its frame.
QCoro::Task<> settleOnThread(std::uint64_t serial) {
    co_await settleFileCheck(serial);
}

} // namespace

QCoro::Task<> waitForFileCheck(bool waitCursor) {
    const ReminderStore& store = ReminderStore::instance();
    if (!store.checking()) {
        co_return;
    }
    std::optional<runtime::WaitCursor> cursor;
    if (waitCursor) {
        cursor.emplace();
    }
    while (store.checking()) {
        co_await pause(LockRetryMs);
    }
}

QCoro::Task<bool> settleFileCheck(std::uint64_t serial) {
    ReminderStore& store = ReminderStore::instance();
    const QString name = reminderFileName();
    const bool ended = co_await endOfCheck(serial);
    if (!ended) {
        co_return false;
    }
    int code = store.checkVerdict();
    if (code == int(runtime::ErrorCode::InvalidKeyFile)) {
        co_await ShowWarning(WarningInvalidKey, name); // No ends the application
        const int rebuilt = co_await retryWhileLocked([&] { return store.rebuildKeys(); });
        if (rebuilt != 0) {
            if (lockTaken()) {
                // A lock is no damage, but the keys stay damaged: nothing is written.
                co_await ShowWarning(WarningFileAccessError, name);
                store.checkSettled(false);
                co_return false;
            }
            co_await ShowWarning(WarningKeyRebuildError, name); // ends the application
        }
        // The rebuilt file is checked again before any write.
        const std::uint64_t again = store.checkSerial();
        const bool rechecked = co_await endOfCheck(again);
        if (!rechecked) {
            co_return false;
        }
        code = store.checkVerdict();
    }
    if (code != 0) {
        co_await ShowWarning(WarningFileAccessError, name);
        runtime::halt(QStringLiteral("Disk Error"));
    }
    store.checkSettled(true);
    co_return true;
}

void settleFileCheckInBackground(std::uint64_t serial) {
    runtime::startThread([serial](runtime::Thread&) { return settleOnThread(serial); });
}

} // namespace vocalert::store
