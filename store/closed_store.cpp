#include "store/closed_store.h"

#include "core/error_state.h"
#include "store/side_tables.h"

namespace vocalert::store {

namespace {

int notOpen() {
    runtime::setError(runtime::ErrorCode::FileNotOpen);
    return int(runtime::ErrorCode::FileNotOpen);
}

Status notOpenStatus() {
    notOpen();
    return Status::fromCurrentError();
}

// The side tables of no file: none can be read or written.
class ClosedSideTables final : public SideTables {
public:
    Result<std::optional<qint64>> readScanMark() override { return notOpenStatus(); }
    Status writeScanMark(qint64) override { return notOpenStatus(); }
    Result<std::optional<qint64>> readSeenMark() override { return notOpenStatus(); }
    Status writeSeenMark(qint64) override { return notOpenStatus(); }
    Result<std::vector<MissedEntry>> readMissed() override { return notOpenStatus(); }
    Status addMissed(const MissedEntry&) override { return notOpenStatus(); }
    Status removeMissed(std::uint32_t) override { return notOpenStatus(); }
    Status addSnooze(const Snooze&) override { return notOpenStatus(); }
    Result<std::vector<Snooze>> readSnoozesUpTo(qint64) override { return notOpenStatus(); }
    Result<std::vector<Snooze>> readSnoozes() override { return notOpenStatus(); }
    Status removeSnooze(qint64) override { return notOpenStatus(); }
    Status writeRecurrence(const Recurrence&) override { return notOpenStatus(); }
    Result<std::optional<Recurrence>> readRecurrence(std::uint32_t) override {
        return notOpenStatus();
    }
    Result<std::vector<Recurrence>> readRecurrences() override { return notOpenStatus(); }
    Status removeRecurrence(std::uint32_t) override { return notOpenStatus(); }
};

} // namespace

Status ClosedStore::open() {
    return notOpenStatus();
}
Status ClosedStore::create() {
    return notOpenStatus();
}
Status ClosedStore::rebuildKeys() {
    return notOpenStatus();
}
bool ClosedStore::requireOpen() {
    notOpen();
    return false;
}
std::optional<schema::StoredRow> ClosedStore::readRow(std::int64_t, int& rc) {
    rc = notOpen();
    return std::nullopt;
}
int ClosedStore::insertRow(const ReminderRecord&, std::int64_t&) {
    return notOpen();
}
int ClosedStore::updateRow(std::int64_t, const ReminderRecord&, const ReminderRecord&) {
    return notOpen();
}
int ClosedStore::deleteRow(std::int64_t, bool& found) {
    found = false;
    return notOpen();
}
int ClosedStore::tryBegin(const void*) {
    return notOpen();
}
int ClosedStore::tryClaimMinute(const void*, qint64, MinuteClaim&) {
    return notOpen();
}
int ClosedStore::tryBeginWrite(const void*, bool& implicit) {
    implicit = false;
    return notOpen();
}
int ClosedStore::tryCommit(const void*) {
    return notOpen();
}
Status ClosedStore::checkVerdict() {
    return notOpenStatus();
}
std::unique_ptr<RowRun> ClosedStore::startRun(Order, Direction, const Bound&) {
    notOpen();
    return nullptr;
}
bool ClosedStore::holdsDuplicate(ReminderKey, const ReminderRecord&, std::int64_t) {
    notOpen();
    return false;
}
std::optional<std::vector<std::int64_t>>
ClosedStore::findInDateKey(const std::vector<DateTimeRanges>&) {
    notOpen();
    return std::nullopt;
}
Result<QDateTime> ClosedStore::keepRecording(const QString&, const QByteArray&) {
    return notOpenStatus();
}
Result<std::optional<ReminderBackend::KeptRecording>>
ClosedStore::recordingAfter(const QString&, const QDateTime&) {
    return notOpenStatus();
}
Status ClosedStore::forgetRecording(const QString&) {
    return notOpenStatus();
}
SideTables& ClosedStore::sideTables() {
    static ClosedSideTables none;
    return none;
}

} // namespace vocalert::store
