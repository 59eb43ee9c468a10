#pragma once
// Emptying the target of a copy inside its transaction: its records, missed list and
// snoozes (--replace), and the scan's marks, which a copy always takes from its source
// (the marks of a store without reminders only say that some station once scanned it).

#include "store_contents.h"

#include "store/reminder_backend.h"
#include "store/status.h"

namespace stations_tool {

// Removes everything `held` lists from `store`, and the recordings the store keeps of it
// (a server's; the reminder file keeps none).
vocalert::store::Status emptyReminders(vocalert::store::ReminderBackend& store,
                                       const StoreContents& held);

// Removes the scan mark and the seen mark that `held` shows.
vocalert::store::Status clearMarks(vocalert::store::ReminderBackend& store,
                                   const StoreContents& held);

} // namespace stations_tool
