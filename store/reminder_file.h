#pragma once
// REMINDER, the indexed file that holds every reminder, as the procedures use it.
//
// The file (an SQLite database "REMINDER.sqlite" in the current directory) is opened
// once for the whole program and shared with other copies of the program. What each
// thread keeps of its own lives in that thread: the record buffer, the current record
// (the one a put or delete acts on), the change watch and the sequential reading
// position. A `ReminderFile` is the handle through which one thread reaches them; any
// number of handles on the same thread see the same buffer.
//
// Every operation that can fail gives its status (store/status.h), and leaves the same as
// the runtime's current error (core/error_state.h) for the readers of that:
//   0 success, 2 file not found, 33 no record available, 37 file not open,
//   40 duplicate key, 46 key file invalid, 47 not a valid REMINDER file,
//   52 already open, 89 record changed by another station,
//   90 SQLite failed (SQLite's message and result code as the driver's text and code).

#include "store/reminder_file_name.h"
#include "store/reminder_key.h"
#include "store/reminder_record.h"
#include "store/scan_mark.h"
#include "store/status.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace vocalert::core {
class Thread;
}

namespace vocalert::store {

class ReminderBackend;
struct ReminderThreadState;

// -- Opening and closing -----------------------------------------------------------------
// Opening, with its warnings, and counting the procedures that use the file are the
// shell's (shell/reminder_opening.h).

// -- The file as one thread sees it ----------------------------------------------------

class ReminderFile {
public:
    // On the store handed to `thread` (store/store_context.h).
    explicit ReminderFile(core::Thread& thread);

    // The store this thread works on, and whether it has REMINDER open.
    ReminderBackend& backend() const;
    bool isOpen() const;

    // The thread's record buffer (REM:...). Reads fill it, writes write what it holds.
    ReminderRecord& record();
    const ReminderRecord& record() const;
    void clear(); // clears the buffer (blanks and zeros); no error change
    // Forgets the current record (and its change watch): a put or delete then finds none
    // until the next read or add.
    void forgetCurrentRecord();

    // Sequential reading, in record order (the file's own order of records, not a key's)
    // or in a key's order. After setting to the start, next() reads the first record and
    // previous() the last; after setting to the end, previous() reads the last record and
    // next() finds none. Reading past either end gives 33 and leaves the buffer as it was.
    void setToStart();
    void setToEnd();
    void setToStart(ReminderKey key);
    void setToEnd(ReminderKey key);
    // At the key values now in the buffer: next() reads the first record whose key is at
    // or after them, previous() the last one at or before them. For REM:KEY2 a blank
    // REM:WORD is the lowest value.
    void setAtBuffer(ReminderKey key);
    // At a position (of any order; a position of another order is taken as its record):
    // next() reads that record, or the one after it when it was deleted; previous() reads
    // it, or the one before it.
    void setAtPosition(ReminderKey key, const Position& position);
    void setAtPosition(const Position& position); // in record order
    Status next();
    Status previous();
    // True when no record follows the one read last in the sequential order (an empty
    // file, or the last record has been read). Fails with 90 when SQLite failed.
    Result<bool> atEnd();

    // The position of the current record in a key's order, or in record order.
    Position position(ReminderKey key) const;
    Position position() const;
    // Reads exactly the record at a position (of any order). 33 when it no longer exists.
    Status reget(const Position& position);

    // Arms change detection for the next read: a put of the record read then gives 89
    // when another connection or program has changed its contents meanwhile (a write of
    // the same values is no change), another window of this program included. The watch
    // lasts until the thread's next read without one; each successful put renews it with
    // the values written.
    void watch();

    // Writes. add() adds the buffer as a new record and makes it current. put() writes
    // the buffer over the current record (33 when there is none or it is gone, 89 as
    // above); a buffer equal to the stored record writes nothing. remove() deletes the
    // current record (33 when there is none or it is gone); the buffer keeps its values.
    // A duplicate REM:KEY1, or a duplicate non-blank REM:KEY2, gives 40.
    // Outside this thread's transaction each write is a transaction of its own: it waits
    // (on a timer, other windows working) up to 2 seconds for another station's lock, and
    // until another window's open transaction has ended, then fails with 90 ("database is
    // locked"). It never joins another window's transaction.
    QCoro::Task<Status> add();
    QCoro::Task<Status> put();
    QCoro::Task<Status> remove();

    // Whether another record than the current one holds the buffer's value of `key`
    // (a blank REM:WORD never duplicates). Fails with 90 or 37.
    Result<bool> duplicates(ReminderKey key);

    // Transactions on the file. beginTransaction() waits up to 2 seconds for the file's
    // write lock while other windows keep working, then fails with 90 (SQLite's "database
    // is locked"). Only the thread that began a transaction commits or rolls it back; for
    // any other thread, and when none is open, commit and rollback change nothing. Only
    // the writes of the thread that began it belong to a transaction. commit() waits up to
    // 2 seconds for other stations' reads to end; 0, or 90 when the commit failed (the
    // transaction is then rolled back).
    QCoro::Task<Status> beginTransaction();
    Status tryBeginTransaction(); // no wait; 90 when the lock is taken
    QCoro::Task<Status> commit();
    void rollback();            // 0
    bool inTransaction() const; // this thread holds an open transaction

    // The minute scan's claim of `minute` (TransactionRole::tryClaimMinute): Claimed with
    // this thread's transaction open, the scan mark in it saying `minute`; Taken when
    // another scan has played the minute. Waits up to 2 seconds for a lock as
    // beginTransaction does, then fails with 90 (minute_claim.cpp).
    QCoro::Task<Result<MinuteClaim>> claimMinute(qint64 minute);

private:
    friend class ReminderView;
    // The operations; the public ones leave their status as the current error too.
    Status readNext();
    Status readPrevious();
    Result<bool> readAtEnd();
    Status readAt(const Position& position);
    Result<bool> lookUpDuplicate(ReminderKey key);
    QCoro::Task<Status> writeAdd();
    QCoro::Task<Status> writePut();
    QCoro::Task<Status> writeRemove();
    QCoro::Task<Status> begin();
    QCoro::Task<Status> commitOwn();

    ReminderThreadState* state_;
};

} // namespace vocalert::store
