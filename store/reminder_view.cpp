/*
 * Joins a cursor, which keeps a reading place in one key order, to the record buffer of a thread.
 * Each opening passes through openAtStart, which settles store, order and open flag before the
 * place is moved. Reads step the cursor until a listed record turns up, then hand it to the
 * thread's state. The reading place is the view's own, while the buffer and current record are
 * shared with the rest of the thread.
 */
#include "store/reminder_view.h"

#include "core/error_state.h"
#include "store/key_cursor.h"
#include "store/reminder_backend.h"
#include "store/reminder_thread_state.h"

namespace vocalert::store {

// The cursor is built from file_, so file_ must stay declared before cursor_ in the class.
ReminderView::ReminderView(core::Thread& thread)
    : file_(thread), cursor_(std::make_unique<KeyCursor>(file_.backend(), Order::Key2)) {}

ReminderView::~ReminderView() = default;

Status ReminderView::openAtStart(ReminderKey key) {
    key_ = key;
    position_.clear();
    if (&cursor_->store() != &file_.backend()) {
        // The thread was handed its store after the view was made (a procedure makes its
        // views before it opens REMINDER): the view reads that one.
        cursor_ = std::make_unique<KeyCursor>(file_.backend(), orderOf(key));
    }
    // Needed for a reused cursor too, which may still have the order of an earlier opening.
    cursor_->setOrder(orderOf(key));
    open_ = file_.backend().isOpen();
    return fillCurrentError(open_ ? Status() : Status(core::ErrorCode::FileNotOpen));
}

Status ReminderView::openAtEnd(ReminderKey key) {
    const Status opened = openAtStart(key);
    // Done even when opening gave 37: deliver() then refuses before it touches the cursor.
    cursor_->placeAtEnd();
    return opened;
}

Status ReminderView::openAtBuffer(ReminderKey key) {
    const Status opened = openAtStart(key);
    const auto [low, high] = bufferBounds(orderOf(key), file_.record());
    cursor_->placeAtValues(low, high);
    return opened;
}

Status ReminderView::openAtPosition(ReminderKey key, const Position& position) {
    const Status opened = openAtStart(key);
    cursor_->placeAtPosition(position);
    return fillCurrentError(opened);
}

void ReminderView::close() {
    cursor_->release();
    open_ = false;
}

bool ReminderView::isOpen() const {
    return open_;
}

ReminderKey ReminderView::key() const {
    return key_;
}

Status ReminderView::deliver(bool forward) {
    if (!open_) {
        return Status(core::ErrorCode::FileNotOpen);
    }
    // A blank record is an insert form's reservation (here or at another station): it is no
    // reminder yet and is not listed. Texts are never blank otherwise.
    Result<std::optional<schema::StoredRow>> row = std::optional<schema::StoredRow>();
    // With two blank records ahead of a filled one, a single call steps three times and delivers
    // the third. A failure or the end of the order also stops the loop, and both are tested before
    // the record is looked at.
    do {
        row = forward ? cursor_->next() : cursor_->previous();
    } while (row.ok() && *row && wordIsBlank((*row)->record));
    if (!row.ok()) {
        return row.status();
    }
    if (!*row) {
        return Status(core::ErrorCode::NoRecord);
    }
    // Reached only with a record in hand, so a failed read leaves buffer and position_ as they
    // were.
    file_.state_->deliver(**row);
    position_ = encodePosition(cursor_->order(), valuesOf(cursor_->order(), **row));
    return {};
}

Status ReminderView::next() {
    return fillCurrentError(deliver(true));
}

Status ReminderView::previous() {
    return fillCurrentError(deliver(false));
}

Position ReminderView::position() const {
    return position_;
}

void ReminderView::watch() {
    file_.watch();
}

Status ReminderView::reget(const Position& position) {
    if (Status read = file_.reget(position); !read.ok()) {
        return read;
    }
    // The place is computed from the contents as stored, not from the buffer, which a procedure
    // may change.
    const CurrentRecord& current = file_.state_->current;
    const schema::StoredRow row = rowFor(current.recno, current.stored);
    const OrderValues values = valuesOf(cursor_->order(), row);
    cursor_->placeAfter(values);
    position_ = encodePosition(cursor_->order(), values);
    return {};
}

} // namespace vocalert::store
