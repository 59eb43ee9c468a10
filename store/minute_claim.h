#pragma once
// The minute scan's claim of a minute under the write lock, as a store whose every write
// takes one lock for the whole store (the reminder file) makes it: the lock first, then the
// scan mark read under it and written when it does not cover the minute. Two scans of one
// minute take the lock one after the other; the second finds the mark written.

#include "store/side_tables.h"
#include "store/transaction_role.h"

namespace vocalert::store {

// TransactionRole::tryClaimMinute for `store`, whose side tables are `tables`, in that way.
Result<MinuteClaim> claimUnderWriteLock(TransactionRole& store, SideTables& tables,
                                        const LockOwner& owner, qint64 minute);

} // namespace vocalert::store
