#pragma once
// What the procedures of a thread reach while it has been handed no store of reminders
// (store/store_context.h; a thread that never opens REMINDER, a tool that never opens one):
// nothing is open, every operation fails as on a closed file (37, the file not open), and
// it cannot be opened; the shell's opening hands a thread the program's own store
// (shell/program_store.h).

#include "store/reminder_backend.h"
#include "store/reminder_file_name.h"

namespace vocalert::store {

class ClosedStore final : public ReminderBackend {
public:
    Status open() override;
    Status create() override;
    Status rebuildKeys() override;
    void close() override {}
    bool isOpen() const override { return false; }
    Status requireOpen() const override;

    Result<std::optional<schema::StoredRow>> readRow(std::int64_t recno) override;
    Result<std::int64_t> insertRow(const ReminderRecord& record) override;
    Status updateRow(std::int64_t recno, const ReminderRecord& record,
                     const ReminderRecord& stored) override;
    Result<bool> deleteRow(std::int64_t recno) override;

    std::uint64_t writeCount() const override { return 0; }
    std::uint64_t readEpoch() const override { return 0; }
    void wrote() override {}

    void releaseReadsLater() override {}
    void releaseReads() override {}
    void attach(ReadHolder*) override {}
    void detach(ReadHolder*) override {}

    Status tryBegin(const LockOwner& owner) override;
    Result<bool> tryBeginWrite(const LockOwner& owner) override;
    Status tryCommit(const LockOwner& owner) override;
    Result<MinuteClaim> tryClaimMinute(const LockOwner& owner, qint64 minute) override;
    std::optional<Result<bool>> advanceSeenMarkAlone(qint64) override { return std::nullopt; }
    void rollback(const LockOwner&) override {}
    bool inTransaction() const override { return false; }
    bool ownsTransaction(const LockOwner&) const override { return false; }
    std::uint64_t transactionSerial() const override { return 0; }

    bool checking() const override { return false; }
    bool checkEnded() const override { return false; }
    Status checkVerdict() override;
    void checkSettled(bool) override {}
    std::uint64_t checkSerial() const override { return 0; }
    std::uint64_t commits() const override { return 0; }

    Result<std::unique_ptr<RowRun>> startRun(Order order, Direction direction,
                                             const Bound& bound) override;
    Result<bool> holdsDuplicate(ReminderKey key, const ReminderRecord& buffer,
                                std::int64_t recno) override;
    Result<std::vector<std::int64_t>>
    findInDateKey(const std::vector<DateTimeRanges>& series) override;
    std::optional<ChangeMark> changeMark() const override { return std::nullopt; }
    SideTables& sideTables() override;
    QString location() const override { return {}; }
    std::optional<bool> tryHoldReservation(std::uint32_t) override { return std::nullopt; }
    void releaseReservation(std::uint32_t) override {}
    QString name() const override { return reminderFileName(); }
    Result<QDateTime> keepRecording(const QString& name, const QByteArray& sound) override;
    Result<std::optional<KeptRecording>> recordingAfter(const QString& name,
                                                        const QDateTime& since) override;
    Status forgetRecording(const QString& name) override;
};

} // namespace vocalert::store
