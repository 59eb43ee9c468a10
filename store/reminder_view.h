#pragma once
// ReminderView: an ordered view of REMINDER for one browse window. It reads in the order
// of one key, forwards or backwards, from the start of the key, from key values in the
// record buffer, or from a remembered position, and delivers each record into the record
// buffer of its thread (all 11 fields), where it becomes the thread's current record.
// Each view keeps its own reading place, so two browse windows on one thread or on two
// never move each other's. Blank records (the identifiers that open insert forms reserve,
// at this station or another) are passed over: they are no reminders yet.
//
// Errors as for ReminderFile (store/reminder_file.h): 0; 33 past either end of the order
// (the buffer keeps what it held); 37 when the file is not open; 90 when SQLite failed.
// Each operation gives its status and leaves the same as the runtime's current error.

#include "store/reminder_file.h"

#include <memory>

namespace vocalert::store {

class KeyCursor;

class ReminderView {
public:
    explicit ReminderView(core::Thread& thread);
    ~ReminderView();
    ReminderView(const ReminderView&) = delete;
    ReminderView& operator=(const ReminderView&) = delete;

    // Opening places the view; next() and previous() then read from there.
    //   atStart:    next() reads the first record of the order, previous() the last.
    //   atEnd:      previous() reads the last record, next() finds none (33).
    //   atBuffer:   next() reads the first record whose key is at or after the key
    //               values in the buffer, previous() the last at or before them.
    //   atPosition: next() and previous() both read the position's record first; when it
    //               was deleted, next() reads the one after it, previous() the one before.
    // Opening gives error 0, or 37 when the file is not open.
    Status openAtStart(ReminderKey key);
    Status openAtEnd(ReminderKey key);
    Status openAtBuffer(ReminderKey key);
    Status openAtPosition(ReminderKey key, const Position& position);
    void close();
    bool isOpen() const;
    ReminderKey key() const;

    Status next();
    Status previous();

    // The position of the record this view read last; empty when it read none since it
    // was opened.
    Position position() const;

    // Arms change detection for the next read (see ReminderFile::watch).
    void watch();
    // Reads exactly the record at `position` into the buffer (33 when it no longer
    // exists); the view's reading place moves to it.
    Status reget(const Position& position);

private:
    Status deliver(bool forward);

    ReminderFile file_;
    std::unique_ptr<KeyCursor> cursor_;
    ReminderKey key_ = ReminderKey::Key2;
    bool open_ = false;
    Position position_;
};

} // namespace vocalert::store
