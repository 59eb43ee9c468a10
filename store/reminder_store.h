#pragma once
// The program-wide side of the REMINDER driver: the one SQLite connection, the statements
// for single reads and writes, the write lock of transactions and which thread holds it,
// and the cursors that must let go of their reads. Procedures use store/reminder_file.h;
// this is what that is built on.

#include "store/reminder_schema.h"
#include "store/sqlite_handle.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vocalert::store {

class KeyCursor;

class ReminderStore {
public:
    static ReminderStore& instance();

    // Opening, creating, repairing and closing. Each sets the runtime error and returns
    // its code: open gives 0, 2 (missing), 5 (read-only), 46, 47, 52 or 90.
    int open();
    int create();
    int rebuildKeys();
    void close();
    bool isOpen() const { return bool(db_); }
    sqlite3* db() const { return db_.get(); }

    // Sets error 37 and returns false when the file is not open.
    bool requireOpen();
    // Sets error 90 from SQLite's result code and message; returns the runtime code.
    int sqliteFailed(int rc);
    // Sets 40 for a unique key violated, else as sqliteFailed.
    int writeFailed(int rc);

    // A cached statement for one read or write; nullptr (error 90) when it cannot be
    // prepared. The caller resets it after use.
    SqliteStatement* statement(const QByteArray& sql);

    // Statements for cursors, prepared once and lent for one run at a time: a new view
    // (a browse window opening) costs no preparing.
    SqliteStatement borrowStatement(const QByteArray& sql);
    void returnStatement(const QByteArray& sql, SqliteStatement statement);

    // Single-record operations, each one statement.
    std::optional<schema::StoredRow> readRow(std::int64_t recno, int& rc);
    int insertRow(const ReminderRecord& record, std::int64_t& recno);
    int updateRow(std::int64_t recno, const ReminderRecord& record, const ReminderRecord& stored);
    int deleteRow(std::int64_t recno, bool& found);

    // Counters that tell readers what they may trust. writeCount rises with every write
    // this program makes; readEpoch also rises whenever running reads were ended.
    std::uint64_t writeCount() const { return writeCount_; }
    std::uint64_t readEpoch() const { return readEpoch_; }
    void wrote();

    // A cursor that starts a read asks for it to be ended when control returns to the
    // event loop: a read left open would hold the file's shared lock across events.
    void releaseReadsLater();
    void releaseReads();
    void attach(KeyCursor* cursor);
    void detach(KeyCursor* cursor);

    // Transactions. owner identifies a thread (its state). Begin tries once without
    // waiting; the caller waits between tries.
    int tryBegin(const void* owner);
    int commit(const void* owner);
    int rollback(const void* owner);
    bool inTransaction() const { return owner_ != nullptr; }
    bool ownsTransaction(const void* owner) const { return owner != nullptr && owner_ == owner; }
    // A number for the transaction now open, 0 when none.
    std::uint64_t transactionSerial() const { return owner_ != nullptr ? serial_ : 0; }
    // A write transaction for one operation, when no transaction is open; waits up to
    // the busy timeout (2 s) for the lock.
    int beginImplicit(bool& begun);
    int endImplicit(bool begun, int rc);

    // Commits of the file by this connection, counted by SQLite's commit hook.
    std::uint64_t commits() const { return commits_; }

    int users = 0; // ReminderUsers

private:
    ReminderStore() = default;
    int openConnection(int flags);
    void finishTransaction();

    SqliteDatabase db_;
    std::map<QByteArray, SqliteStatement> statements_;
    std::multimap<QByteArray, SqliteStatement> idleStatements_;
    std::vector<KeyCursor*> cursors_;
    std::uint64_t writeCount_ = 0;
    std::uint64_t readEpoch_ = 1;
    bool releasePending_ = false;
    const void* owner_ = nullptr;
    std::uint64_t serial_ = 0;
    std::uint64_t commits_ = 0;
};

} // namespace vocalert::store
