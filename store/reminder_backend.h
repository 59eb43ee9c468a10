#pragma once
// What the procedures (ReminderFile, ReminderView, the key cursors, the mark tables) need
// of a store of reminders, whatever keeps the file: opening, creating, repairing and
// closing it; single records read, inserted, updated and deleted; transactions; the
// counters that tell readers what they may still trust; the ending of reads; and the check
// of a file at its first opening; the ordered reads of the cursors (store/row_run.h), the
// look-ups by key values, and the side tables of the minute scan (store/side_tables.h).
// Codes and errors are the runtime's (each call sets the runtime error as
// store/reminder_store.h says for the SQLite store).

#include "store/date_key_ranges.h"
#include "store/reminder_file.h"
#include "store/reminder_record.h"
#include "store/row_run.h"
#include "store/scan_mark.h"
#include "store/status.h"
#include "store/stored_row.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vocalert::store {

class KeyCursor;
class SideTables;

// What tells whether anyone changed the reminders: a count of other stations' changes and
// one of this store's own commits. Two marks that differ saw a change between them.
struct ChangeMark {
    std::int64_t others = 0;
    std::uint64_t own = 0;
    bool operator==(const ChangeMark&) const = default;
};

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

    // The minute scan's claim of `minute` (a wall-clock minute index, store/scan_mark.h):
    // exactly one scan of one station plays a minute. Claimed: `owner`'s transaction is
    // open with the write lock, and the scan mark in it says `minute`, so that the plays'
    // writes and the mark commit together; a claim rolled back, or gone with its station,
    // leaves the minute to the next scan. Taken: the scan mark covers the minute
    // (store::markCovers), and no transaction is open. A lock that keeps the claim from
    // being made or finished fails with 90 as tryBegin does, for the caller to try again
    // (a claim made and waiting for the write lock stays `owner`'s meanwhile; rollback
    // gives it up).
    virtual int tryClaimMinute(const void* owner, qint64 minute, MinuteClaim& claim) = 0;
    // Moves the seen mark (store/missed_marks.h) on to `minute` when it is before it, as a
    // write of its own that waits for no lock: true when it moved, false when it was there
    // already or a lock kept it from being written now. Nothing when the store writes its
    // marks only inside a write transaction (the file, whose every write takes its one
    // lock): the caller then begins one.
    virtual std::optional<Result<bool>> advanceSeenMarkAlone(qint64 minute) = 0;

    // The check of the file at its first opening in a run.
    virtual bool checking() const = 0;
    virtual bool checkEnded() const = 0;
    virtual Status checkVerdict() = 0;
    virtual void checkSettled(bool sound) = 0;
    virtual std::uint64_t checkSerial() const = 0;

    // Commits of the file by this store.
    virtual std::uint64_t commits() const = 0;

    // Ordered reading from a bound; nothing when the run finds no record (33) or fails.
    virtual std::unique_ptr<RowRun> startRun(Order order, Direction direction,
                                             const Bound& bound) = 0;
    // Whether a record other than `recno` holds the buffer's value of `key` (a blank text
    // included: the caller leaves those out). False with 90 when the look failed.
    virtual bool holdsDuplicate(ReminderKey key, const ReminderRecord& buffer,
                                std::int64_t recno) = 0;
    // The record numbers of the records in any of the ranges that still have plays to come
    // (REM:REPEATNUM above 0), in no order, perhaps more than once; nothing on failure (90).
    virtual std::optional<std::vector<std::int64_t>>
    findInDateKey(const std::vector<DateTimeRanges>& series) = 0;
    // Where the reminders stand now; nothing when closed or the look failed. Leaves the
    // runtime error alone, so that a window can look every second.
    virtual std::optional<ChangeMark> changeMark() const = 0;
    // The scan's marks, the missed list and the snoozes kept with the reminders.
    virtual SideTables& sideTables() = 0;
    // What the store keeps the reminders in (a file's full path): a minute scanned in one
    // says nothing of another.
    virtual QString location() const = 0;
    // How warnings name the store: the reminder file's name, or the server's setting.
    virtual QString name() const = 0;

    // Recordings shared with the other stations (store/recordings.h). The file shares its
    // folder, and so its recordings, already: it keeps none and has none newer.
    // keepRecording: the sound of wave file `name`; gives the time the store kept it at.
    virtual Result<QDateTime> keepRecording(const QString& name, const QByteArray& sound) = 0;
    // The sound of `name` when the store holds one kept after `since` (any, for an invalid
    // `since`), with the time it was kept; nothing when it holds none newer.
    struct KeptRecording {
        QByteArray sound;
        QDateTime kept;
    };
    virtual Result<std::optional<KeptRecording>> recordingAfter(const QString& name,
                                                                const QDateTime& since) = 0;
    // The recording of a deleted reminder is kept no more (none kept is no failure).
    virtual Status forgetRecording(const QString& name) = 0;

    // The sign that an insert form still holds its reserved record (store/reservation_lock.h),
    // where the store keeps one every station sees: true when taken for identifier `id`,
    // false when held (by another station or another form of this one); nothing when the
    // store keeps none (the file: its stations share the folder and its lock files). A held
    // sign lasts until released or the station's end.
    virtual std::optional<bool> tryHoldReservation(std::uint32_t id) = 0;
    virtual void releaseReservation(std::uint32_t id) = 0;

    // The procedures that use the store now, counted by the shell's opening (the store is
    // closed after the last).
    int users = 0;

protected:
    ReminderBackend() = default;
    ReminderBackend(const ReminderBackend&) = default;
    ReminderBackend& operator=(const ReminderBackend&) = default;
};

} // namespace vocalert::store
