#include "store/reminder_view.h"

#include "core/error_state.h"
#include "store/key_cursor.h"
#include "store/reminder_backend.h"
#include "store/reminder_thread_state.h"

namespace vocalert::store {

ReminderView::ReminderView(runtime::Thread& thread)
    : file_(thread), cursor_(std::make_unique<KeyCursor>(file_.backend(), Order::Key2)) {}

ReminderView::~ReminderView() = default;

void ReminderView::openAtStart(ReminderKey key) {
    key_ = key;
    position_.clear();
    if (&cursor_->store() != &file_.backend()) {
        // The thread was handed its store after the view was made (a procedure makes its
        // views before it opens REMINDER): the view reads that one.
        cursor_ = std::make_unique<KeyCursor>(file_.backend(), orderOf(key));
    }
    cursor_->setOrder(orderOf(key));
    open_ = file_.backend().requireOpen();
    if (open_) {
        runtime::clearError();
    }
}

void ReminderView::openAtEnd(ReminderKey key) {
    openAtStart(key);
    cursor_->placeAtEnd();
}

void ReminderView::openAtBuffer(ReminderKey key) {
    openAtStart(key);
    const auto [low, high] = bufferBounds(orderOf(key), file_.record());
    cursor_->placeAtValues(low, high);
}

void ReminderView::openAtPosition(ReminderKey key, const Position& position) {
    openAtStart(key);
    cursor_->placeAtPosition(position);
    if (open_) {
        runtime::clearError();
    }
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

bool ReminderView::deliver(bool forward) {
    if (!open_) {
        runtime::setError(runtime::ErrorCode::FileNotOpen);
        return false;
    }
    // A blank record is an insert form's reservation (here or at another station): it is no
    // reminder yet and is not listed. Texts are never blank otherwise.
    std::optional<schema::StoredRow> row;
    do {
        row = forward ? cursor_->next() : cursor_->previous();
    } while (row && wordIsBlank(row->record));
    if (!row) {
        return false;
    }
    file_.state_->deliver(*row);
    position_ = encodePosition(cursor_->order(), valuesOf(cursor_->order(), *row));
    return true;
}

void ReminderView::next() {
    deliver(true);
}

void ReminderView::previous() {
    deliver(false);
}

Position ReminderView::position() const {
    return position_;
}

void ReminderView::watch() {
    file_.watch();
}

void ReminderView::reget(const Position& position) {
    if (!file_.reget(position).ok()) {
        return;
    }
    const CurrentRecord& current = file_.state_->current;
    const schema::StoredRow row = rowFor(current.recno, current.stored);
    const OrderValues values = valuesOf(cursor_->order(), row);
    cursor_->placeAfter(values);
    position_ = encodePosition(cursor_->order(), values);
}

} // namespace vocalert::store
