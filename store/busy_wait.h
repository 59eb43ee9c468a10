#pragma once
// How long SQLite itself waits for a lock on the store's connection, and the statements
// that must not wait inside SQLite at all.

#include "store/sqlite_handle.h"

namespace vocalert::store {

// How long a read waits inside SQLite for another station's commit to finish. Writes,
// commits and opening never wait inside SQLite: they try without a wait and wait on a
// timer between tries (store/lock_wait.h), so that the program's other windows go on.
constexpr int ReadBusyTimeoutMs = 2000;

// Runs one statement with SQLite's own busy wait off: a lock taken fails it at once.
int execNoWait(SqliteDatabase& db, const char* sql);

} // namespace vocalert::store
