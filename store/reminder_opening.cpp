// Opening REMINDER for the program and counting its users.
#include "store/reminder_file.h"

#include "runtime/error_state.h"
#include "runtime/message_box.h"
#include "store/reminder_store.h"
#include "store/warnings.h"

#include <sqlite3.h>

namespace vocalert::store {

namespace {
using runtime::ErrorCode;

// Another station holds a lock on the file: a passing condition, not damage.
bool lockedByAnother() {
    const runtime::CurrentError& e = runtime::currentError();
    return e.code == int(ErrorCode::DriverError) &&
           (e.driverCode == QString::number(SQLITE_BUSY) ||
            e.driverCode == QString::number(SQLITE_LOCKED));
}

} // namespace

QCoro::Task<bool> OpenOrCreateFile() {
    ReminderStore& store = ReminderStore::instance();
    const QString name = reminderFileName();
    int code = store.open();
    if (code == 0 || code == int(ErrorCode::AlreadyOpen)) {
        runtime::clearError();
        co_return true;
    }
    if (code == int(ErrorCode::FileNotFound)) {
        if (store.create() != 0) {
            co_await ShowWarning(WarningFileCreationError, name); // ends the application
        }
        if (store.open() != 0) {
            co_await ShowWarning(WarningCreatedFileOpenError, name); // ends the application
        }
        co_return true;
    }
    if (code == int(ErrorCode::InvalidKeyFile)) {
        co_await ShowWarning(WarningInvalidKey, name); // No ends the application
        if (store.rebuildKeys() != 0) {
            co_await ShowWarning(WarningKeyRebuildError, name); // ends the application
        }
        code = store.open();
    } else if (code == int(ErrorCode::InvalidFile)) {
        co_await ShowWarning(WarningInvalidFile, name); // ends the application
    }
    if (code != 0) {
        const bool locked = lockedByAnother();
        co_await ShowWarning(WarningFileAccessError, name);
        if (!locked) {
            runtime::halt(QStringLiteral("Disk Error"));
        }
        co_return false;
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
    if (store.users == 0 && !co_await OpenOrCreateFile()) {
        co_return false;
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
