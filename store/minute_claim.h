#pragma once
// The minute scan's claim of a minute under the write lock, as a store whose every write
// takes one lock for the whole store (the reminder file) makes it: the lock first, then the
// scan mark read under it and written when it does not cover the minute. Two scans of one
// minute take the lock one after the other; the second finds the mark written.

#include "store/reminder_backend.h"

namespace vocalert::store {

// ReminderBackend::tryClaimMinute for `store` in that way.
int claimUnderWriteLock(ReminderBackend& store, const void* owner, qint64 minute,
                        MinuteClaim& claim);

} // namespace vocalert::store
