#pragma once
// The orders REMINDER is read in (record order and the three keys' orders), where a record
// stands in one of them, and the positions that find a record again.

#include "store/reminder_key.h"
#include "store/stored_row.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <utility>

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

} // namespace vocalert::store
