#include "store/key_cursor.h"

#include "core/error_state.h"
#include "store/current_store.h"

#include <cstring>
#include <limits>

namespace vocalert::store {

namespace {

constexpr char PositionMagic[3] = {'V', 'P', 1};

void putInt64(char* out, std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        out[i] = char((bits >> (8 * i)) & 0xFF);
    }
}

std::int64_t getInt64(const char* in) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits |= std::uint64_t(static_cast<unsigned char>(in[i])) << (8 * i);
    }
    return static_cast<std::int64_t>(bits);
}

QByteArray select(const QByteArray& rest) {
    return QByteArray("SELECT ") + schema::Columns + " FROM reminder " + rest;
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
    std::memset(row.wordKey, ' ', WordWidth);
    std::memcpy(row.wordKey, key.constData(), std::size_t(key.size()));
    return row;
}

std::pair<OrderValues, OrderValues> bufferBounds(Order order, const ReminderRecord& buffer) {
    OrderValues low = valuesOf(order, rowFor(std::numeric_limits<std::int64_t>::min(), buffer));
    OrderValues high = low;
    high.recno = std::numeric_limits<std::int64_t>::max();
    return {low, high};
}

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

KeyCursor::KeyCursor(Order order) : store_(currentStore()), order_(order) {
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
    forward_ = {Bound::Open, {}};
    backward_ = {Bound::Open, {}};
}

void KeyCursor::placeAtEnd() {
    release();
    forward_ = {Bound::Nothing, {}};
    backward_ = {Bound::Open, {}};
}

void KeyCursor::placeAtValues(const OrderValues& low, const OrderValues& high) {
    release();
    forward_ = {Bound::Inclusive, low};
    backward_ = {Bound::Inclusive, high};
}

void KeyCursor::placeAt(const OrderValues& values) {
    placeAtValues(values, values);
}

void KeyCursor::placeNowhere() {
    release();
    forward_ = {Bound::Nothing, {}};
    backward_ = {Bound::Nothing, {}};
}

void KeyCursor::placeAfter(const OrderValues& values) {
    release();
    forward_ = {Bound::Exclusive, values};
    backward_ = {Bound::Exclusive, values};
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
    ReminderStore& store = store_;
    int rc = SQLITE_OK;
    const auto row = store.isOpen() ? store.readRow(decoded->values.recno, rc) : std::nullopt;
    if (row) {
        placeAt(valuesOf(order_, *row));
    } else {
        placeNowhere();
    }
}

void KeyCursor::moveTo(const schema::StoredRow& row) {
    const OrderValues values = valuesOf(order_, row);
    forward_ = {Bound::Exclusive, values};
    backward_ = {Bound::Exclusive, values};
}

void KeyCursor::release() {
    putBack();
    lookahead_.reset();
}

void KeyCursor::dropStatements() {
    live_.finalize();
    lookahead_.reset();
}

std::vector<KeyCursor::Segment> KeyCursor::segmentsFor(Direction direction,
                                                       const Bound& bound) const {
    if (bound.kind == Bound::Nothing) {
        return {};
    }
    const bool forward = direction == Direction::Forward;
    const bool open = bound.kind == Bound::Open;
    const char* cmp = forward ? (bound.kind == Bound::Inclusive ? ">=" : ">")
                              : (bound.kind == Bound::Inclusive ? "<=" : "<");
    const char* desc = forward ? "" : " DESC";
    auto where = [&](const QByteArray& columns, const QByteArray& values) {
        return open ? QByteArray() : "WHERE (" + columns + ") " + cmp + " (" + values + ") ";
    };
    switch (order_) {
    case Order::Record:
        return {{select(where("recno", ":recno") + "ORDER BY recno" + desc), !open}};
    case Order::Key1:
        return {{select(where("wordid, recno", ":first, :recno") + "ORDER BY wordid" + desc +
                        ", recno" + desc),
                 !open}};
    case Order::DateKey:
        return {{select(where("date, time, recno", ":first, :second, :recno") + "ORDER BY date" +
                        desc + ", time" + desc + ", recno" + desc),
                 !open}};
    case Order::Key2:
        break;
    }
    // REM:KEY2: blank texts (word_key NULL) come first, in record order; then the others
    // by word_key. A place among the blank ones is a record number within that group.
    const QByteArray blanks = select(QByteArray("WHERE word_key IS NULL ORDER BY recno") + desc);
    const QByteArray blanksFrom = select(QByteArray("WHERE word_key IS NULL AND recno ") + cmp +
                                         " :recno ORDER BY recno" + desc);
    const QByteArray texts = select(QByteArray("WHERE word_key IS NOT NULL ORDER BY word_key") +
                                    desc + ", recno" + desc);
    const QByteArray textsFrom =
        select(QByteArray("WHERE (word_key, recno) ") + cmp + " (:word, :recno) ORDER BY word_key" +
               desc + ", recno" + desc);
    const bool inBlanks = !open && bound.values.wordKey.isEmpty();
    if (forward) {
        if (open) {
            return {{blanks, false}, {texts, false}};
        }
        if (inBlanks) {
            return {{blanksFrom, true}, {texts, false}};
        }
        return {{textsFrom, true}};
    }
    if (open) {
        return {{texts, false}, {blanks, false}};
    }
    if (inBlanks) {
        return {{blanksFrom, true}};
    }
    return {{textsFrom, true}, {blanks, false}};
}

bool KeyCursor::take(const QByteArray& sql) {
    putBack();
    live_ = store_.borrowStatement(sql);
    liveSql_ = sql;
    return bool(live_);
}

void KeyCursor::putBack() {
    if (live_) {
        live_.reset();
        store_.returnStatement(liveSql_, std::move(live_));
    }
}

void KeyCursor::bindSegment(SqliteStatement& statement, const Bound& bound) {
    sqlite3_stmt* s = statement.get();
    if (int i = sqlite3_bind_parameter_index(s, ":recno"); i > 0) {
        statement.bind(i, bound.values.recno);
    }
    if (int i = sqlite3_bind_parameter_index(s, ":first"); i > 0) {
        statement.bind(i, bound.values.first);
    }
    if (int i = sqlite3_bind_parameter_index(s, ":second"); i > 0) {
        statement.bind(i, bound.values.second);
    }
    if (int i = sqlite3_bind_parameter_index(s, ":word"); i > 0) {
        statement.bindBlob(i, bound.values.wordKey);
    }
}

bool KeyCursor::startRun(Direction direction) {
    ReminderStore& store = store_;
    const Bound& bound = direction == Direction::Forward ? forward_ : backward_;
    segments_ = segmentsFor(direction, bound);
    segment_ = 0;
    if (segments_.empty()) {
        runtime::setError(runtime::ErrorCode::NoRecord);
        return false;
    }
    if (!take(segments_.front().sql)) {
        return false;
    }
    if (segments_.front().bindValues) {
        bindSegment(live_, bound);
    }
    liveDirection_ = direction;
    epoch_ = store.readEpoch();
    store.releaseReadsLater();
    return true;
}

std::optional<schema::StoredRow> KeyCursor::read(Direction direction, bool keep) {
    ReminderStore& store = store_;
    if (!store.requireOpen()) {
        return std::nullopt;
    }
    if (lookahead_ && (direction != Direction::Forward || epoch_ != store.readEpoch())) {
        lookahead_.reset();
    }
    if (lookahead_) {
        std::optional<schema::StoredRow> row = lookahead_;
        if (!keep) {
            lookahead_.reset();
            moveTo(*row);
        }
        runtime::clearError();
        return row;
    }
    if (live_ && (epoch_ != store.readEpoch() || liveDirection_ != direction)) {
        putBack();
    }
    if (!live_ && !startRun(direction)) {
        return std::nullopt;
    }
    for (;;) {
        const int rc = live_.step();
        if (rc == SQLITE_ROW) {
            schema::StoredRow row = schema::decodeRow(live_);
            if (keep) {
                lookahead_ = row;
            } else {
                moveTo(row);
            }
            runtime::clearError();
            return row;
        }
        if (rc != SQLITE_DONE) {
            store.sqliteFailed(rc);
            putBack();
            return std::nullopt;
        }
        putBack();
        if (++segment_ >= segments_.size()) {
            runtime::setError(runtime::ErrorCode::NoRecord);
            return std::nullopt;
        }
        const Segment& next = segments_[segment_];
        if (!take(next.sql)) {
            return std::nullopt;
        }
        if (next.bindValues) {
            bindSegment(live_, direction == Direction::Forward ? forward_ : backward_);
        }
    }
}

std::optional<schema::StoredRow> KeyCursor::next() {
    return read(Direction::Forward, false);
}

std::optional<schema::StoredRow> KeyCursor::previous() {
    return read(Direction::Backward, false);
}

bool KeyCursor::atEnd() {
    if (read(Direction::Forward, true)) {
        return false;
    }
    if (runtime::errorIs(runtime::ErrorCode::NoRecord)) {
        runtime::clearError();
    }
    return true;
}

} // namespace vocalert::store
