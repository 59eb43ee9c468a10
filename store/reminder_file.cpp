#include "store/reminder_file.h"

#include "core/error_state.h"
#include "core/thread.h"
#include "store/key_cursor.h"
#include "store/lock_wait.h"
#include "store/reminder_check.h"
#include "store/reminder_thread_state.h"

#include <cstring>
#include <limits>

namespace vocalert::store {

namespace {

// Takes the file's write lock for one write of this thread, waiting on a timer for
// another station's lock and for another window's transaction to end. True: the write is a
// transaction of its own, which endWrite ends. (Inside the thread's own transaction the
// writes need neither: a scan puts back every record it reads, and goes straight on.)
QCoro::Task<Result<bool>> beginWrite(ReminderThreadState* state) {
    ReminderBackend& store = state->backend();
    // No write reaches a file before its check has found it sound; a user waits here.
    co_await waitForFileCheck(store, true);
    co_return co_await retryStatusWhileLocked([&] { return store.tryBeginWrite(*state); });
}

// Commits the transaction of `state`, waiting on a timer while other stations' reads keep
// the commit from finishing; rolled back (error 90) when they outlast the wait.
QCoro::Task<Status> commitWaiting(ReminderThreadState* state) {
    ReminderBackend& store = state->backend();
    Status committed = co_await retryStatusWhileLocked([&] { return store.tryCommit(*state); });
    if (!committed.ok()) {
        store.rollback(*state);
    }
    co_return committed;
}

// Ends the transaction of one write: committed when the write succeeded, else rolled back.
// Gives the write's status, or the commit's.
QCoro::Task<Status> endWrite(ReminderThreadState* state, Status written) {
    if (!written.ok()) {
        state->backend().rollback(*state);
        co_return written;
    }
    co_return co_await commitWaiting(state);
}

// The prologue of a write of the thread's current record (a put or a remove): the file
// open, a current record, and the write lock the thread's. True: a transaction of this one
// write, which endWrite ends. Fails when the write cannot go on.
QCoro::Task<Result<bool>> beginWriteOfCurrent(ReminderThreadState* state) {
    ReminderBackend& store = state->backend();
    if (!store.isOpen()) {
        co_return Status(core::ErrorCode::FileNotOpen);
    }
    if (state->current.recno == 0) {
        co_return Status(core::ErrorCode::NoRecord);
    }
    if (store.ownsTransaction(*state)) {
        co_return false;
    }
    co_return co_await beginWrite(state);
}

} // namespace

// -- Thread state ------------------------------------------------------------------------

ReminderThreadState::ReminderThreadState() : buffer(clearedRecord()) {}

ReminderThreadState::~ReminderThreadState() {
    // A thread that ends inside its transaction must not leave the file locked.
    backend().rollback(*this);
}

void ReminderThreadState::deliver(const schema::StoredRow& row) {
    const ReminderBackend& handed = backend();
    buffer = row.record;
    current = {row.recno, row.record, handed.transactionSerial(), handed.writeCount()};
    if (watch.armed) {
        watch = {false, true, row.recno, row.record};
    } else {
        watch.active = false;
    }
}

void ReminderThreadState::wrote(std::int64_t recno) {
    const ReminderBackend& handed = backend();
    current = {recno, buffer, handed.transactionSerial(), handed.writeCount()};
}

void ReminderThreadState::forget() {
    current = {};
    watch.active = false;
    watch.armed = false;
}

KeyCursor& ReminderThreadState::sequentialCursor() {
    if (!sequential) {
        sequential = std::make_unique<KeyCursor>(backend(), Order::Record);
    }
    return *sequential;
}

ReminderThreadState& threadState(core::Thread& thread) {
    return thread.local<ReminderThreadState>();
}

// -- ReminderFile ------------------------------------------------------------------------

ReminderFile::ReminderFile(core::Thread& thread) : state_(&threadState(thread)) {}

ReminderRecord& ReminderFile::record() {
    return state_->buffer;
}

const ReminderRecord& ReminderFile::record() const {
    return state_->buffer;
}

void ReminderFile::clear() {
    clearRecord(state_->buffer);
}

void ReminderFile::forgetCurrentRecord() {
    state_->forget();
}

void ReminderFile::setToStart() {
    state_->sequentialCursor().setOrder(Order::Record);
}

void ReminderFile::setToEnd() {
    KeyCursor& cursor = state_->sequentialCursor();
    cursor.setOrder(Order::Record);
    cursor.placeAtEnd();
}

void ReminderFile::setToStart(ReminderKey key) {
    state_->sequentialCursor().setOrder(orderOf(key));
}

void ReminderFile::setToEnd(ReminderKey key) {
    KeyCursor& cursor = state_->sequentialCursor();
    cursor.setOrder(orderOf(key));
    cursor.placeAtEnd();
}

void ReminderFile::setAtBuffer(ReminderKey key) {
    KeyCursor& cursor = state_->sequentialCursor();
    cursor.setOrder(orderOf(key));
    const auto [low, high] = bufferBounds(orderOf(key), state_->buffer);
    cursor.placeAtValues(low, high);
}

void ReminderFile::setAtPosition(ReminderKey key, const Position& position) {
    KeyCursor& cursor = state_->sequentialCursor();
    cursor.setOrder(orderOf(key));
    cursor.placeAtPosition(position);
}

void ReminderFile::setAtPosition(const Position& position) {
    KeyCursor& cursor = state_->sequentialCursor();
    cursor.setOrder(Order::Record);
    cursor.placeAtPosition(position);
}

namespace {

// A record read becomes the thread's current record; none is 33, the buffer as it was.
Status deliverRead(ReminderThreadState& state,
                   const Result<std::optional<schema::StoredRow>>& row) {
    if (!row.ok()) {
        return row.status();
    }
    if (!*row) {
        return Status(core::ErrorCode::NoRecord);
    }
    state.deliver(**row);
    return {};
}

} // namespace

Status ReminderFile::readNext() {
    return deliverRead(*state_, state_->sequentialCursor().next());
}

Status ReminderFile::readPrevious() {
    return deliverRead(*state_, state_->sequentialCursor().previous());
}

Result<bool> ReminderFile::readAtEnd() {
    return state_->sequentialCursor().atEnd();
}

Position ReminderFile::position(ReminderKey key) const {
    if (state_->current.recno == 0) {
        return {};
    }
    const Order order = orderOf(key);
    return encodePosition(order,
                          valuesOf(order, rowFor(state_->current.recno, state_->current.stored)));
}

Position ReminderFile::position() const {
    if (state_->current.recno == 0) {
        return {};
    }
    return encodePosition(Order::Record, valuesOf(Order::Record, rowFor(state_->current.recno,
                                                                        state_->current.stored)));
}

Status ReminderFile::readAt(const Position& position) {
    ReminderBackend& store = state_->backend();
    if (!store.isOpen()) {
        return Status(core::ErrorCode::FileNotOpen);
    }
    const std::optional<DecodedPosition> decoded = decodePosition(position);
    if (!decoded) {
        return Status(core::ErrorCode::NoRecord);
    }
    return deliverRead(*state_, store.readRow(decoded->values.recno));
}

void ReminderFile::watch() {
    state_->watch.armed = true;
}

QCoro::Task<Status> ReminderFile::writeAdd() {
    ReminderThreadState* const state = state_; // the handle may be a temporary
    ReminderBackend& store = state->backend();
    bool implicit = false;
    if (!store.ownsTransaction(*state)) {
        const Result<bool> begun = co_await beginWrite(state);
        if (!begun.ok()) {
            co_return begun.status();
        }
        implicit = *begun;
    }
    const Result<std::int64_t> added = store.insertRow(state->buffer);
    Status written = added.status();
    if (implicit) {
        written = co_await endWrite(state, written);
    }
    if (!written.ok()) {
        co_return written;
    }
    state->wrote(*added);
    state->watch.active = false;
    co_return Status();
}

QCoro::Task<Status> ReminderFile::writePut() {
    ReminderThreadState* const state = state_;
    ReminderBackend& store = state->backend();
    const Result<bool> begun = co_await beginWriteOfCurrent(state);
    if (!begun.ok()) {
        co_return begun.status();
    }
    const bool implicit = *begun;
    CurrentRecord& current = state->current;
    ChangeWatch& watch = state->watch;
    const bool watching = watch.active && watch.recno == current.recno;
    // Inside this thread's open transaction, with nothing written since the read, the
    // record read is what the file holds: no need to read it again (a scan puts back
    // every record it reads).
    const bool certain = !implicit && current.transactionSerial != 0 &&
                         current.transactionSerial == store.transactionSerial() &&
                         current.writeCount == store.writeCount();
    Status written;
    if (certain && (!watching || watch.image == current.stored)) {
        if (!(state->buffer == current.stored)) {
            written = store.updateRow(current.recno, state->buffer, current.stored);
        }
    } else {
        // Compare and write under the write lock, so no other station writes in between.
        const Result<std::optional<schema::StoredRow>> stored = store.readRow(current.recno);
        if (!stored.ok()) {
            written = stored.status();
        } else if (!*stored) {
            written = Status(watching ? core::ErrorCode::RecordChanged : core::ErrorCode::NoRecord);
        } else if (watching && !((*stored)->record == watch.image)) {
            written = Status(core::ErrorCode::RecordChanged);
        } else {
            written = store.updateRow(current.recno, state->buffer, (*stored)->record);
        }
    }
    if (implicit) {
        written = co_await endWrite(state, written);
    }
    if (!written.ok()) {
        co_return written;
    }
    state->wrote(current.recno);
    if (watching) {
        watch.image = state->buffer;
    }
    co_return Status();
}

QCoro::Task<Status> ReminderFile::writeRemove() {
    ReminderThreadState* const state = state_;
    ReminderBackend& store = state->backend();
    const Result<bool> begun = co_await beginWriteOfCurrent(state);
    if (!begun.ok()) {
        co_return begun.status();
    }
    const Result<bool> found = store.deleteRow(state->current.recno);
    Status written = found.status();
    if (found.ok() && !*found) {
        written = Status(core::ErrorCode::NoRecord);
    }
    if (*begun) {
        written = co_await endWrite(state, written);
    }
    if (!written.ok()) {
        co_return written;
    }
    state->current.recno = 0;
    state->watch.active = false;
    co_return Status();
}

Result<bool> ReminderFile::lookUpDuplicate(ReminderKey key) {
    ReminderBackend& store = state_->backend();
    if (!store.isOpen()) {
        return Status(core::ErrorCode::FileNotOpen);
    }
    if (key == ReminderKey::Key2 && wordIsBlank(state_->buffer)) {
        return false;
    }
    return store.holdsDuplicate(key, state_->buffer, state_->current.recno);
}

QCoro::Task<Status> ReminderFile::begin() {
    ReminderThreadState* const state = state_;
    ReminderBackend& store = state->backend();
    // No write reaches a file before its check has found it sound.
    co_await waitForFileCheck(store, false);
    co_return co_await retryStatusWhileLocked([&] { return store.tryBegin(*state); });
}

Status ReminderFile::tryBeginTransaction() {
    return fillCurrentError(state_->backend().tryBegin(*state_));
}

QCoro::Task<Status> ReminderFile::commitOwn() {
    ReminderThreadState* const state = state_;
    if (!state->backend().ownsTransaction(*state)) {
        co_return Status(); // none open, or another window's: nothing to do
    }
    co_return co_await commitWaiting(state);
}

void ReminderFile::rollback() {
    state_->backend().rollback(*state_);
    core::clearError();
}

// -- The operations and their results ------------------------------------------------------
// Each operation gives its status; the current error it leaves (for readers that have not
// taken the status yet) is the same.

Status ReminderFile::next() {
    return fillCurrentError(readNext());
}

Status ReminderFile::previous() {
    return fillCurrentError(readPrevious());
}

Result<bool> ReminderFile::atEnd() {
    Result<bool> end = readAtEnd();
    fillCurrentError(end.status());
    return end;
}

Status ReminderFile::reget(const Position& position) {
    return fillCurrentError(readAt(position));
}

Result<bool> ReminderFile::duplicates(ReminderKey key) {
    Result<bool> found = lookUpDuplicate(key);
    fillCurrentError(found.status());
    return found;
}

QCoro::Task<Status> ReminderFile::add() {
    const Status status = co_await writeAdd();
    co_return fillCurrentError(status);
}

QCoro::Task<Status> ReminderFile::put() {
    const Status status = co_await writePut();
    co_return fillCurrentError(status);
}

QCoro::Task<Status> ReminderFile::remove() {
    const Status status = co_await writeRemove();
    co_return fillCurrentError(status);
}

QCoro::Task<Status> ReminderFile::beginTransaction() {
    const Status status = co_await begin();
    co_return fillCurrentError(status);
}

QCoro::Task<Status> ReminderFile::commit() {
    const Status status = co_await commitOwn();
    co_return fillCurrentError(status);
}

bool ReminderFile::isOpen() const {
    return state_->backend().isOpen();
}

ReminderBackend& ReminderFile::backend() const {
    return state_->backend();
}

bool ReminderFile::inTransaction() const {
    return state_->backend().ownsTransaction(*state_);
}

} // namespace vocalert::store
