// The side tables as the procedures reach them: those of the store they are handed.
#include "store/side_tables.h"

#include "store/reminder_backend.h"
#include "store/scan_mark.h"

namespace vocalert::store {

// The store is asked for its tables at the call and their result goes back unaltered, so a failed
// read stays apart from an empty optional, which in the SQLite tables means that no mark has been
// written yet.
Result<std::optional<qint64>> readScanMark(ReminderBackend& store) {
    return store.sideTables().readScanMark();
}
Status writeScanMark(ReminderBackend& store, qint64 minute) {
    return store.sideTables().writeScanMark(minute);
}
Result<std::optional<qint64>> readSeenMark(ReminderBackend& store) {
    return store.sideTables().readSeenMark();
}
Status writeSeenMark(ReminderBackend& store, qint64 minute) {
    return store.sideTables().writeSeenMark(minute);
}
Result<std::vector<MissedEntry>> readMissed(ReminderBackend& store) {
    return store.sideTables().readMissed();
}
Status addMissed(ReminderBackend& store, const MissedEntry& entry) {
    return store.sideTables().addMissed(entry);
}
Status removeMissed(ReminderBackend& store, std::uint32_t wordId) {
    return store.sideTables().removeMissed(wordId);
}
// Only a status comes back and `snooze` is const, so the caller does not learn the new id here; it
// comes with the entries of a later readSnoozes or readSnoozesUpTo.
Status addSnooze(ReminderBackend& store, const Snooze& snooze) {
    return store.sideTables().addSnooze(snooze);
}
Result<std::vector<Snooze>> readSnoozesUpTo(ReminderBackend& store, qint64 minute) {
    return store.sideTables().readSnoozesUpTo(minute);
}
Result<std::vector<Snooze>> readSnoozes(ReminderBackend& store) {
    return store.sideTables().readSnoozes();
}
// `id` is the snooze's own, while removeMissed and removeRecurrence take the reminder's wordId. A
// wordId converts to qint64 without an error, so the compiler does not catch a mix-up.
Status removeSnooze(ReminderBackend& store, qint64 id) {
    return store.sideTables().removeSnooze(id);
}
Status writeRecurrence(ReminderBackend& store, const Recurrence& recurrence) {
    return store.sideTables().writeRecurrence(recurrence);
}
Result<std::optional<Recurrence>> readRecurrence(ReminderBackend& store, std::uint32_t wordId) {
    return store.sideTables().readRecurrence(wordId);
}
Result<std::vector<Recurrence>> readRecurrences(ReminderBackend& store) {
    return store.sideTables().readRecurrences();
}
Status removeRecurrence(ReminderBackend& store, std::uint32_t wordId) {
    return store.sideTables().removeRecurrence(wordId);
}

} // namespace vocalert::store
