#pragma once
// Ordered reading of REMINDER for the driver: a place in one order (record order or a
// key's) and the reads forwards and backwards from it. Each cursor keeps one run of the
// store (store/row_run.h) going while reads follow each other without anything in
// between, so reading a run of records costs one search and then one step per record;
// whenever the program writes, or goes back to its event loop (where an open read would
// keep other stations from committing), the run is ended and the next read searches again
// from the place.

#include "store/ordered_read_role.h"
#include "store/row_run.h"
#include "store/status.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace vocalert::store {

class ReminderBackend;

// A cursor reads through the store it was made on, to its end.
class KeyCursor final : public ReadHolder {
public:
    // Reads `store`, which outlives the cursor.
    KeyCursor(ReminderBackend& store, Order order);
    ~KeyCursor() override;
    KeyCursor(const KeyCursor&) = delete;
    KeyCursor& operator=(const KeyCursor&) = delete;

    Order order() const { return order_; }
    ReminderBackend& store() const { return store_; }
    void setOrder(Order order);

    // Places (see ReminderFile for what next and previous read from each).
    void placeAtStart();
    void placeAtEnd();
    void placeAtValues(const OrderValues& low, const OrderValues& high); // both inclusive
    void placeAt(const OrderValues& values);                             // inclusive
    void placeNowhere();                        // both directions find nothing
    void placeAfter(const OrderValues& values); // as after reading the record there
    // At a position of this order, or of another (taken as its record; nowhere when that
    // record is gone).
    void placeAtPosition(const Position& position);

    // Reads one record; nothing when none follows. Fails with 37 (not open) or 90 (the
    // store failed); the runtime's current error is left alone.
    Result<std::optional<schema::StoredRow>> next();
    Result<std::optional<schema::StoredRow>> previous();
    // Whether next() would find nothing; keeps what it found for next().
    Result<bool> atEnd();

    // Ends the running read (the place is kept).
    void release() override;
    // The same, as the connection closes.
    void dropStatements() override;

private:
    Result<std::optional<schema::StoredRow>> read(Direction direction, bool keep);
    void moveTo(const schema::StoredRow& row);

    ReminderBackend& store_;
    Order order_;
    Bound forward_;
    Bound backward_;

    // The running read, valid while the store's read epoch is `epoch_`.
    std::unique_ptr<RowRun> run_;
    Direction runDirection_ = Direction::Forward;
    std::uint64_t epoch_ = 0;
    std::optional<schema::StoredRow> lookahead_;
};

} // namespace vocalert::store
