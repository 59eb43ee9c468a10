// Acting on what the background check of REMINDER found: the warnings, the rebuild and
// the ends of an opening that checks before it returns.
#include "core/error_state.h"
#include "core/thread.h"
#include "shell/fatal_warning.h"
#include "shell/reminder_opening.h"
#include "store/lock_wait.h"
#include "store/reminder_file.h"
#include "store/store_context.h"

namespace vocalert::shell {

namespace {

using store::ReminderBackend;
using warnings::Warning;

// Waits until the check numbered `serial` has ended; false when the file was closed (or
// another check started) first.
QCoro::Task<bool> endOfCheck(const ReminderBackend& store, std::uint64_t serial) {
    while (store.checkSerial() == serial && !store.checkEnded()) {
        co_await store::pause(store::LockRetryMs);
    }
    co_return store.checkSerial() == serial;
}

// A coroutine of its own, not a lambda: its parameter lives in its frame.
QCoro::Task<> settleOnThread(ReminderBackend& store, std::uint64_t serial) {
    co_await settleFileCheck(store, serial);
}

} // namespace

QCoro::Task<bool> settleFileCheck(ReminderBackend& store, std::uint64_t serial) {
    const QString name = store::reminderFileName();
    const bool ended = co_await endOfCheck(store, serial);
    if (!ended) {
        co_return false;
    }
    store::Status verdict = store.checkVerdict();
    if (verdict.is(core::ErrorCode::InvalidKeyFile)) {
        // No ends the application.
        co_await showWarningOrEnd(Warning::InvalidKey, verdict.error(), name);
        const store::Status rebuilt =
            co_await store::retryStatusWhileLocked([&] { return store.rebuildKeys(); });
        if (!rebuilt.ok()) {
            if (store::isLock(rebuilt)) {
                // A lock is no damage, but the keys stay damaged: nothing is written.
                co_await warnings::showWarning(Warning::FileAccessError, rebuilt.error(), name);
                store.checkSettled(false);
                co_return false;
            }
            // Ends the application.
            co_await showWarningOrEnd(Warning::KeyRebuildError, rebuilt.error(), name);
        }
        // The rebuilt file is checked again before any write.
        const std::uint64_t again = store.checkSerial();
        const bool rechecked = co_await endOfCheck(store, again);
        if (!rechecked) {
            co_return false;
        }
        verdict = store.checkVerdict();
    }
    if (!verdict.ok()) {
        co_await warnings::showWarning(Warning::FileAccessError, verdict.error(), name);
        runtime::halt(QStringLiteral("Disk Error"));
    }
    store.checkSettled(true);
    co_return true;
}

void settleFileCheckInBackground(ReminderBackend& store, std::uint64_t serial) {
    store::startThreadOn(store,
                         [&store, serial](core::Thread&) { return settleOnThread(store, serial); });
}

} // namespace vocalert::shell
