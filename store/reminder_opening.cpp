// Opening REMINDER for the program and counting its users.
#include "store/reminder_file.h"

#include "runtime/error_state.h"
#include "runtime/message_box.h"
#include "store/lock_wait.h"
#include "store/reminder_store.h"
#include "store/warnings.h"

namespace vocalert::store {

namespace {
using runtime::ErrorCode;

// Whether a window of this program is opening the file now (it may wait for a lock or
// on a box): another that wants the file waits for it.
bool opening = false;

} // namespace

QCoro::Task<bool> OpenOrCreateFile() {
    ReminderStore& store = ReminderStore::instance();
    const QString name = reminderFileName();
    // Every step waits on a timer while another station holds a lock that keeps it from
    // going on. A lock that outlasts the wait is no damage: it is reported, the file
    // stays closed for this window, and the program goes on.
    const auto lockOutlastedWait = [&]() -> QCoro::Task<bool> {
        co_await ShowWarning(WarningFileAccessError, name);
        co_return false;
    };
    int code = co_await retryWhileLocked([&] { return store.open(); });
    if (code == 0 || code == int(ErrorCode::AlreadyOpen)) {
        runtime::clearError();
        co_return true;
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

QCoro::Task<bool> AcquireReminderFile() {
    ReminderStore& store = ReminderStore::instance();
    // Another window is opening the file: wait for it, then go on from what it found.
    while (opening) {
        co_await pause(LockRetryMs);
    }
    if (store.users == 0) {
        opening = true;
        const bool opened = co_await OpenOrCreateFile();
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

QCoro::Task<ReminderFileUse> ReminderFileUse::acquire() {
    ReminderFileUse use;
    use.held_ = co_await AcquireReminderFile();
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
