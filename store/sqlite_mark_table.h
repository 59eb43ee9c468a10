#pragma once
// The small tables the program keeps beside the reminders (the scan's marks, the missed
// list, the snoozes): made when first written, read as empty while they do not exist, so
// that a file made before them opens as it is. Each step leaves the error it ends with as
// the current error, as the store's own steps do.

#include "store/reminder_store.h"
#include "store/sqlite_handle.h"

#include <optional>

namespace vocalert::store {

// Whether the file has `table`; nullopt when the look fails.
std::optional<bool> markTableExists(ReminderStore& store, const char* table);

// Runs `createSql` (a CREATE TABLE IF NOT EXISTS); false when it fails.
bool createMarkTable(ReminderStore& store, const char* createSql);

// Steps a statement that returns no rows and resets it; clears the error when it ends well.
void runToEnd(ReminderStore& store, SqliteStatement* statement);

} // namespace vocalert::store
