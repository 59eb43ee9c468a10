/*
 * Answers for a store with no file behind it. An operation that has a status to return fails
 * through one helper, notOpen(), and the members defined in the header give neutral answers such
 * as false, zero or nothing. The object holds no state, so open() and create() change nothing and
 * no order of calls matters. Side-table requests go to a second stateless class, reached through
 * sideTables(), that fails in the same way.
 */
#include "store/closed_store.h"

#include "core/error_state.h"
#include "store/side_tables.h"

namespace vocalert::store {

namespace {

// The status of every operation on no file.
Status notOpen() {
    // A plain Status also serves the methods that return a Result: it converts to a failed one, so
    // the caller finds ok() false and passes the status on.
    return Status(core::ErrorCode::FileNotOpen);
}

// The side tables of no file: none can be read or written.
class ClosedSideTables final : public SideTables {
public:
    // Failing differs from succeeding with nothing: an empty optional would say that a file was
    // read and held no mark.
    Result<std::optional<qint64>> readScanMark() override { return notOpen(); }
    Status writeScanMark(qint64) override { return notOpen(); }
    Result<std::optional<qint64>> readSeenMark() override { return notOpen(); }
    Status writeSeenMark(qint64) override { return notOpen(); }
    Result<std::vector<MissedEntry>> readMissed() override { return notOpen(); }
    Status addMissed(const MissedEntry&) override { return notOpen(); }
    Status removeMissed(std::uint32_t) override { return notOpen(); }
    Status addSnooze(const Snooze&) override { return notOpen(); }
    Result<std::vector<Snooze>> readSnoozesUpTo(qint64) override { return notOpen(); }
    Result<std::vector<Snooze>> readSnoozes() override { return notOpen(); }
    Status removeSnooze(qint64) override { return notOpen(); }
    Status writeRecurrence(const Recurrence&) override { return notOpen(); }
    Result<std::optional<Recurrence>> readRecurrence(std::uint32_t) override { return notOpen(); }
    Result<std::vector<Recurrence>> readRecurrences() override { return notOpen(); }
    Status removeRecurrence(std::uint32_t) override { return notOpen(); }
};

} // namespace

// Opening fails as well, so isOpen() can stay a constant false and no caller can bring this object
// into another state.
Status ClosedStore::open() {
    return notOpen();
}
Status ClosedStore::create() {
    return notOpen();
}
Status ClosedStore::rebuildKeys() {
    return notOpen();
}
Status ClosedStore::requireOpen() const {
    return notOpen();
}
Result<std::optional<schema::StoredRow>> ClosedStore::readRow(std::int64_t) {
    return notOpen();
}
Result<std::int64_t> ClosedStore::insertRow(const ReminderRecord&) {
    return notOpen();
}
Status ClosedStore::updateRow(std::int64_t, const ReminderRecord&, const ReminderRecord&) {
    return notOpen();
}
Result<bool> ClosedStore::deleteRow(std::int64_t) {
    return notOpen();
}
Status ClosedStore::tryBegin(const LockOwner&) {
    return notOpen();
}
Result<MinuteClaim> ClosedStore::tryClaimMinute(const LockOwner&, qint64) {
    return notOpen();
}
Result<bool> ClosedStore::tryBeginWrite(const LockOwner&) {
    return notOpen();
}
Status ClosedStore::tryCommit(const LockOwner&) {
    return notOpen();
}
Status ClosedStore::checkVerdict() {
    return notOpen();
}
// A null run in a successful Result means to KeyCursor::read that no record can be found, so the
// missing file has to be reported as a failure.
Result<std::unique_ptr<RowRun>> ClosedStore::startRun(Order, Direction, const Bound&) {
    return notOpen();
}
// Answering false would tell the caller that the key is free.
Result<bool> ClosedStore::holdsDuplicate(ReminderKey, const ReminderRecord&, std::int64_t) {
    return notOpen();
}
// findPlayableInDateKey returns this status before it looks at any record number.
Result<std::vector<std::int64_t>> ClosedStore::findInDateKey(const std::vector<DateTimeRanges>&) {
    return notOpen();
}
Result<QDateTime> ClosedStore::keepRecording(const QString&, const QByteArray&) {
    return notOpen();
}
Result<std::optional<ReminderBackend::KeptRecording>>
ClosedStore::recordingAfter(const QString&, const QDateTime&) {
    return notOpen();
}
Status ClosedStore::forgetRecording(const QString&) {
    return notOpen();
}
SideTables& ClosedStore::sideTables() {
    // Built on the first call and shared by every ClosedStore. It has no members, so threads can
    // use it together without a lock, and the reference stays good after the ClosedStore that gave
    // it is gone.
    static ClosedSideTables none;
    return none;
}

} // namespace vocalert::store
