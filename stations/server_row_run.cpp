/*
 * Walks the reminder table in a chosen order by asking for a batch of rows beyond the last one
 * handed out, so no cursor stays open on the server. The start function turns order, direction and
 * bound into a list of parts to read one after another. From then on step hands out single rows
 * and calls fetch when the batch runs dry, and fetch builds its SELECT from the current part and
 * bound. The two share that state: step moves the bound with each row, and fetch relies on it to
 * resume without gaps or repeats.
 */
#include "stations/server_row_run.h"

#include "core/error_state.h"
#include "stations/server_rows.h"
#include "stations/server_schema.h"
#include "stations/server_store.h"

namespace vocalert::stations {

using store::Bound;
using store::Direction;
using store::Order;
using Kind = store::Bound::Kind;

std::unique_ptr<store::RowRun> ServerRowRun::start(ServerStore& store, Order order,
                                                   Direction direction, const Bound& bound) {
    if (bound.kind == Kind::Nothing) {
        return nullptr;
    }
    // Blank texts are stored as NULL, and an SQL row comparison against a NULL word_key is never
    // true, so one statement over (word_key, recno) would lose them. Reading them as a part of
    // their own also puts them before the texts going forward, where PostgreSQL would sort NULL
    // last.
    std::vector<Part> parts;
    if (order != Order::Key2) {
        parts = {Part::Whole};
    } else {
        const bool forward = direction == Direction::Forward;
        const bool open = bound.kind == Kind::Open;
        const bool inBlanks = !open && bound.values.wordKey.isEmpty();
        if (open) {
            parts = forward ? std::vector{Part::Blanks, Part::Texts}
                            : std::vector{Part::Texts, Part::Blanks};
        } else if (inBlanks) {
            // From a blank at recno 7, forward reads the blanks above 7 and then all texts;
            // backward reads only the blanks below 7, since no text sorts before a blank.
            parts = forward ? std::vector{Part::Blanks, Part::Texts} : std::vector{Part::Blanks};
        } else {
            parts = forward ? std::vector{Part::Texts} : std::vector{Part::Texts, Part::Blanks};
        }
    }
    return std::unique_ptr<store::RowRun>(
        new ServerRowRun(store, order, direction, std::move(parts), bound));
}

ServerRowRun::ServerRowRun(ServerStore& store, Order order, Direction direction,
                           std::vector<Part> parts, Bound bound)
    : store_(store), order_(order), direction_(direction), parts_(std::move(parts)),
      bound_(std::move(bound)) {}

// Replaces the batch only once the query has succeeded. After a failure the bound and part are
// unchanged, so the next step sends the same request again.
store::Status ServerRowRun::fetch() {
    const bool forward = direction_ == Direction::Forward;
    const bool open = bound_.kind == Kind::Open;
    const char* cmp = forward ? (bound_.kind == Kind::Inclusive ? ">=" : ">")
                              : (bound_.kind == Kind::Inclusive ? "<=" : "<");
    // Each column of an order takes the same direction, because a comparison such as (date, time,
    // recno) < (...) matches a descending walk only if all three descend.
    const QByteArray desc = forward ? "" : " DESC";
    QByteArray where;
    QByteArray orderBy;
    pq::Params params;
    const store::OrderValues& v = bound_.values;
    switch (parts_[part_]) {
    case Part::Whole:
        switch (order_) {
        case Order::Record:
        case Order::Key2: // not reached: REM:KEY2 runs in parts
            where = "(recno) " + QByteArray(cmp) + " ($1)";
            orderBy = "recno" + desc;
            params.int64(v.recno);
            break;
        case Order::Key1:
            where = "(wordid, recno) " + QByteArray(cmp) + " ($1, $2)";
            orderBy = "wordid" + desc + ", recno" + desc;
            params.int64(v.first).int64(v.recno);
            break;
        case Order::DateKey:
            where = "(date, time, recno) " + QByteArray(cmp) + " ($1, $2, $3)";
            orderBy = "date" + desc + ", time" + desc + ", recno" + desc;
            params.int64(v.first).int64(v.second).int64(v.recno);
            break;
        }
        // The values must go together with the placeholders: PostgreSQL refuses parameters that
        // the statement does not mention.
        if (open) {
            where.clear();
            params = pq::Params();
        }
        break;
    case Part::Blanks:
        where = open ? QByteArray("word_key IS NULL")
                     : "word_key IS NULL AND recno " + QByteArray(cmp) + " $1";
        orderBy = "recno" + desc;
        if (!open) {
            params.int64(v.recno);
        }
        break;
    case Part::Texts:
        where = open ? QByteArray("word_key IS NOT NULL")
                     : "(word_key, recno) " + QByteArray(cmp) + " ($1, $2)";
        orderBy = "word_key" + desc + ", recno" + desc;
        if (!open) {
            params.bytes(v.wordKey).int64(v.recno);
        }
        break;
    }
    const QByteArray sql = QByteArray("SELECT ") + ServerColumns + " FROM reminder" +
                           (where.isEmpty() ? QByteArray() : " WHERE " + where) + " ORDER BY " +
                           orderBy + " LIMIT " + QByteArray::number(BatchSize);
    // Each shape of statement is prepared once per connection, under a name of its own.
    const QByteArray name = "run_" + QByteArray::number(qHash(sql), 16);
    const store::Result<pq::Result> fetched = store_.query(name, sql, params);
    if (!fetched.ok()) {
        return fetched.status();
    }
    const pq::Result& result = *fetched;
    batch_.clear();
    next_ = 0;
    for (int i = 0; i < result.rows(); ++i) {
        batch_.push_back(decodeServerRow(result, i));
    }
    // A short batch proves the end. If exactly 64 rows were left, the part counts as unfinished
    // and one more fetch, returning no rows, ends it.
    partEnded_ = result.rows() < BatchSize;
    fetched_ = true;
    return {};
}

// Loops because a fetch may bring nothing: an empty blanks part leads on to the texts within the
// same call. Once the last part is spent, further calls keep returning an empty optional.
store::Result<std::optional<store::schema::StoredRow>> ServerRowRun::step() {
    for (;;) {
        if (next_ < batch_.size()) {
            store::schema::StoredRow row = batch_[next_++];
            // The next batch starts just after this row, in this part's order.
            bound_.kind = Kind::Exclusive;
            bound_.values = store::valuesOf(order_, row);
            return std::optional<store::schema::StoredRow>(std::move(row));
        }
        if (fetched_ && partEnded_) {
            if (part_ + 1 >= parts_.size()) {
                return std::optional<store::schema::StoredRow>();
            }
            ++part_;
            // The old bound lay in the part before, so the new part is read from its very
            // beginning. Clearing fetched_ keeps the old partEnded_ from ending the new part
            // unread.
            bound_ = Bound{};
            fetched_ = false;
        }
        if (store::Status fetched = fetch(); !fetched.ok()) {
            return fetched;
        }
    }
}

} // namespace vocalert::stations

namespace vocalert::stations {

// No row is read yet; the first SELECT goes out with the first step. A run that can find nothing
// is a success holding a null pointer, so the pointer needs a test besides the status.
store::Result<std::unique_ptr<store::RowRun>>
ServerStore::startRun(Order order, Direction direction, const Bound& bound) {
    if (store::Status open = requireOpen(); !open.ok()) {
        return open;
    }
    return ServerRowRun::start(*this, order, direction, bound);
}

} // namespace vocalert::stations
