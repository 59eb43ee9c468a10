// The side tables as the procedures reach them: those of the store they are handed, each
// call leaving its status as the runtime error too.
#include "store/missed_marks.h"
#include "store/recurrences.h"
#include "store/reminder_backend.h"
#include "store/scan_mark.h"
#include "store/side_tables.h"
#include "store/snoozes.h"

namespace vocalert::store {

namespace {
// Each call also leaves its status as the runtime's current error, for the procedures that
// read that.
Status left(Status status) {
    // Filled on success as well: after a call that failed with 90, a good one leaves 0, so the
    // runtime error speaks for the latest call alone.
    fillCurrentError(status);
    return status;
}
// Chosen for calls that return a value. Only the status is recorded; an empty optional or list
// with a good status counts as success.
template <class T> Result<T> left(Result<T> result) {
    fillCurrentError(result.status());
    return result;
}
} // namespace

Result<std::optional<qint64>> readScanMark(ReminderBackend& store) {
    return left(store.sideTables().readScanMark());
}
// No transaction is opened here; a caller that needs the mark and other writes to stand or fall
// together must already hold one.
Status writeScanMark(ReminderBackend& store, qint64 minute) {
    return left(store.sideTables().writeScanMark(minute));
}
Result<std::optional<qint64>> readSeenMark(ReminderBackend& store) {
    return left(store.sideTables().readSeenMark());
}
// The minute is passed on as given, without comparing it here with the mark already stored.
Status writeSeenMark(ReminderBackend& store, qint64 minute) {
    return left(store.sideTables().writeSeenMark(minute));
}
Result<std::vector<MissedEntry>> readMissed(ReminderBackend& store) {
    return left(store.sideTables().readMissed());
}
Status addMissed(ReminderBackend& store, const MissedEntry& entry) {
    return left(store.sideTables().addMissed(entry));
}
Status removeMissed(ReminderBackend& store, std::uint32_t wordId) {
    return left(store.sideTables().removeMissed(wordId));
}
// Gives back a status alone, so the caller does not learn from it which id removeSnooze would
// need.
Status addSnooze(ReminderBackend& store, const Snooze& snooze) {
    return left(store.sideTables().addSnooze(snooze));
}
Result<std::vector<Snooze>> readSnoozesUpTo(ReminderBackend& store, qint64 minute) {
    return left(store.sideTables().readSnoozesUpTo(minute));
}
Result<std::vector<Snooze>> readSnoozes(ReminderBackend& store) {
    return left(store.sideTables().readSnoozes());
}
// Takes the snooze's own id, unlike removeMissed and removeRecurrence, which go by wordId.
Status removeSnooze(ReminderBackend& store, qint64 id) {
    return left(store.sideTables().removeSnooze(id));
}
Status writeRecurrence(ReminderBackend& store, const Recurrence& recurrence) {
    return left(store.sideTables().writeRecurrence(recurrence));
}
// Has two layers to test: first the status, then whether the optional holds a recurrence.
Result<std::optional<Recurrence>> readRecurrence(ReminderBackend& store, std::uint32_t wordId) {
    return left(store.sideTables().readRecurrence(wordId));
}
Result<std::vector<Recurrence>> readRecurrences(ReminderBackend& store) {
    return left(store.sideTables().readRecurrences());
}
Status removeRecurrence(ReminderBackend& store, std::uint32_t wordId) {
    return left(store.sideTables().removeRecurrence(wordId));
}

} // namespace vocalert::store
