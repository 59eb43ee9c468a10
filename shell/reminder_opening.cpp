// Opening REMINDER for the program and counting its users.
#include "shell/reminder_opening.h"

#include "core/error_state.h"
#include "runtime/message_box.h"
#include "shell/fatal_warning.h"
#include "shell/program_store.h"
#include "store/lock_wait.h"
#include "store/reminder_file.h"
#include "store/store_context.h"
#include "store/store_feedback.h"

namespace vocalert::shell {

namespace {
using core::ErrorCode;
using store::LockRetryMs;
using store::pause;
using store::ReminderBackend;
using store::retryStatusWhileLocked;
using store::Status;
using warnings::Warning;

// Shows a warning about the opening of the file with the status of the step that failed;
// the warnings that end the application end it.
QCoro::Task<> warnAboutOpening(Warning warning, Status failure, QString name) {
    co_await showWarningOrEnd(warning, failure.error(), name);
}

// Whether a window of this program is opening the file now (it may wait for a lock or
// on a box): another that wants the file waits for it.
bool opening = false;

// Waits for the check that the opening of a file it has just created or rebuilt started;
// the check's failure when it found damage (the file is then closed).
QCoro::Task<Status> awaitCheck(ReminderBackend& store) {
    const std::uint64_t serial = store.checkSerial();
    while (store.checkSerial() == serial && store.checking() && !store.checkEnded()) {
        co_await pause(LockRetryMs);
    }
    if (!store.checkEnded()) {
        co_return Status(); // no check was running
    }
    const Status verdict = store.checkVerdict();
    store.checkSettled(verdict.ok());
    if (!verdict.ok()) {
        store.close();
    }
    co_return verdict;
}

// How often an opening that a server turned away tries again.
constexpr int RefusedRetryMs = 2000;

// Short enough for the first zone of the frame's status bar.
QString refusalText(store::ServerRefusal refusal) {
    switch (refusal) {
    case store::ServerRefusal::NoRoom:
        return QStringLiteral("Server full (too many clients), trying again");
    case store::ServerRefusal::StartingOrStopping:
        return QStringLiteral("Server starting or stopping, trying again");
    case store::ServerRefusal::ConnectionLost:
        return QStringLiteral("Connection to the server lost, trying again");
    case store::ServerRefusal::None:
        break;
    }
    return {};
}

// Opens as `openFile` does, waiting for locks; while the server turns the station away for
// a reason that passes (store::serverRefusal), the status bar says which and the opening
// tries again on a timer, with no box to stop the windows, until the server lets it in or
// fails it for another reason.
template <class Open> QCoro::Task<Status> openUnlessRefused(Open openFile) {
    Status opened = co_await retryStatusWhileLocked(openFile);
    bool told = false;
    for (store::ServerRefusal refusal = store::serverRefusal(opened);
         refusal != store::ServerRefusal::None; refusal = store::serverRefusal(opened)) {
        store::showConnectionStatus(refusalText(refusal));
        told = true;
        co_await pause(RefusedRetryMs);
        opened = co_await retryStatusWhileLocked(openFile);
    }
    if (told) {
        store::clearConnectionStatus();
    }
    co_return opened;
}

} // namespace

QCoro::Task<bool> OpenOrCreateFile(core::Thread& thread, CheckWait wait) {
    ReminderBackend& store = storeForOpening(thread);
    const QString name = store.name();
    // Every step waits on a timer while another station holds a lock that keeps it from
    // going on. A lock that outlasts the wait is no damage: it is reported, the file
    // stays closed for this window, and the program goes on; so is a server that cannot
    // be reached.
    const auto lockOutlastedWait = [&](const Status& lock) -> QCoro::Task<bool> {
        co_await warnings::showWarning(Warning::FileAccessError, lock.error(), name);
        co_return false;
    };
    // The check of every page that an opening starts: waited for here, or settled on a
    // thread of its own while the window that opened the file goes on.
    const auto settle = [&]() -> QCoro::Task<bool> {
        if (!store.checking()) {
            co_return true;
        }
        if (wait == CheckWait::InBackground) {
            settleFileCheckInBackground(store, store.checkSerial());
            co_return true;
        }
        const bool sound = co_await settleFileCheck(store, store.checkSerial());
        if (!sound) {
            store.close(); // this user is not counted: the file stays closed
        }
        co_return sound;
    };
    const auto openFile = [&] { return store.open(); };
    Status opened = co_await openUnlessRefused(openFile);
    if (opened.ok() || opened.is(ErrorCode::AlreadyOpen)) {
        core::clearError();
        co_return co_await settle();
    }
    if (opened.is(ErrorCode::FileNotFound)) {
        const Status created = co_await retryStatusWhileLocked([&] { return store.create(); });
        if (!created.ok()) {
            if (store::isLock(created) || store::isUnreachable(created)) {
                co_return co_await lockOutlastedWait(created);
            }
            co_await warnAboutOpening(Warning::FileCreationError, created, name); // ends
        }
        const Status reopened = co_await openUnlessRefused(openFile);
        if (!reopened.ok()) {
            if (store::isLock(reopened) || store::isUnreachable(reopened)) {
                co_return co_await lockOutlastedWait(reopened);
            }
            co_await warnAboutOpening(Warning::CreatedFileOpenError, reopened, name); // ends
        }
        // What the check of the created file finds is an opening that failed.
        const Status checked = co_await awaitCheck(store);
        if (!checked.ok()) {
            co_await warnAboutOpening(Warning::CreatedFileOpenError, checked, name); // ends
        }
        co_return true;
    }
    if (opened.is(ErrorCode::InvalidKeyFile)) {
        co_await warnAboutOpening(Warning::InvalidKey, opened, name); // No ends the application
        const Status rebuilt = co_await retryStatusWhileLocked([&] { return store.rebuildKeys(); });
        if (!rebuilt.ok()) {
            if (store::isLock(rebuilt) || store::isUnreachable(rebuilt)) {
                co_return co_await lockOutlastedWait(rebuilt);
            }
            co_await warnAboutOpening(Warning::KeyRebuildError, rebuilt, name); // ends
        }
        opened = co_await retryStatusWhileLocked(openFile);
        if (opened.ok()) {
            // The rebuilt file is checked in full before the opening goes on.
            opened = co_await awaitCheck(store);
        }
    } else if (opened.is(ErrorCode::InvalidFile)) {
        co_await warnAboutOpening(Warning::InvalidFile, opened, name); // ends the application
    }
    if (!opened.ok()) {
        if (store::isLock(opened) || store::isUnreachable(opened)) {
            co_return co_await lockOutlastedWait(opened);
        }
        co_await warnAboutOpening(Warning::FileAccessError, opened, name);
        runtime::halt(QStringLiteral("Disk Error"));
    }
    co_return true;
}

int ReminderUsers(core::Thread& thread) {
    return store::storeOf(thread).users.count();
}

namespace {

// Counts one user of `store`: opens the file when this is its first user. False (the user
// not counted, warning 30 shown) when the file could not be opened.
QCoro::Task<bool> acquireOn(core::Thread& thread, ReminderBackend& store, CheckWait wait) {
    // Another window is opening the file: wait for it, then go on from what it found.
    while (opening) {
        co_await pause(LockRetryMs);
    }
    if (store.users.none()) {
        opening = true;
        const bool opened = co_await OpenOrCreateFile(thread, wait);
        opening = false;
        if (!opened) {
            co_return false; // the user is not counted; warning 30 has been shown
        }
    }
    store.users.join();
    co_return true;
}

void releaseOn(ReminderBackend& store) {
    // A release without an acquire changes nothing.
    if (store.users.leave()) {
        store.close();
    }
}

} // namespace

QCoro::Task<bool> AcquireReminderFile(core::Thread& thread, CheckWait wait) {
    ReminderBackend& store = storeForOpening(thread);
    co_return co_await acquireOn(thread, store, wait);
}

void ReleaseReminderFile(core::Thread& thread) {
    releaseOn(store::storeOf(thread));
}

QCoro::Task<ReminderFileUse> ReminderFileUse::acquire(core::Thread& thread, CheckWait wait) {
    ReminderFileUse use;
    ReminderBackend& store = storeForOpening(thread);
    const bool acquired = co_await acquireOn(thread, store, wait);
    if (acquired) {
        use.store_ = &store;
    }
    co_return use;
}

ReminderFileUse::ReminderFileUse(ReminderFileUse&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)) {}

ReminderFileUse& ReminderFileUse::operator=(ReminderFileUse&& other) noexcept {
    if (this != &other) {
        release();
        store_ = std::exchange(other.store_, nullptr);
    }
    return *this;
}

ReminderFileUse::~ReminderFileUse() {
    release();
}

void ReminderFileUse::release() {
    if (store_ != nullptr) {
        releaseOn(*std::exchange(store_, nullptr));
    }
}

} // namespace vocalert::shell
