#pragma once
// What the procedures (ReminderFile, ReminderView, the key cursors, the mark tables) need
// of a store of reminders, whatever keeps the file: opening, creating, repairing and
// closing it; single records read, inserted, updated and deleted; transactions; the
// counters that tell readers what they may still trust; the ending of reads; and the check
// of a file at its first opening. Codes and errors are the runtime's (each call sets the
// runtime error as store/reminder_store.h says for the SQLite store). Statements in SQL are
// not part of it: what runs SQL of its own (cursors, the mark tables) is still bound to
// the SQLite store.

#include "store/reminder_record.h"
#include "store/reminder_schema.h"
#include "store/status.h"

#include <cstdint>
#include <optional>

namespace vocalert::store {

class KeyCursor;

class ReminderBackend {
public:
    virtual ~ReminderBackend() = default;

    // Opening, creating, repairing and closing.
    virtual Status open() = 0;
    virtual Status create() = 0;
    virtual Status rebuildKeys() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Sets error 37 and returns false when the file is not open.
    virtual bool requireOpen() = 0;

    // Single-record operations.
    virtual std::optional<schema::StoredRow> readRow(std::int64_t recno, int& rc) = 0;
    virtual int insertRow(const ReminderRecord& record, std::int64_t& recno) = 0;
    virtual int updateRow(std::int64_t recno, const ReminderRecord& record,
                          const ReminderRecord& stored) = 0;
    virtual int deleteRow(std::int64_t recno, bool& found) = 0;

    // What readers may trust: writeCount rises with every write this program makes;
    // readEpoch also rises whenever running reads were ended.
    virtual std::uint64_t writeCount() const = 0;
    virtual std::uint64_t readEpoch() const = 0;
    virtual void wrote() = 0;

    // The ending of the cursors' reads.
    virtual void releaseReadsLater() = 0;
    virtual void releaseReads() = 0;
    virtual void attach(KeyCursor* cursor) = 0;
    virtual void detach(KeyCursor* cursor) = 0;

    // Transactions of an owner (a thread's state); nothing waits, a lock fails a try.
    virtual int tryBegin(const void* owner) = 0;
    virtual int tryBeginWrite(const void* owner, bool& implicit) = 0;
    virtual int tryCommit(const void* owner) = 0;
    virtual int rollback(const void* owner) = 0;
    virtual bool inTransaction() const = 0;
    virtual bool ownsTransaction(const void* owner) const = 0;
    virtual std::uint64_t transactionSerial() const = 0;

    // The check of the file at its first opening in a run.
    virtual bool checking() const = 0;
    virtual bool checkEnded() const = 0;
    virtual Status checkVerdict() = 0;
    virtual void checkSettled(bool sound) = 0;
    virtual std::uint64_t checkSerial() const = 0;

    // Commits of the file by this store.
    virtual std::uint64_t commits() const = 0;

protected:
    ReminderBackend() = default;
    ReminderBackend(const ReminderBackend&) = default;
    ReminderBackend& operator=(const ReminderBackend&) = default;
};

} // namespace vocalert::store
