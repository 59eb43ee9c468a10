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
// another station's lock and for another window's transaction to end. implicit: the write
// is a transaction of its own, which endWrite ends. (Inside the thread's own transaction
// the writes need neither: a scan puts back every record it reads, and goes straight on.)
QCoro::Task<int> beginWrite(ReminderThreadState* state, bool& implicit) {
    ReminderBackend& store = state->backend();
    // No write reaches a file before its check has found it sound; a user waits here.
    co_await waitForFileCheck(store, true);
    co_return co_await retryWhileLocked([&] { return store.tryBeginWrite(state, implicit); });
}

// Commits the transaction of `state`, waiting on a timer while other stations' reads keep
// the commit from finishing; rolled back (error 90) when they outlast the wait.
QCoro::Task<int> commitWaiting(ReminderThreadState* state) {
    ReminderBackend& store = state->backend();
    const int code = co_await retryWhileLocked([&] { return store.tryCommit(state); });
    if (code != 0) {
        store.rollback(state);
    }
    co_return code;
}

// Ends the transaction of one write: committed when the write succeeded (code 0), else
// rolled back. Gives the write's code, or the commit's.
QCoro::Task<int> endWrite(ReminderThreadState* state, int code) {
    if (code != 0) {
        state->backend().rollback(state);
        co_return code;
    }
    co_return co_await commitWaiting(state);
}

// The prologue of a write of the thread's current record (a put or a remove): the file
// open, a current record, and the write lock the thread's (implicit: a transaction of this
// one write, which endWrite ends). False when the write cannot go on; the runtime error
// says why.
QCoro::Task<bool> beginWriteOfCurrent(ReminderThreadState* state, bool& implicit) {
    ReminderBackend& store = state->backend();
    implicit = false;
    if (!store.requireOpen()) {
        co_return false;
    }
    if (state->current.recno == 0) {
        runtime::setError(runtime::ErrorCode::NoRecord);
        co_return false;
    }
    if (!store.ownsTransaction(state)) {
        const int begun = co_await beginWrite(state, implicit);
        if (begun != 0) {
            co_return false;
        }
    }
    co_return true;
}

} // namespace

// -- Thread state ------------------------------------------------------------------------

ReminderThreadState::ReminderThreadState() : buffer(clearedRecord()) {}

ReminderThreadState::~ReminderThreadState() {
    // A thread that ends inside its transaction must not leave the file locked.
    backend().rollback(this);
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

ReminderThreadState& threadState(runtime::Thread& thread) {
    return thread.local<ReminderThreadState>();
}

// -- ReminderFile ------------------------------------------------------------------------

ReminderFile::ReminderFile(runtime::Thread& thread) : state_(&threadState(thread)) {}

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

void ReminderFile::readNext() {
    if (auto row = state_->sequentialCursor().next()) {
        state_->deliver(*row);
    }
}

void ReminderFile::readPrevious() {
    if (auto row = state_->sequentialCursor().previous()) {
        state_->deliver(*row);
    }
}

bool ReminderFile::readAtEnd() {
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

void ReminderFile::readAt(const Position& position) {
    ReminderBackend& store = state_->backend();
    if (!store.requireOpen()) {
        return;
    }
    const std::optional<DecodedPosition> decoded = decodePosition(position);
    if (!decoded) {
        runtime::setError(runtime::ErrorCode::NoRecord);
        return;
    }
    int rc = SQLITE_OK;
    const std::optional<schema::StoredRow> row = store.readRow(decoded->values.recno, rc);
    if (rc != SQLITE_OK) {
        return; // error 90 already set
    }
    if (!row) {
        runtime::setError(runtime::ErrorCode::NoRecord);
        return;
    }
    state_->deliver(*row);
    runtime::clearError();
}

void ReminderFile::watch() {
    state_->watch.armed = true;
}

QCoro::Task<> ReminderFile::writeAdd() {
    ReminderThreadState* const state = state_; // the handle may be a temporary
    ReminderBackend& store = state->backend();
    bool implicit = false;
    if (!store.ownsTransaction(state)) {
        const int begun = co_await beginWrite(state, implicit);
        if (begun != 0) {
            co_return;
        }
    }
    std::int64_t recno = 0;
    int code = store.insertRow(state->buffer, recno);
    if (implicit) {
        code = co_await endWrite(state, code);
    }
    if (code != 0) {
        co_return;
    }
    state->wrote(recno);
    state->watch.active = false;
    runtime::clearError();
}

QCoro::Task<> ReminderFile::writePut() {
    ReminderThreadState* const state = state_;
    ReminderBackend& store = state->backend();
    bool implicit = false;
    const bool begun = co_await beginWriteOfCurrent(state, implicit);
    if (!begun) {
        co_return;
    }
    CurrentRecord& current = state->current;
    ChangeWatch& watch = state->watch;
    const bool watching = watch.active && watch.recno == current.recno;
    // Inside this thread's open transaction, with nothing written since the read, the
    // record read is what the file holds: no need to read it again (a scan puts back
    // every record it reads).
    const bool certain = !implicit && current.transactionSerial != 0 &&
                         current.transactionSerial == store.transactionSerial() &&
                         current.writeCount == store.writeCount();
    int code = 0;
    if (certain && (!watching || watch.image == current.stored)) {
        if (!(state->buffer == current.stored)) {
            code = store.updateRow(current.recno, state->buffer, current.stored);
        }
    } else {
        // Compare and write under the write lock, so no other station writes in between.
        int rc = SQLITE_OK;
        const std::optional<schema::StoredRow> stored = store.readRow(current.recno, rc);
        if (rc != SQLITE_OK) {
            code = int(runtime::ErrorCode::DriverError);
        } else if (!stored) {
            code = int(watching ? runtime::ErrorCode::RecordChanged : runtime::ErrorCode::NoRecord);
            runtime::setError(code);
        } else if (watching && !(stored->record == watch.image)) {
            code = int(runtime::ErrorCode::RecordChanged);
            runtime::setError(code);
        } else {
            code = store.updateRow(current.recno, state->buffer, stored->record);
        }
    }
    if (implicit) {
        code = co_await endWrite(state, code);
    }
    if (code != 0) {
        co_return;
    }
    state->wrote(current.recno);
    if (watching) {
        watch.image = state->buffer;
    }
    runtime::clearError();
}

QCoro::Task<> ReminderFile::writeRemove() {
    ReminderThreadState* const state = state_;
    ReminderBackend& store = state->backend();
    bool implicit = false;
    const bool begun = co_await beginWriteOfCurrent(state, implicit);
    if (!begun) {
        co_return;
    }
    bool found = false;
    int code = store.deleteRow(state->current.recno, found);
    if (code == 0 && !found) {
        code = int(runtime::ErrorCode::NoRecord);
        runtime::setError(code);
    }
    if (implicit) {
        code = co_await endWrite(state, code);
    }
    if (code != 0) {
        co_return;
    }
    state->current.recno = 0;
    state->watch.active = false;
    runtime::clearError();
}

bool ReminderFile::lookUpDuplicate(ReminderKey key) {
    ReminderBackend& store = state_->backend();
    if (!store.requireOpen()) {
        return false;
    }
    if (key == ReminderKey::Key2 && wordIsBlank(state_->buffer)) {
        runtime::clearError();
        return false;
    }
    return store.holdsDuplicate(key, state_->buffer, state_->current.recno);
}

QCoro::Task<> ReminderFile::begin() {
    ReminderThreadState* const state = state_;
    ReminderBackend& store = state->backend();
    // No write reaches a file before its check has found it sound.
    co_await waitForFileCheck(store, false);
    co_await retryWhileLocked([&] { return store.tryBegin(state); });
}

Status ReminderFile::tryBeginTransaction() {
    state_->backend().tryBegin(state_);
    return Status::fromCurrentError();
}

QCoro::Task<> ReminderFile::commitOwn() {
    ReminderThreadState* const state = state_;
    if (!state->backend().ownsTransaction(state)) {
        runtime::clearError(); // none open, or another window's: nothing to do
        co_return;
    }
    co_await commitWaiting(state);
}

void ReminderFile::rollback() {
    state_->backend().rollback(state_);
    runtime::clearError();
}

// -- The operations and their results ------------------------------------------------------
// Each operation gives its status; the current error it leaves (for readers that have not
// taken the status yet) is the same.

Status ReminderFile::next() {
    readNext();
    return Status::fromCurrentError();
}

Status ReminderFile::previous() {
    readPrevious();
    return Status::fromCurrentError();
}

Result<bool> ReminderFile::atEnd() {
    const bool end = readAtEnd();
    if (const Status status = Status::fromCurrentError(); !status.ok()) {
        return status;
    }
    return end;
}

Status ReminderFile::reget(const Position& position) {
    readAt(position);
    return Status::fromCurrentError();
}

Result<bool> ReminderFile::duplicates(ReminderKey key) {
    const bool found = lookUpDuplicate(key);
    if (const Status status = Status::fromCurrentError(); !status.ok()) {
        return status;
    }
    return found;
}

QCoro::Task<Status> ReminderFile::add() {
    co_await writeAdd();
    co_return Status::fromCurrentError();
}

QCoro::Task<Status> ReminderFile::put() {
    co_await writePut();
    co_return Status::fromCurrentError();
}

QCoro::Task<Status> ReminderFile::remove() {
    co_await writeRemove();
    co_return Status::fromCurrentError();
}

QCoro::Task<Status> ReminderFile::beginTransaction() {
    co_await begin();
    co_return Status::fromCurrentError();
}

QCoro::Task<Status> ReminderFile::commit() {
    co_await commitOwn();
    co_return Status::fromCurrentError();
}

bool ReminderFile::isOpen() const {
    return state_->backend().isOpen();
}

ReminderBackend& ReminderFile::backend() const {
    return state_->backend();
}

bool ReminderFile::inTransaction() const {
    return state_->backend().ownsTransaction(state_);
}

} // namespace vocalert::store
