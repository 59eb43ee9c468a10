// The minute scan's claim and the seen mark on the server: single conditional statements,
// so that the stations of an office meet in a minute without a queue for the write lock.
//
// The claim is the scan mark's row, moved to the minute inside the minute's transaction
// only when it does not cover the minute yet. The row lock it takes lasts to the commit: a
// second station's claim of the same minute waits on the server for that commit (never a
// client's retries, never an error in the server's log), then finds the mark moved and
// leaves at once. A claim whose station dies before it commits ends with the session: the
// server undoes the mark and the plays' writes together, and the station waiting next
// finds the mark where it was and claims the minute itself.
#include "stations/server_store.h"

#include "core/error_state.h"
#include "store/lock_wait.h"
#include "store/scan_mark.h"

namespace vocalert::stations {

using core::ErrorCode;

namespace {

// The claim, with the hour the wall clock repeats in autumn as store::markCovers has it.
constexpr const char* ClaimSql =
    "INSERT INTO scan_mark (id, minute) VALUES (1, $1) ON CONFLICT (id) DO UPDATE "
    "SET minute = excluded.minute "
    "WHERE scan_mark.minute < excluded.minute OR scan_mark.minute - $2 > excluded.minute "
    "RETURNING minute";

// How long a claim waits on the server for another station's claim to commit or end: its
// plays, and its own wait for the write lock, with room to spare. A station that hangs
// without its connection ending holds the others no longer than this.
constexpr const char* ClaimWaitSql = "SET LOCAL lock_timeout = 5000";

// The seen mark moved on only when it is before the minute and no other session holds
// its row (a missed-reminder check writing it under the write lock): a held row is
// skipped, not waited for. A store with no row yet gets one.
constexpr const char* AdvanceSeenSql =
    "WITH free AS (SELECT id FROM scan_seen WHERE id = 1 AND minute < $1 "
    "FOR UPDATE SKIP LOCKED), "
    "moved AS (UPDATE scan_seen s SET minute = $1 FROM free WHERE s.id = free.id "
    "RETURNING 1), "
    "made AS (INSERT INTO scan_seen (id, minute) SELECT 1, $1 "
    "WHERE NOT EXISTS (SELECT 1 FROM scan_seen) ON CONFLICT (id) DO NOTHING RETURNING 1) "
    "SELECT (SELECT count(*) FROM moved) + (SELECT count(*) FROM made)";

store::Status lockTakenByWindow() {
    return store::Status::driver(
        QStringLiteral("55P03"),
        QStringLiteral("could not obtain lock on relation \"write_lock\""));
}

} // namespace

store::Result<store::MinuteClaim> ServerStore::tryClaimMinute(const store::LockOwner& owner,
                                                              qint64 minute) {
    if (!open_) {
        return store::Status(ErrorCode::FileNotOpen);
    }
    if (lostOwner_ == &owner) {
        return lostStatus();
    }
    if (claimPending_ && transaction_.explicitBy(owner)) {
        return takeClaimedWriteLock(owner);
    }
    if (transaction_.held()) {
        return lockTakenByWindow(); // another window of this program writes: as for the lock
    }
    releaseReads();
    if (const store::Result<pq::Result> begun = query({}, "BEGIN", {}); !begun.ok()) {
        return begun.status();
    }
    transaction_.beginExplicit(owner);
    store::Result<pq::Result> claimed = query({}, ClaimWaitSql, {});
    if (claimed.ok()) {
        claimed = query("claim_minute", ClaimSql,
                        pq::Params().int64(minute).int64(store::RepeatedHourMinutes));
    }
    if (!claimed.ok()) {
        rollback(owner);
        return claimed.status();
    }
    if (claimed->rows() == 0) {
        // Another station played the minute: it committed while this claim waited, or
        // before.
        rollback(owner);
        return store::MinuteClaim::Taken;
    }
    claimPending_ = true;
    return takeClaimedWriteLock(owner);
}

store::Result<store::MinuteClaim> ServerStore::takeClaimedWriteLock(const store::LockOwner& owner) {
    // The plays write reminders that a form of another station may hold the write lock
    // for. The try runs under a savepoint, so that a lock taken undoes the try alone and
    // the claim waits on, held.
    store::Result<pq::Result> locked = query({}, "SAVEPOINT claim_lock", {});
    if (locked.ok()) {
        locked = query("write_lock", "LOCK TABLE write_lock IN EXCLUSIVE MODE NOWAIT", {});
    }
    if (!locked.ok()) {
        if (!transaction_.ownedBy(owner) || !connection_.isOk()) {
            return locked.status(); // the connection went, and the claim with it
        }
        pq::Result undone = connection_.exec("ROLLBACK TO SAVEPOINT claim_lock");
        if (!undone.isOk()) {
            store::Status lost = failure(undone);
            rollback(owner);
            return lost;
        }
        return locked.status();
    }
    claimPending_ = false;
    return store::MinuteClaim::Claimed;
}

std::optional<store::Result<bool>> ServerStore::advanceSeenMarkAlone(qint64 minute) {
    if (store::Status open = requireOpen(); !open.ok()) {
        return store::Result<bool>(open);
    }
    if (transaction_.held()) {
        // On this connection the statement would join another window's transaction.
        return store::Result<bool>(false);
    }
    const store::Result<pq::Result> moved =
        query("advance_seen_mark", AdvanceSeenSql, pq::Params().int64(minute));
    if (!moved.ok()) {
        return store::Result<bool>(moved.status());
    }
    return store::Result<bool>(moved->rows() == 1 && moved->int64(0, 0).value_or(0) > 0);
}

} // namespace vocalert::stations
