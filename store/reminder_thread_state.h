#pragma once
// What each thread keeps of REMINDER: the store it works on (handed to it,
// store/store_context.h), its record buffer, its current record (the one a put or delete
// acts on, with its contents as they were stored when read or written), its change watch,
// and its sequential reading place.

#include "store/key_cursor.h"
#include "store/lock_owner.h"
#include "store/reminder_record.h"
#include "store/reminder_schema.h"

#include <cstdint>
#include <memory>

namespace vocalert::core {
class Thread;
}

namespace vocalert::store {

class ReminderBackend;

struct CurrentRecord {
    std::int64_t recno = 0; // 0: none
    ReminderRecord stored;  // the record as it stood in the file when read or written
    // The stored contents are certain to be the file's (no read needed before a put)
    // while the transaction they were read in is still open and nothing was written since.
    std::uint64_t transactionSerial = 0;
    std::uint64_t writeCount = 0;
};

struct ChangeWatch {
    bool armed = false;  // the next read starts a watch
    bool active = false; // watching `recno` for a change from `image`
    std::int64_t recno = 0;
    ReminderRecord image;
};

// A thread owns its transactions as its state (store/lock_owner.h).
struct ReminderThreadState : LockOwner {
    ReminderThreadState();
    ~ReminderThreadState();

    // The store handed to the thread; nullptr while none was handed.
    ReminderBackend* store = nullptr;
    ReminderRecord buffer;
    CurrentRecord current;
    ChangeWatch watch;
    std::unique_ptr<KeyCursor> sequential;

    // A record read: it fills the buffer and becomes current, watched if a watch was armed.
    void deliver(const schema::StoredRow& row);
    // The buffer was written as record `recno`: it is current, with these contents stored.
    void wrote(std::int64_t recno);
    void forget();
    KeyCursor& sequentialCursor();
    // The store handed to the thread, or one with nothing open.
    ReminderBackend& backend() const;
};

ReminderThreadState& threadState(core::Thread& thread);

} // namespace vocalert::store
