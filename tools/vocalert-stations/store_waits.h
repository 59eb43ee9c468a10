#pragma once
// Opening a store and taking its write lock for a command that runs once: another station
// may hold the lock for a moment (its minute scan, a change being saved), so each step that
// meets a lock is tried again, the event loop running meanwhile (the reminder file's check
// and the server's notifications arrive through it), until a wait limit has passed.

#include "store/reminder_backend.h"
#include "store/status.h"

#include <functional>

namespace stations_tool {

// How long a step waits for another station's lock before it fails.
inline constexpr int ToolLockWaitMs = 15000;

// Opens `store`; `make`: made first when it does not exist yet (a new reminder file, the
// tables on a server). Waits for the reminder file's check of every page and gives what it
// found.
vocalert::store::Status openStore(vocalert::store::ReminderBackend& store, bool make);

// Opens a transaction of `owner` on `store`, waiting for other stations' locks.
vocalert::store::Status beginWaiting(vocalert::store::ReminderBackend& store,
                                     const vocalert::store::LockOwner& owner);
// Commits it, waiting while other stations' reads keep the file from committing.
vocalert::store::Status commitWaiting(vocalert::store::ReminderBackend& store,
                                      const vocalert::store::LockOwner& owner);

} // namespace stations_tool
