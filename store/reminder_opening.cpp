// Opening REMINDER for the program and counting its users.
#include "store/reminder_file.h"

#include "runtime/error_state.h"
#include "runtime/message_box.h"
#include "store/lock_wait.h"
#include "store/reminder_check.h"
#include "store/reminder_store.h"
#include "store/warnings.h"

namespace vocalert::store {

namespace {
using runtime::ErrorCode;

// Whether a window of this program is opening the file now (it may wait for a lock or
// on a box): another that wants the file waits for it.
bool opening = false;

// Waits for the check that the opening of a file it has just created or rebuilt started;
// false, with the check's error as the current one, when the check found damage (the
// file is then closed).
QCoro::Task<bool> awaitCheck() {
    ReminderStore& store = ReminderStore::instance();
    const std::uint64_t serial = store.checkSerial();
    while (store.checkSerial() == serial && store.checking() && !store.checkEnded()) {
        co_await pause(LockRetryMs);
    }
    if (!store.checkEnded()) {
        co_return true; // no check was running
    }
    const int code = store.checkVerdict();
    const bool sound = code == 0;
    store.checkSettled(sound);
    if (!sound) {
        store.close(); // the check's error stays the current one
    }
    co_return sound;
}

} // namespace

QCoro::Task<bool> OpenOrCreateFile(CheckWait wait) {
    ReminderStore& store = ReminderStore::instance();
    const QString name = reminderFileName();
    // Every step waits on a timer while another station holds a lock that keeps it from
    // going on. A lock that outlasts the wait is no damage: it is reported, the file
    // stays closed for this window, and the program goes on.
    const auto lockOutlastedWait = [&]() -> QCoro::Task<bool> {
        co_await ShowWarning(WarningFileAccessError, name);
        co_return false;
    };
    // The check of every page that an opening starts: waited for here, or settled on a
    // thread of its own while the window that opened the file goes on.
    const auto settle = [&]() -> QCoro::Task<bool> {
        if (!store.checking()) {
            co_return true;
        }
        if (wait == CheckWait::InBackground) {
            settleFileCheckInBackground(store.checkSerial());
            co_return true;
        }
        const bool sound = co_await settleFileCheck(store.checkSerial());
        if (!sound) {
            store.close(); // this user is not counted: the file stays closed
        }
        co_return sound;
    };
    int code = co_await retryWhileLocked([&] { return store.open(); });
    if (code == 0 || code == int(ErrorCode::AlreadyOpen)) {
        runtime::clearError();
        co_return co_await settle();
    }
    if (code == int(ErrorCode::FileNotFound)) {
        const int created = co_await retryWhileLocked([&] { return store.create(); });
        if (created != 0) {
            if (lockTaken()) {
                co_return co_await lockOutlastedWait();
            }
            co_await ShowWarning(WarningFileCreationError, name); // ends the application
        }
        const int opened = co_await retryWhileLocked([&] { return store.open(); });
        if (opened != 0) {
            if (lockTaken()) {
                co_return co_await lockOutlastedWait();
            }
            co_await ShowWarning(WarningCreatedFileOpenError, name); // ends the application
        }
        // What the check of the created file finds is an opening that failed.
        const bool ended = co_await awaitCheck();
        if (!ended) {
            co_await ShowWarning(WarningCreatedFileOpenError, name); // ends the application
        }
        co_return true;
    }
    if (code == int(ErrorCode::InvalidKeyFile)) {
        co_await ShowWarning(WarningInvalidKey, name); // No ends the application
        const int rebuilt = co_await retryWhileLocked([&] { return store.rebuildKeys(); });
        if (rebuilt != 0) {
            if (lockTaken()) {
                co_return co_await lockOutlastedWait();
            }
            co_await ShowWarning(WarningKeyRebuildError, name); // ends the application
        }
        code = co_await retryWhileLocked([&] { return store.open(); });
        if (code == 0) {
            // The rebuilt file is checked in full before the opening goes on.
            const bool sound = co_await awaitCheck();
            code = sound ? 0 : runtime::errorCode();
        }
    } else if (code == int(ErrorCode::InvalidFile)) {
        co_await ShowWarning(WarningInvalidFile, name); // ends the application
    }
    if (code != 0) {
        if (lockTaken()) {
            co_return co_await lockOutlastedWait();
        }
        co_await ShowWarning(WarningFileAccessError, name);
        runtime::halt(QStringLiteral("Disk Error"));
    }
    co_return true;
}

int ReminderUsers() {
    return ReminderStore::instance().users;
}

bool reminderFileIsOpen() {
    return ReminderStore::instance().isOpen();
}

QCoro::Task<bool> AcquireReminderFile(CheckWait wait) {
    ReminderStore& store = ReminderStore::instance();
    // Another window is opening the file: wait for it, then go on from what it found.
    while (opening) {
        co_await pause(LockRetryMs);
    }
    if (store.users == 0) {
        opening = true;
        const bool opened = co_await OpenOrCreateFile(wait);
        opening = false;
        if (!opened) {
            co_return false; // the user is not counted; warning 30 has been shown
        }
    }
    ++store.users;
    co_return true;
}

void ReleaseReminderFile() {
    ReminderStore& store = ReminderStore::instance();
    if (store.users <= 0) {
        return; // a release without an acquire
    }
    --store.users;
    if (store.users == 0) {
        store.close();
    }
}

QCoro::Task<ReminderFileUse> ReminderFileUse::acquire(CheckWait wait) {
    ReminderFileUse use;
    use.held_ = co_await AcquireReminderFile(wait);
    co_return use;
}

ReminderFileUse::ReminderFileUse(ReminderFileUse&& other) noexcept
    : held_(std::exchange(other.held_, false)) {}

ReminderFileUse& ReminderFileUse::operator=(ReminderFileUse&& other) noexcept {
    if (this != &other) {
        release();
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

ReminderFileUse::~ReminderFileUse() {
    release();
}

void ReminderFileUse::release() {
    if (held_) {
        held_ = false;
        ReleaseReminderFile();
    }
}

} // namespace vocalert::store
