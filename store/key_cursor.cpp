/*
 * Keeps a place in one order as two bounds, one where a forward read starts and one where a
 * backward read starts. The place methods end the running read and set both bounds; read() then
 * starts a run from the bound of its direction, or steps the run already going, and moves both
 * bounds past the record it hands out. The bounds alone are enough to go on from, so a run can be
 * dropped at any time and the next read searches again.
 */
#include "store/key_cursor.h"

#include "core/error_state.h"
#include "store/reminder_backend.h"

namespace vocalert::store {

using Kind = Bound::Kind;

KeyCursor::KeyCursor(ReminderBackend& store, Order order) : store_(store), order_(order) {
    store_.attach(this);
}

KeyCursor::~KeyCursor() {
    release();
    store_.detach(this);
}

void KeyCursor::setOrder(Order order) {
    order_ = order;
    placeAtStart();
}

void KeyCursor::placeAtStart() {
    release();
    forward_ = {Kind::Open, {}};
    backward_ = {Kind::Open, {}};
}

void KeyCursor::placeAtEnd() {
    release();
    forward_ = {Kind::Nothing, {}};
    backward_ = {Kind::Open, {}};
}

// In record order, low 3 and high 7 make next() start with the first record from 3 on and
// previous() with the last one up to 7.
void KeyCursor::placeAtValues(const OrderValues& low, const OrderValues& high) {
    release();
    forward_ = {Kind::Inclusive, low};
    backward_ = {Kind::Inclusive, high};
}

void KeyCursor::placeAt(const OrderValues& values) {
    placeAtValues(values, values);
}

void KeyCursor::placeNowhere() {
    release();
    forward_ = {Kind::Nothing, {}};
    backward_ = {Kind::Nothing, {}};
}

// Exclusive on both sides: after record 5, next() looks beyond 5 and previous() before it, so
// neither returns 5 again.
void KeyCursor::placeAfter(const OrderValues& values) {
    release();
    forward_ = {Kind::Exclusive, values};
    backward_ = {Kind::Exclusive, values};
}

void KeyCursor::placeAtPosition(const Position& position) {
    const std::optional<DecodedPosition> decoded = decodePosition(position);
    if (!decoded) {
        placeNowhere();
        return;
    }
    if (decoded->order == order_) {
        placeAt(decoded->values);
        return;
    }
    // The position belongs to another order, so its record is read to get the values it has in
    // this one. A closed store or a failed read places the cursor nowhere, as a missing record
    // does.
    const Result<std::optional<schema::StoredRow>> row =
        store_.isOpen() ? store_.readRow(decoded->values.recno)
                        : Result<std::optional<schema::StoredRow>>(std::nullopt);
    if (row.ok() && *row) {
        placeAt(valuesOf(order_, **row));
    } else {
        placeNowhere();
    }
}

// Unlike placeAfter(), this leaves the run going, so the next read in the same direction is one
// step. The bounds matter once that run has been dropped.
void KeyCursor::moveTo(const schema::StoredRow& row) {
    const OrderValues values = valuesOf(order_, row);
    forward_ = {Kind::Exclusive, values};
    backward_ = {Kind::Exclusive, values};
}

void KeyCursor::release() {
    run_.reset();
    lookahead_.reset();
}

void KeyCursor::dropStatements() {
    release();
}

Result<std::optional<schema::StoredRow>> KeyCursor::read(Direction direction, bool keep) {
    if (!store_.isOpen()) {
        return Status(core::ErrorCode::FileNotOpen);
    }
    // Dropping the kept record loses nothing, since the place was not moved past it. The run that
    // already stepped over it is dropped by the matching test below, so the new search can find it
    // again.
    if (lookahead_ && (direction != Direction::Forward || epoch_ != store_.readEpoch())) {
        lookahead_.reset();
    }
    // Repeated atEnd() calls are answered from here without another step; next() takes the record
    // and only then moves the place.
    if (lookahead_) {
        std::optional<schema::StoredRow> row = lookahead_;
        if (!keep) {
            lookahead_.reset();
            moveTo(*row);
        }
        return row;
    }
    if (run_ && (epoch_ != store_.readEpoch() || runDirection_ != direction)) {
        run_.reset();
    }
    if (!run_) {
        Result<std::unique_ptr<RowRun>> started = store_.startRun(
            order_, direction, direction == Direction::Forward ? forward_ : backward_);
        if (!started.ok()) {
            return started.status();
        }
        if (!started.value()) {
            return std::optional<schema::StoredRow>(); // the run can find no record
        }
        run_ = std::move(started.value());
        runDirection_ = direction;
        epoch_ = store_.readEpoch();
        store_.releaseReadsLater();
    }
    Result<std::optional<schema::StoredRow>> row = run_->step();
    // At the end or on a failure the place stays, so a later call searches again and can find a
    // record added since.
    if (!row.ok() || !*row) {
        run_.reset();
        return row;
    }
    if (keep) {
        lookahead_ = *row;
    } else {
        moveTo(**row);
    }
    return row;
}

Result<std::optional<schema::StoredRow>> KeyCursor::next() {
    return read(Direction::Forward, false);
}

Result<std::optional<schema::StoredRow>> KeyCursor::previous() {
    return read(Direction::Backward, false);
}

Result<bool> KeyCursor::atEnd() {
    const Result<std::optional<schema::StoredRow>> row = read(Direction::Forward, true);
    if (!row.ok()) {
        return row.status();
    }
    return !row->has_value();
}

} // namespace vocalert::store
