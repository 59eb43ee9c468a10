#pragma once
// One event or to-do of a calendar made into the reminder that an import would make: its
// text, the local date and time it reminds at (its first alarm's moment, else its start, or
// a to-do's due time), its recurrence, and its sound.

#include "calendar/import_plan.h"

#include <QDateTime>

#include <libical/ical.h>

#include <optional>

namespace vocalert::calendar {

// The reminder of `entry` (a VEVENT or VTODO); nothing when it cannot be made, with the
// reason in `whyNot`. `now` places a recurring reminder at its next occurrence.
std::optional<PlannedReminder> readEntry(icalcomponent* entry, const QDateTime& now,
                                         QString& whyNot);

} // namespace vocalert::calendar
