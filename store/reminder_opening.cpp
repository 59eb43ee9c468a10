// Opening REMINDER for the program and counting its users.
#include "store/reminder_file.h"

#include "runtime/error_state.h"
#include "runtime/message_box.h"
#include "store/reminder_store.h"
#include "store/warnings.h"

namespace vocalert::store {

namespace {
using runtime::ErrorCode;
} // namespace

QCoro::Task<> OpenOrCreateFile() {
    ReminderStore& store = ReminderStore::instance();
    const QString name = reminderFileName();
    int code = store.open();
    if (code == 0 || code == int(ErrorCode::AlreadyOpen)) {
        runtime::clearError();
        co_return;
    }
    if (code == int(ErrorCode::FileNotFound)) {
        if (store.create() != 0) {
            co_await ShowWarning(WarningFileCreationError, name); // ends the application
        }
        if (store.open() != 0) {
            co_await ShowWarning(WarningCreatedFileOpenError, name); // ends the application
        }
        co_return;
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
        co_await ShowWarning(WarningFileAccessError, name);
        runtime::halt(QStringLiteral("Disk Error"));
    }
}

int ReminderUsers() {
    return ReminderStore::instance().users;
}

bool reminderFileIsOpen() {
    return ReminderStore::instance().isOpen();
}

QCoro::Task<> AcquireReminderFile() {
    ReminderStore& store = ReminderStore::instance();
    if (store.users == 0) {
        co_await OpenOrCreateFile();
    }
    ++store.users;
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
    co_await AcquireReminderFile();
    ReminderFileUse use;
    use.held_ = true;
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
