#pragma once
// The recurrence rules of the reminders that recur, kept in REMINDER (table
// reminder_recurrence) by the reminder's identifier (REM:WORDID). The reminder's record is
// kept as a dated reminder at its next occurrence; the rule says where it goes after that.
// A file without the table, or a program that does not know it, sees every reminder as it
// is: dated, or daily with no date.
//
// A rule's series starts at its first occurrence (a day number and a time value, as in
// core/date_time.h), so that INTERVAL and COUNT keep counting from there however often the
// record moves on. Every function gives its status (37 file not open, 90 SQLite failed),
// left as the runtime error too. The writes are meant for the inside of the caller's
// write transaction and create their table when missing. Deleting a reminder deletes its
// rule in the same write.

#include "store/status.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <vector>

namespace vocalert::store {

class ReminderBackend;

// The longest rule text kept; the form's rules are far shorter.
inline constexpr int RuleTextMax = 1000;

struct Recurrence {
    std::uint32_t wordId = 0;
    QByteArray rule;      // the RRULE value, as store/recurrence_rule.h writes it
    qint32 startDate = 0; // the series' first occurrence: its day number
    qint32 startTime = 0; // and its time value

    bool operator==(const Recurrence&) const = default;
};

// Keeps `recurrence` as the rule of its reminder, in place of any rule it had.
Status writeRecurrence(ReminderBackend& store, const Recurrence& recurrence);

// The rule of the reminder `wordId`, or nothing when it does not recur.
Result<std::optional<Recurrence>> readRecurrence(ReminderBackend& store, std::uint32_t wordId);

// Every rule, in the order of the identifiers.
Result<std::vector<Recurrence>> readRecurrences(ReminderBackend& store);

// Makes the reminder `wordId` one that does not recur (nothing to do when it did not).
Status removeRecurrence(ReminderBackend& store, std::uint32_t wordId);

} // namespace vocalert::store
