#pragma once
// Ordered reading of REMINDER for the driver: a place in one order (record order or a
// key's) and the reads forwards and backwards from it. Each cursor keeps one statement
// stepping while reads follow each other without anything in between, so reading a run
// of records costs one search and then one step per record; whenever the program writes
// to the file, or goes back to its event loop (where an open read would keep other
// stations from committing), the statement is ended and the next read searches again
// from the place.

#include "store/reminder_file.h"
#include "store/reminder_schema.h"
#include "store/sqlite_handle.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace vocalert::store {

enum class Order { Record, Key1, Key2, DateKey };
Order orderOf(ReminderKey key);

// Where a record stands in an order: its key values, and recno to tell equal keys apart.
struct OrderValues {
    std::int64_t recno = 0;
    std::int64_t first = 0;  // Key1: wordid; DateKey: date
    std::int64_t second = 0; // DateKey: time
    QByteArray wordKey;      // Key2; empty for a blank text (which sorts first)
};
OrderValues valuesOf(Order order, const schema::StoredRow& row);

// The row the file holds for a record written by this program (word_key computed).
schema::StoredRow rowFor(std::int64_t recno, const ReminderRecord& record);
// The buffer's key values as the lowest and the highest place they stand for.
std::pair<OrderValues, OrderValues> bufferBounds(Order order, const ReminderRecord& buffer);

// Positions: the order and the values, in the first bytes of 512.
Position encodePosition(Order order, const OrderValues& values);
struct DecodedPosition {
    Order order;
    OrderValues values;
};
std::optional<DecodedPosition> decodePosition(const Position& position);

class ReminderStore;

// A cursor reads through the store that was current when it was made, to its end.
class KeyCursor {
public:
    explicit KeyCursor(Order order);
    ~KeyCursor();
    KeyCursor(const KeyCursor&) = delete;
    KeyCursor& operator=(const KeyCursor&) = delete;

    Order order() const { return order_; }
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

    // Reads one record. Sets the runtime error: 0, 33 (none), 90 (SQLite failed).
    std::optional<schema::StoredRow> next();
    std::optional<schema::StoredRow> previous();
    // Whether next() would find nothing; keeps what it found for next().
    bool atEnd();

    // Ends the running statement (the place is kept).
    void release();
    // Drops every prepared statement: the connection is closing.
    void dropStatements();

private:
    enum class Direction { Forward, Backward };
    struct Bound {
        enum Kind { Open, Inclusive, Exclusive, Nothing } kind = Open;
        OrderValues values;
    };
    struct Segment {
        QByteArray sql;
        bool bindValues = false;
    };

    std::optional<schema::StoredRow> read(Direction direction, bool keep);
    bool startRun(Direction direction);
    std::vector<Segment> segmentsFor(Direction direction, const Bound& bound) const;
    // The running statement is borrowed from the store's pool for one run.
    bool take(const QByteArray& sql);
    void putBack();
    void bindSegment(SqliteStatement& statement, const Bound& bound);
    void moveTo(const schema::StoredRow& row);

    ReminderStore& store_;
    Order order_;
    Bound forward_;
    Bound backward_;

    // The running statement, valid while the store's read epoch is `epoch_`.
    SqliteStatement live_;
    QByteArray liveSql_;
    Direction liveDirection_ = Direction::Forward;
    std::vector<Segment> segments_;
    std::size_t segment_ = 0;
    std::uint64_t epoch_ = 0;
    std::optional<schema::StoredRow> lookahead_;
};

} // namespace vocalert::store
