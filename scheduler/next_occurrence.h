#pragma once
// Where a recurring reminder goes after the last play of an occurrence: to its rule's next
// occurrence (store/recurrences.h), as a dated reminder there with its full count again.

#include "store/recurrences.h"
#include "store/reminder_backend.h"
#include "store/reminder_record.h"

#include <optional>

namespace vocalert::scheduler {

enum class Advance {
    NotRecurring, // no rule: a dated or daily reminder as any other
    Moved,        // the record is at its next occurrence, with every play to come
    Ended,        // the rule has no occurrence after this one (UNTIL, COUNT)
    Failed,       // the rule could not be read (the runtime error says why)
};

// Moves `record` to the first occurrence of `recurrence` after the one it is set to (its
// mirrored date and time): date, time and their mirrored values, and the repeat count from
// its mirrored count. A rule that does not read leaves the record as it is and ends the
// series.
Advance moveToNextOccurrence(store::ReminderRecord& record, const store::Recurrence& recurrence);

// The same after the first occurrence later than `after` (a day number and a time value):
// Missed Reminders' Dismiss moves a reminder past the occurrences it missed.
Advance moveToOccurrenceAfter(store::ReminderRecord& record, const store::Recurrence& recurrence,
                              qint32 afterDate, qint32 afterTime);

// Reads the reminder's rule in `store` and moves the record on with it.
Advance advanceOccurrence(store::ReminderBackend& store, store::ReminderRecord& record);

} // namespace vocalert::scheduler
