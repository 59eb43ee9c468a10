// The store's transactions: nothing here waits; a lock taken fails a try at once.
#include "core/error_state.h"
#include "store/busy_wait.h"
#include "store/lock_wait.h"
#include "store/minute_claim.h"
#include "store/reminder_store.h"

namespace vocalert::store {

int ReminderStore::tryBeginImmediate() {
    releaseReads();
    if (const int rc = execNoWait(db_, "BEGIN IMMEDIATE"); rc != SQLITE_OK) {
        return sqliteFailed(rc);
    }
    runtime::clearError();
    return 0;
}

int ReminderStore::tryBegin(const void* owner) {
    if (!requireOpen()) {
        return 37;
    }
    if (transaction_.explicitBy(owner)) {
        runtime::clearError();
        return 0;
    }
    if (int code = tryTakeWriteLock(); code != 0) {
        return code;
    }
    transaction_.beginExplicit(owner);
    return 0;
}

int ReminderStore::tryClaimMinute(const void* owner, qint64 minute, MinuteClaim& claim) {
    return claimUnderWriteLock(*this, owner, minute, claim);
}

int ReminderStore::tryTakeWriteLock() {
    if (check_.refuseWrites()) {
        return int(runtime::ErrorCode::DriverError);
    }
    if (transaction_.held()) {
        // Another window of this program holds the lock: to this thread that is the same
        // as another station holding it. (A write joining that window's transaction would
        // be undone by its roll-back.) It is waited for as for another station.
        setLockTaken();
        return int(runtime::ErrorCode::DriverError);
    }
    return tryBeginImmediate();
}

int ReminderStore::tryBeginWrite(const void* owner, bool& implicit) {
    implicit = false;
    if (!requireOpen()) {
        return 37;
    }
    if (ownsTransaction(owner)) {
        runtime::clearError();
        return 0; // the write belongs to the owner's own transaction
    }
    if (int code = tryTakeWriteLock(); code != 0) {
        return code;
    }
    transaction_.beginImplicit(owner);
    implicit = true;
    return 0;
}

void ReminderStore::finishTransaction() {
    transaction_.end();
    reads_.advance();
}

int ReminderStore::tryCommit(const void* owner) {
    if (!ownsTransaction(owner)) {
        runtime::clearError();
        return 0;
    }
    releaseReads();
    const int rc = execNoWait(db_, "COMMIT");
    if (rc == SQLITE_BUSY) {
        return sqliteFailed(rc); // still open: other stations are reading
    }
    int code = 0;
    if (rc != SQLITE_OK) {
        // A commit that cannot finish is undone, and says so, rather than left hanging.
        code = sqliteFailed(rc);
        rollback(owner);
    } else {
        runtime::clearError();
        finishTransaction();
    }
    return code;
}

int ReminderStore::rollback(const void* owner) {
    if (!ownsTransaction(owner)) {
        return 0;
    }
    releaseReads();
    if (sqlite3_get_autocommit(db_.get()) == 0) {
        db_.exec("ROLLBACK");
    }
    ++writeCount_; // what was read inside is no longer what the file holds
    finishTransaction();
    return 0;
}

} // namespace vocalert::store
