#pragma once
// A store's transaction role: the transactions of an owner (store/lock_owner.h), and the
// minute scan's claim of a minute made with one. Nothing here waits: a lock fails a try at
// once (90, the driver's lock code), and the caller waits between tries
// (store/lock_wait.h, retryStatusWhileLocked). Each gives its result or the status of its
// failure and leaves the runtime's current error alone.

#include "store/lock_owner.h"
#include "store/scan_mark.h"
#include "store/status.h"

#include <QtGlobal>

#include <cstdint>
#include <optional>

namespace vocalert::store {

class TransactionRole {
public:
    virtual ~TransactionRole() = default;

    // Opens an explicit transaction for the owner (one already the owner's succeeds).
    virtual Status tryBegin(const LockOwner& owner) = 0;
    // Makes the write lock the owner's for one write: inside the owner's own transaction
    // nothing is needed (false); otherwise a transaction of that one write opens (true),
    // which the writer ends with tryCommit or rollback.
    virtual Result<bool> tryBeginWrite(const LockOwner& owner) = 0;
    // Commits the owner's transaction (nothing when it holds none). Left open when other
    // stations' reads keep it from committing (a lock: try again); rolled back on any other
    // failure.
    virtual Status tryCommit(const LockOwner& owner) = 0;
    // Undoes the owner's transaction; nothing when it holds none.
    virtual void rollback(const LockOwner& owner) = 0;
    virtual bool inTransaction() const = 0;
    virtual bool ownsTransaction(const LockOwner& owner) const = 0;
    virtual std::uint64_t transactionSerial() const = 0;

    // The minute scan's claim of `minute` (a wall-clock minute index, store/scan_mark.h):
    // exactly one scan of one station plays a minute. Claimed: `owner`'s transaction is
    // open with the write lock, and the scan mark in it says `minute`, so that the plays'
    // writes and the mark commit together; a claim rolled back, or gone with its station,
    // leaves the minute to the next scan. Taken: the scan mark covers the minute
    // (store::markCovers), and no transaction is open. A lock that keeps the claim from
    // being made or finished fails with 90 as tryBegin does, for the caller to try again
    // (a claim made and waiting for the write lock stays `owner`'s meanwhile; rollback
    // gives it up).
    virtual Result<MinuteClaim> tryClaimMinute(const LockOwner& owner, qint64 minute) = 0;
    // Moves the seen mark (store/missed_marks.h) on to `minute` when it is before it, as a
    // write of its own that waits for no lock: true when it moved, false when it was there
    // already or a lock kept it from being written now. Nothing when the store writes its
    // marks only inside a write transaction (the file, whose every write takes its one
    // lock): the caller then begins one.
    virtual std::optional<Result<bool>> advanceSeenMarkAlone(qint64 minute) = 0;

protected:
    TransactionRole() = default;
    TransactionRole(const TransactionRole&) = default;
    TransactionRole& operator=(const TransactionRole&) = default;
};

} // namespace vocalert::store
