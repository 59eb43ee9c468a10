/*
 * Turns records into places in an order, and places into 512-byte positions and back. rowFor
 * builds a row from a record, valuesOf picks the values that the order sorts by, and bufferBounds
 * uses both to span the records with equal keys. encodePosition and decodePosition share one byte
 * layout, so a change to one needs the same change in the other.
 */
#include "store/order_values.h"

#include "store/reminder_schema.h"

#include <cstring>
#include <limits>

namespace vocalert::store {

namespace {

constexpr char PositionMagic[3] = {'V', 'P', 1};

// Writes the lowest byte first, whatever the machine's own order: 258 becomes 2, 1 and six zeros.
// Going through unsigned bits lets negative numbers come back unchanged.
void putInt64(char* out, std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        out[i] = char((bits >> (8 * i)) & 0xFF);
    }
}

std::int64_t getInt64(const char* in) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        // Where char is signed, a byte above 127 would be sign-extended without the inner cast and
        // set all the higher bits.
        bits |= std::uint64_t(static_cast<unsigned char>(in[i])) << (8 * i);
    }
    return static_cast<std::int64_t>(bits);
}

} // namespace

Order orderOf(ReminderKey key) {
    switch (key) {
    case ReminderKey::Key1:
        return Order::Key1;
    case ReminderKey::Key2:
        return Order::Key2;
    case ReminderKey::DateKey:
        return Order::DateKey;
    }
    return Order::Key2;
}

OrderValues valuesOf(Order order, const schema::StoredRow& row) {
    OrderValues values;
    values.recno = row.recno;
    switch (order) {
    case Order::Record:
        break;
    case Order::Key1:
        values.first = row.record.wordId;
        break;
    case Order::Key2:
        if (!row.wordKeyNull) {
            // Taken at full width, padding included: decodePosition accepts a key length of 0 or
            // WordWidth and nothing between.
            values.wordKey = QByteArray(row.wordKey, WordWidth);
        }
        break;
    case Order::DateKey:
        values.first = row.record.date;
        values.second = row.record.time;
        break;
    }
    return values;
}

schema::StoredRow rowFor(std::int64_t recno, const ReminderRecord& record) {
    schema::StoredRow row;
    row.recno = recno;
    row.record = record;
    const QByteArray key = schema::wordKeyFor(record);
    row.wordKeyNull = key.isEmpty();
    // The spaces go in first so that a key shorter than WordWidth ends up padded. The key must not
    // be longer than that.
    std::memset(row.wordKey, ' ', WordWidth);
    std::memcpy(row.wordKey, key.constData(), std::size_t(key.size()));
    return row;
}

// With word identifier 7 in Key1 order, the bounds are 7 with the lowest recno and 7 with the
// highest. In record order the buffer supplies no value, so the bounds span every record.
std::pair<OrderValues, OrderValues> bufferBounds(Order order, const ReminderRecord& buffer) {
    OrderValues low = valuesOf(order, rowFor(std::numeric_limits<std::int64_t>::min(), buffer));
    OrderValues high = low;
    high.recno = std::numeric_limits<std::int64_t>::max();
    return {low, high};
}

// Byte 3 holds the order, bytes 4 to 27 the three numbers, byte 28 the key's length, and the key
// follows from byte 29. The rest stays zero.
Position encodePosition(Order order, const OrderValues& values) {
    Position position(PositionSize, '\0');
    char* p = position.data();
    std::memcpy(p, PositionMagic, sizeof PositionMagic);
    p[3] = char(order);
    putInt64(p + 4, values.recno);
    putInt64(p + 12, values.first);
    putInt64(p + 20, values.second);
    p[28] = char(values.wordKey.size());
    std::memcpy(p + 29, values.wordKey.constData(), std::size_t(values.wordKey.size()));
    return position;
}

std::optional<DecodedPosition> decodePosition(const Position& position) {
    if (position.size() != PositionSize ||
        std::memcmp(position.constData(), PositionMagic, sizeof PositionMagic) != 0) {
        return std::nullopt;
    }
    const char* p = position.constData();
    const int order = static_cast<unsigned char>(p[3]);
    const int keyLength = static_cast<unsigned char>(p[28]);
    // Both bytes are checked before use: one becomes an enumerator, the other the number of bytes
    // copied.
    if (order < int(Order::Record) || order > int(Order::DateKey) ||
        (keyLength != 0 && keyLength != WordWidth)) {
        return std::nullopt;
    }
    DecodedPosition decoded{Order(order), {}};
    decoded.values.recno = getInt64(p + 4);
    decoded.values.first = getInt64(p + 12);
    decoded.values.second = getInt64(p + 20);
    decoded.values.wordKey = QByteArray(p + 29, keyLength);
    return decoded;
}

} // namespace vocalert::store
