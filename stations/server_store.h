#pragma once
// The reminders on a PostgreSQL server shared by the stations of an office
// (stations/server_schema.h), as a store of reminders (store/reminder_backend.h): the same
// codes and behaviour as the reminder file, with these differences of kind:
// - the minute scan claims its minute with one conditional statement on the scan mark's
//   row, which another station's claim of the same minute waits for on the server; the
//   seen mark moves with one conditional statement of its own, outside any transaction;
// - the write lock of every station is the lock of the one row of write_lock, tried
//   without waiting (NOWAIT): a lock taken fails a try at once with 90 and the server's
//   "could not obtain lock" (SQLSTATE 55P03), and the caller waits between tries as for
//   the file;
// - the server keeps its own pages and indexes sound: there is no check at opening;
// - every write notifies the other stations (LISTEN/NOTIFY), whose change mark moves at
//   once, so their open lists read again within a second;
// - a lost connection fails the operation that found it (90, with libpq's text) and undoes
//   its transaction on the server; the next operation connects again;
// - the recordings (kept on the server, not in a shared folder) live as long as a reminder,
//   a reserved identifier or a snooze names them: a delete (or a change to another
//   recording) lets go of its reminder's in the same transaction, and an opening sweeps
//   away those nothing names any more.
// The server's own error text is the driver's text of error 90, its SQLSTATE the code.

#include "pq/connection.h"
#include "pq/listener.h"
#include "store/read_release.h"
#include "store/reminder_backend.h"
#include "store/side_tables.h"
#include "store/transaction_owner.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <set>

namespace vocalert::stations {

class ServerStore final : public store::ReminderBackend {
public:
    // `setting`: VOXNOTE.INI's [Stations] Server (stations/server_setting.h). A setting that
    // is refused fails every opening with 90 and the reason.
    explicit ServerStore(const QString& setting);
    // The store on the server VOXNOTE.INI names; nothing when it names none.
    static std::unique_ptr<ServerStore> fromSettings();
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;
    ~ServerStore() override;

    // open gives 0, 2 (no reminder tables on the server yet), 47 (tables not ours, or of
    // another version), 52 (already open) or 90 (the server's or libpq's text).
    store::Status open() override;
    // Why the last opening refused the server's tables with 47 (stations/server_schema.h);
    // empty when it did not. It is also logged as a warning (standard error).
    const QString& refusal() const { return refusal_; }
    store::Status create() override;
    store::Status rebuildKeys() override;
    void close() override;
    bool isOpen() const override { return open_; }
    store::Status requireOpen() const override;

    store::Result<std::optional<store::schema::StoredRow>> readRow(std::int64_t recno) override;
    store::Result<std::int64_t> insertRow(const store::ReminderRecord& record) override;
    store::Status updateRow(std::int64_t recno, const store::ReminderRecord& record,
                            const store::ReminderRecord& stored) override;
    store::Result<bool> deleteRow(std::int64_t recno) override;

    std::uint64_t writeCount() const override { return writeCount_; }
    std::uint64_t readEpoch() const override { return reads_.epoch(); }
    void wrote() override;

    void releaseReadsLater() override { reads_.releaseLater(); }
    void releaseReads() override { reads_.releaseNow(); }
    void attach(store::ReadHolder* holder) override { reads_.attach(holder); }
    void detach(store::ReadHolder* holder) override { reads_.detach(holder); }

    store::Status tryBegin(const store::LockOwner& owner) override;
    store::Result<bool> tryBeginWrite(const store::LockOwner& owner) override;
    store::Status tryCommit(const store::LockOwner& owner) override;
    void rollback(const store::LockOwner& owner) override;
    bool inTransaction() const override { return transaction_.held(); }
    // A transaction the server undid is still its owner's until it commits (which fails)
    // or rolls back; every write in it fails meanwhile.
    bool ownsTransaction(const store::LockOwner& owner) const override {
        return transaction_.ownedBy(owner) || (lostOwner_ == &owner);
    }
    std::uint64_t transactionSerial() const override { return transaction_.serial(); }

    // The minute's claim and the seen mark as conditional statements of their own
    // (server_minute_claim.cpp): no station waits for the write lock to learn that another
    // has the minute, and none takes it for a minute with nothing due.
    store::Result<store::MinuteClaim> tryClaimMinute(const store::LockOwner& owner,
                                                     qint64 minute) override;
    std::optional<store::Result<bool>> advanceSeenMarkAlone(qint64 minute) override;

    // The server checks its own pages: no check runs, none ends.
    bool checking() const override { return false; }
    bool checkEnded() const override { return false; }
    store::Status checkVerdict() override { return {}; }
    void checkSettled(bool) override {}
    std::uint64_t checkSerial() const override { return 0; }

    std::uint64_t commits() const override { return commits_; }

    store::Result<std::unique_ptr<store::RowRun>>
    startRun(store::Order order, store::Direction direction, const store::Bound& bound) override;
    store::Result<bool> holdsDuplicate(store::ReminderKey key, const store::ReminderRecord& buffer,
                                       std::int64_t recno) override;
    store::Result<std::vector<std::int64_t>>
    findInDateKey(const std::vector<store::DateTimeRanges>& series) override;
    std::optional<store::ChangeMark> changeMark() const override;
    store::SideTables& sideTables() override { return *sideTables_; }
    QString location() const override;
    std::optional<bool> tryHoldReservation(std::uint32_t id) override;
    void releaseReservation(std::uint32_t id) override;
    // The setting with any password in it masked (pq/password_mask.h): it names the store
    // in boxes and printed texts.
    QString name() const override;
    store::Result<QDateTime> keepRecording(const QString& name, const QByteArray& sound) override;
    store::Result<std::optional<KeptRecording>> recordingAfter(const QString& name,
                                                               const QDateTime& since) override;
    store::Status forgetRecording(const QString& name) override;

    // For the parts of this store: runs a statement, connecting again first when the
    // connection was lost; a failure gives its status (90, or 40 for a duplicate key when
    // `write`).
    store::Result<pq::Result> query(const QByteArray& name, const QByteArray& sql,
                                    const pq::Params& params, bool write = false);
    // A failed result as a status (90); a lost connection is taken note of.
    store::Status failure(const pq::Result& result);
    pq::Connection& connection() { return connection_; }
    // The recording that `waveField` (a reminder's or a snooze's REM:WAVEFILE bytes) names
    // is dropped when no reminder, no snooze and no reserved identifier names it any more;
    // in the caller's transaction. Fails with 90.
    store::Status dropUnnamedRecording(const QByteArray& waveField);
    // A snooze just kept: the recording it names is kept again from this station's copy
    // when the server holds it no more.
    void keepForSnooze(const QByteArray& waveField);
    // A write was made: the other stations are told, when its transaction commits.
    void notifyWrite();

private:
    // Connects again when the connection was lost; fails with 90 (08006 when a
    // transaction went with it).
    store::Status connected();
    bool takeReservationLock(std::uint32_t id);
    store::Status connectAndCheck(bool allowEmpty);
    store::Status tryTakeWriteLock();
    store::Result<store::MinuteClaim> takeClaimedWriteLock(const store::LockOwner& owner);
    void transactionLost();
    void finishTransaction();
    static store::Status lostStatus();
    void sweepRecordings();

    QString setting_; // as VOXNOTE.INI gives it: never shown as it is
    QByteArray conninfo_;
    QString settingProblem_;
    QString refusal_;
    pq::Connection connection_;
    std::unique_ptr<pq::Listener> listener_;
    bool open_ = false;
    bool connectionLost_ = false;
    store::ReadRelease reads_;
    store::TransactionOwner transaction_;
    // The owner whose explicit transaction the server undid with a lost session: its
    // commit fails rather than report a success.
    const store::LockOwner* lostOwner_ = nullptr;
    // The open transaction holds a minute's claim and still waits for the write lock.
    bool claimPending_ = false;
    std::unique_ptr<store::SideTables> sideTables_;
    std::uint64_t writeCount_ = 0;
    std::uint64_t commits_ = 0;
    std::int64_t notifications_ = 0;
    // The reservations this station holds: the server's advisory locks of its session, taken
    // again after a reconnect.
    std::set<std::uint32_t> reservations_;
};

} // namespace vocalert::stations
