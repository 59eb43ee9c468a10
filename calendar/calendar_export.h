#pragma once
// The reminders of the thread's store as an export writes them (calendar/exported_reminder.h):
// every record in the store's order, or those of a selection, each with its recurrence
// rule and its recording (a store on a server's copy brought into the working folder
// first, as before a play).

#include "calendar/exported_reminder.h"
#include "store/status.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace vocalert::core {
class Thread;
}

namespace vocalert::calendar {

// Every reminder, or those whose identifiers `only` holds.
store::Result<std::vector<ExportedReminder>>
collectReminders(core::Thread& thread, const std::optional<std::set<std::uint32_t>>& only = {});

} // namespace vocalert::calendar
