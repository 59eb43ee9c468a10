#pragma once
// The SQLite store of REMINDER (store/reminder_backend.h): one connection to the file, the
// statements for single reads and writes, the write lock of transactions and which thread
// holds it, and the cursors that must let go of their reads. Procedures use
// store/reminder_file.h; this is what that is built on.

#include "store/commit_counter.h"
#include "store/full_check.h"
#include "store/read_release.h"
#include "store/reminder_backend.h"
#include "store/reminder_file_name.h"
#include "store/reminder_schema.h"
#include "store/sqlite_handle.h"
#include "store/sqlite_side_tables.h"
#include "store/statement_cache.h"
#include "store/status.h"
#include "store/transaction_owner.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vocalert::store {

// One connection to one reminder file and everything that belongs to it, each job in a
// part of its own: the opening and repair (reminder_store.cpp, with the full check in
// store/full_check.h), the statements (store/statement_cache.h), single-record operations
// (reminder_rows.cpp), the transactions (reminder_transactions.cpp, their holder in
// store/transaction_owner.h), the ending of reads (store/read_release.h) and the count of
// commits (store/commit_counter.h). Whoever opens the file owns its store and hands it to
// the threads whose procedures use it (store/store_context.h).
class ReminderStore final : public ReminderBackend {
public:
    ReminderStore();
    ReminderStore(const ReminderStore&) = delete;
    ReminderStore& operator=(const ReminderStore&) = delete;
    ~ReminderStore() override;

    // Opening, creating, repairing and closing. Each gives its status: open gives 0, 2 (missing), 5
    // (read-only), 46, 47, 52 or 90. None of them waits for a lock (90 with SQLITE_BUSY: try
    // again). The full integrity check (the only one that finds a damaged key, and the slow part of
    // opening a large file) runs at the first open of each file in a run of the program, and again
    // after the keys were rebuilt, until it has once found the file sound. It runs in the
    // background (store/background_check.h): open() returns with the file readable and checking()
    // true. rebuildKeys() on the open file rebuilds through its connection and starts the
    // check again.
    Status open() override;
    Status create() override;
    Status rebuildKeys() override;
    void close() override;
    bool isOpen() const override { return bool(db_); }
    sqlite3* db() const { return db_.get(); }

    Status requireOpen() const override;
    // SQLite's result code `rc` and its message as a status: 90.
    Status sqliteFailure(int rc) const;
    // 40 for a unique key violated, else as sqliteFailure.
    Status writeFailure(int rc) const;

    // A cached statement for one read or write, or why it cannot be prepared (90). The
    // caller resets it after use.
    Result<SqliteStatement*> prepared(const QByteArray& sql);

    // Statements for cursors, prepared once and lent for one run at a time: a new view
    // (a browse window opening) costs no preparing.
    Result<SqliteStatement> borrowStatement(const QByteArray& sql);
    void returnStatement(const QByteArray& sql, SqliteStatement statement);

    // Single-record operations, each one statement.
    Result<std::optional<schema::StoredRow>> readRow(std::int64_t recno) override;
    Result<std::int64_t> insertRow(const ReminderRecord& record) override;
    Status updateRow(std::int64_t recno, const ReminderRecord& record,
                     const ReminderRecord& stored) override;
    Result<bool> deleteRow(std::int64_t recno) override;

    // Counters that tell readers what they may trust. writeCount rises with every write
    // this program makes; readEpoch also rises whenever running reads were ended.
    std::uint64_t writeCount() const override { return writeCount_; }
    std::uint64_t readEpoch() const override { return reads_.epoch(); }
    void wrote() override;

    // A cursor that starts a read asks for it to be ended when control returns to the
    // event loop: a read left open would hold the file's shared lock across events.
    void releaseReadsLater() override;
    void releaseReads() override;
    void attach(ReadHolder* holder) override;
    void detach(ReadHolder* holder) override;

    // Transactions. owner identifies a thread (its state). Nothing here waits: each try
    // fails at once with 90 ("database is locked") when a lock is taken, and the caller
    // waits between tries (store/lock_wait.h). A transaction of another window of this
    // program is a lock like another station's.
    //
    // tryBegin opens an explicit transaction for the owner (one that is already the
    // owner's succeeds). tryBeginWrite makes the write lock the owner's for one write:
    // inside the owner's own transaction nothing is needed (false); otherwise it opens a
    // transaction of that one write (true), which the writer ends with
    // tryCommit or rollback. tryCommit leaves the transaction open when other stations'
    // reads keep it from committing (a lock: try again), and rolls it back on any other
    // failure.
    Status tryBegin(const LockOwner& owner) override;
    Result<bool> tryBeginWrite(const LockOwner& owner) override;
    Status tryCommit(const LockOwner& owner) override;
    // The claim of a minute under the file's write lock (store/minute_claim.h); the seen
    // mark moves only inside a write transaction.
    Result<MinuteClaim> tryClaimMinute(const LockOwner& owner, qint64 minute) override;
    std::optional<Result<bool>> advanceSeenMarkAlone(qint64) override { return std::nullopt; }
    void rollback(const LockOwner& owner) override;
    bool inTransaction() const override { return transaction_.held(); }
    bool ownsTransaction(const LockOwner& owner) const override {
        return transaction_.ownedBy(owner);
    }
    // A number for the explicit transaction now open, 0 when none.
    std::uint64_t transactionSerial() const override { return transaction_.serial(); }

    // The background check. While checking(), from its start until the opening has
    // settled what it found, no transaction begins (90, as a lock): writes wait for it.
    // checkEnded(): the check has ended and checkVerdict() gives what it found (0 sound,
    // 46 keys damaged, 47, or 90 with SQLite's text). checkSettled()
    // ends the wait for writers; a file not settled as sound refuses every write (90, SQLite's
    // "malformed") until it is closed. checkSerial() changes with every check started and every
    // close.
    bool checking() const override { return check_.checking(); }
    bool checkEnded() const override { return check_.ended(); }
    Status checkVerdict() override;
    void checkSettled(bool sound) override { check_.settled(sound); }
    std::uint64_t checkSerial() const override { return check_.serial(); }

    // Commits of the file by this connection, counted by SQLite's commit hook.
    std::uint64_t commits() const override { return commits_.commits(); }

    // The reads by order and by key values (reminder_queries.cpp, store/sqlite_row_run.h).
    Result<std::unique_ptr<RowRun>> startRun(Order order, Direction direction,
                                             const Bound& bound) override;
    Result<bool> holdsDuplicate(ReminderKey key, const ReminderRecord& buffer,
                                std::int64_t recno) override;
    Result<std::vector<std::int64_t>>
    findInDateKey(const std::vector<DateTimeRanges>& series) override;
    std::optional<ChangeMark> changeMark() const override;
    SideTables& sideTables() override { return sideTables_; }
    QString location() const override;
    std::optional<bool> tryHoldReservation(std::uint32_t) override { return std::nullopt; }
    void releaseReservation(std::uint32_t) override {}
    QString name() const override { return reminderFileName(); }
    Result<QDateTime> keepRecording(const QString& name, const QByteArray& sound) override;
    Result<std::optional<KeptRecording>> recordingAfter(const QString& name,
                                                        const QDateTime& since) override;
    Status forgetRecording(const QString&) override { return {}; }

private:
    Status openConnection(int flags);
    void finishTransaction();
    Status tryBeginImmediate();
    // The write lock for a new transaction of this thread: refused while the file is not
    // known sound or another window's transaction is open, else BEGIN IMMEDIATE.
    Status tryTakeWriteLock();

    SqliteDatabase db_;
    StatementCache statements_;
    ReadRelease reads_;
    TransactionOwner transaction_;
    FullCheck check_;
    CommitCounter commits_;
    SqliteSideTables sideTables_{*this};
    std::uint64_t writeCount_ = 0;
};

} // namespace vocalert::store
