#pragma once
// Opening REMINDER for the procedures that use it, and counting them: the opening creates
// a missing file, offers to rebuild damaged keys, and reports through the warning
// catalogue every failure it cannot mend, ending the application where the catalogue
// says so. The store only opens, creates, rebuilds and checks; what the user is told, and
// whether the program goes on, is decided here.

#include "core/thread.h"
#include "store/reminder_backend.h"

#include <QCoro/QCoroTask>

#include <cstdint>

namespace vocalert::shell {

// Whether an opening waits for the check of every page and key that the first opening of
// a file in a run makes (seconds for a large file). Finish: the opening returns once the
// file is known sound (the event loop runs meanwhile). InBackground: it returns with the
// file readable, and the check goes on in the background; every write waits for it, and
// damage it finds brings the same warnings, rebuild and ends as at opening.
enum class CheckWait { Finish, InBackground };

// Each of these works on the store of `thread` (shell/program_store.h): the one its owner
// handed it, else the program's own, which the opening hands it.

// Opens REMINDER for the program; creates it when it is missing; offers to rebuild its
// keys when they are damaged. A lock that another station holds is waited for (on a
// timer, every other window working meanwhile); a lock that outlasts the wait shows
// warning 30 with the lock's text and gives false, the file still closed. True when the
// file is open. Every other failure it cannot mend is shown through the warning
// catalogue and ends the application.
QCoro::Task<bool> OpenOrCreateFile(core::Thread& thread, CheckWait wait = CheckWait::Finish);

// The number of procedures that use REMINDER now.
int ReminderUsers(core::Thread& thread);

// Acquire: opens the file when this is its first user, then counts the user. False (the
// user not counted, warning 30 shown) when the file could not be opened.
QCoro::Task<bool> AcquireReminderFile(core::Thread& thread, CheckWait wait = CheckWait::Finish);
// Release: uncounts the user and closes the file after its last user.
void ReleaseReminderFile(core::Thread& thread);

// One use of the file for the life of the holder: acquired by `acquire()`, released when
// the holder is destroyed (or by `release()`), once. A use whose held() is false was not
// acquired: the file could not be opened (warning 30 has been shown), and the procedure
// ends cancelled.
class ReminderFileUse {
public:
    static QCoro::Task<ReminderFileUse> acquire(core::Thread& thread,
                                                CheckWait wait = CheckWait::Finish);
    ReminderFileUse() = default;
    ReminderFileUse(ReminderFileUse&& other) noexcept;
    ReminderFileUse& operator=(ReminderFileUse&& other) noexcept;
    ReminderFileUse(const ReminderFileUse&) = delete;
    ReminderFileUse& operator=(const ReminderFileUse&) = delete;
    ~ReminderFileUse();
    void release();
    bool held() const { return store_ != nullptr; }

private:
    store::ReminderBackend* store_ = nullptr; // while held: the store it was acquired on
};

// Waits for the end of the background check of `store` numbered `serial` (its checkSerial)
// and acts on it: sound, the writes go on; damaged keys, warning 2, the rebuild (warning 3
// when it fails) and the check of the rebuilt file; any other damage, warning 30 and the
// end "Disk Error". True when the file was found sound; false when the file was closed
// meanwhile, or a lock outlasted the wait for the rebuild (warning 30 shown; the file
// then takes no writes).
QCoro::Task<bool> settleFileCheck(store::ReminderBackend& store, std::uint64_t serial);

// The same on a thread of its own, so that the window that opened the file goes on.
void settleFileCheckInBackground(store::ReminderBackend& store, std::uint64_t serial);

} // namespace vocalert::shell
