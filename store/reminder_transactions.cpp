// The store's transactions: nothing here waits; a lock taken fails a try at once.
#include "store/busy_wait.h"
#include "store/lock_wait.h"
#include "store/minute_claim.h"
#include "store/reminder_store.h"

namespace vocalert::store {

Status ReminderStore::tryBeginImmediate() {
    releaseReads();
    if (const int rc = execNoWait(db_, "BEGIN IMMEDIATE"); rc != SQLITE_OK) {
        return sqliteFailure(rc);
    }
    return {};
}

Status ReminderStore::tryBegin(const LockOwner& owner) {
    if (Status open = requireOpen(); !open.ok()) {
        return open;
    }
    if (transaction_.explicitBy(owner)) {
        return {};
    }
    if (Status locked = tryTakeWriteLock(); !locked.ok()) {
        return locked;
    }
    transaction_.beginExplicit(owner);
    return {};
}

Result<MinuteClaim> ReminderStore::tryClaimMinute(const LockOwner& owner, qint64 minute) {
    return claimUnderWriteLock(*this, sideTables_, owner, minute);
}

Status ReminderStore::tryTakeWriteLock() {
    if (Status refused = check_.writeRefusal(); !refused.ok()) {
        return refused;
    }
    if (transaction_.held()) {
        // Another window of this program holds the lock: to this thread that is the same
        // as another station holding it. (A write joining that window's transaction would
        // be undone by its roll-back.) It is waited for as for another station.
        return lockTakenStatus();
    }
    return tryBeginImmediate();
}

Result<bool> ReminderStore::tryBeginWrite(const LockOwner& owner) {
    if (Status open = requireOpen(); !open.ok()) {
        return open;
    }
    if (ownsTransaction(owner)) {
        return false; // the write belongs to the owner's own transaction
    }
    if (Status locked = tryTakeWriteLock(); !locked.ok()) {
        return locked;
    }
    transaction_.beginImplicit(owner);
    return true;
}

void ReminderStore::finishTransaction() {
    transaction_.end();
    reads_.advance();
}

Status ReminderStore::tryCommit(const LockOwner& owner) {
    if (!ownsTransaction(owner)) {
        return {};
    }
    releaseReads();
    const int rc = execNoWait(db_, "COMMIT");
    if (rc == SQLITE_BUSY) {
        return sqliteFailure(rc); // still open: other stations are reading
    }
    if (rc != SQLITE_OK) {
        // A commit that cannot finish is undone, and says so, rather than left hanging.
        Status failed = sqliteFailure(rc);
        rollback(owner);
        return failed;
    }
    finishTransaction();
    return {};
}

void ReminderStore::rollback(const LockOwner& owner) {
    if (!ownsTransaction(owner)) {
        return;
    }
    releaseReads();
    if (sqlite3_get_autocommit(db_.get()) == 0) {
        db_.exec("ROLLBACK");
    }
    ++writeCount_; // what was read inside is no longer what the file holds
    finishTransaction();
}

} // namespace vocalert::store
