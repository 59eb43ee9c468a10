// The side tables as the procedures reach them: those of the current store.
#include "store/side_tables.h"

#include "store/current_store.h"
#include "store/scan_mark.h"

namespace vocalert::store {

namespace {
SideTables& tables() {
    return currentBackend().sideTables();
}
} // namespace

Result<std::optional<qint64>> readScanMark() {
    return tables().readScanMark();
}
Status writeScanMark(qint64 minute) {
    return tables().writeScanMark(minute);
}
Result<std::optional<qint64>> readSeenMark() {
    return tables().readSeenMark();
}
Status writeSeenMark(qint64 minute) {
    return tables().writeSeenMark(minute);
}
Result<std::vector<MissedEntry>> readMissed() {
    return tables().readMissed();
}
Status addMissed(const MissedEntry& entry) {
    return tables().addMissed(entry);
}
Status removeMissed(std::uint32_t wordId) {
    return tables().removeMissed(wordId);
}
Status addSnooze(const Snooze& snooze) {
    return tables().addSnooze(snooze);
}
Result<std::vector<Snooze>> readSnoozesUpTo(qint64 minute) {
    return tables().readSnoozesUpTo(minute);
}
Result<std::vector<Snooze>> readSnoozes() {
    return tables().readSnoozes();
}
Status removeSnooze(qint64 id) {
    return tables().removeSnooze(id);
}
Status writeRecurrence(const Recurrence& recurrence) {
    return tables().writeRecurrence(recurrence);
}
Result<std::optional<Recurrence>> readRecurrence(std::uint32_t wordId) {
    return tables().readRecurrence(wordId);
}
Result<std::vector<Recurrence>> readRecurrences() {
    return tables().readRecurrences();
}
Status removeRecurrence(std::uint32_t wordId) {
    return tables().removeRecurrence(wordId);
}

} // namespace vocalert::store
