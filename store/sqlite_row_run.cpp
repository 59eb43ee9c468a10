/*
 * Reads reminders in a given order and direction from a bound, as one run over one or two SELECTs.
 * start has segmentsFor choose the statements and borrows the first; step gives a row at a time
 * and moves to the next segment when one runs out. live_ holds the borrowed statement, and a null
 * live_ marks the run as over. Statements go back to the store under their SQL text, so segment_
 * must name the one that live_ came from.
 */
#include "store/sqlite_row_run.h"

#include "core/error_state.h"
#include "store/reminder_schema.h"
#include "store/reminder_store.h"

namespace vocalert::store {

namespace {

QByteArray select(const QByteArray& rest) {
    return QByteArray("SELECT ") + schema::Columns + " FROM reminder " + rest;
}

// Parameters are looked up by name because the segments use different ones; SQLite gives index 0
// for a name the statement lacks. For Order::Key1 only :first and :recno are bound.
void bindValues(SqliteStatement& statement, const OrderValues& values) {
    sqlite3_stmt* s = statement.get();
    if (int i = sqlite3_bind_parameter_index(s, ":recno"); i > 0) {
        statement.bind(i, values.recno);
    }
    if (int i = sqlite3_bind_parameter_index(s, ":first"); i > 0) {
        statement.bind(i, values.first);
    }
    if (int i = sqlite3_bind_parameter_index(s, ":second"); i > 0) {
        statement.bind(i, values.second);
    }
    if (int i = sqlite3_bind_parameter_index(s, ":word"); i > 0) {
        statement.bindBlob(i, values.wordKey);
    }
}

} // namespace

std::vector<SqliteRowRun::Segment> SqliteRowRun::segmentsFor(Order order, Direction direction,
                                                             const Bound& bound) {
    using Kind = Bound::Kind;
    if (bound.kind == Kind::Nothing) {
        return {};
    }
    const bool forward = direction == Direction::Forward;
    const bool open = bound.kind == Kind::Open;
    const char* cmp = forward ? (bound.kind == Kind::Inclusive ? ">=" : ">")
                              : (bound.kind == Kind::Inclusive ? "<=" : "<");
    const char* desc = forward ? "" : " DESC";
    // The columns are compared as one row value, left to right. With date, time, recno > (10, 5,
    // 3), the rows (10, 5, 4) and (10, 6, 1) match and (10, 5, 3) does not. An open bound has no
    // WHERE, so its `cmp` goes unused here.
    auto where = [&](const QByteArray& columns, const QByteArray& values) {
        return open ? QByteArray() : "WHERE (" + columns + ") " + cmp + " (" + values + ") ";
    };
    // recno closes each order to settle ties between equal keys, and DESC is put on each column so
    // that a backward run is the exact reverse.
    switch (order) {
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
    // An empty wordKey places the bound among the blank texts. An open bound is left out because
    // it has no place.
    const bool inBlanks = !open && bound.values.wordKey.isEmpty();
    if (forward) {
        if (open) {
            return {{blanks, false}, {texts, false}};
        }
        // From blank record 4, inclusive, this gives the blanks with recno >= 4 and then all the
        // texts, which need no bound.
        if (inBlanks) {
            return {{blanksFrom, true}, {texts, false}};
        }
        return {{textsFrom, true}};
    }
    if (open) {
        return {{texts, false}, {blanks, false}};
    }
    // Going backward the blanks come last, so no second segment follows.
    if (inBlanks) {
        return {{blanksFrom, true}};
    }
    return {{textsFrom, true}, {blanks, false}};
}

Result<std::unique_ptr<RowRun>> SqliteRowRun::start(ReminderStore& store, Order order,
                                                    Direction direction, const Bound& bound) {
    std::vector<Segment> segments = segmentsFor(order, direction, bound);
    // Success with a null pointer, which callers must check before they step.
    if (segments.empty()) {
        return std::unique_ptr<RowRun>();
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SqliteRowRun> run(new SqliteRowRun(store, std::move(segments), bound));
    if (Status taken = run->take(0); !taken.ok()) {
        return taken;
    }
    return std::unique_ptr<RowRun>(std::move(run));
}

SqliteRowRun::SqliteRowRun(ReminderStore& store, std::vector<Segment> segments, const Bound& bound)
    : store_(store), segments_(std::move(segments)), bound_(bound) {}

// The statement is returned through store_, so the store must outlive the run.
SqliteRowRun::~SqliteRowRun() {
    putBack();
}

Status SqliteRowRun::take(std::size_t segment) {
    // Comes before segment_ changes, since putBack uses segment_ to find the SQL text that the old
    // statement is returned under.
    putBack();
    segment_ = segment;
    Result<SqliteStatement> borrowed = store_.borrowStatement(segments_[segment].sql);
    if (!borrowed.ok()) {
        return borrowed.status();
    }
    live_ = std::move(borrowed.value());
    if (segments_[segment].bindValues) {
        bindValues(live_, bound_.values);
    }
    return {};
}

// The reset ends the read and clears the bindings before the store gets the statement back. Moving
// from live_ leaves it null, so a second call does nothing.
void SqliteRowRun::putBack() {
    if (live_) {
        live_.reset();
        store_.returnStatement(segments_[segment_].sql, std::move(live_));
    }
}

Result<std::optional<schema::StoredRow>> SqliteRowRun::step() {
    // Loops because the next segment may have no rows: with no blank texts, an open forward
    // REM:KEY2 run goes straight on to the texts within the same call.
    for (;;) {
        if (!live_) {
            return std::optional<schema::StoredRow>();
        }
        const int rc = live_.step();
        if (rc == SQLITE_ROW) {
            return std::optional<schema::StoredRow>(schema::decodeRow(live_));
        }
        if (rc != SQLITE_DONE) {
            // Made before putBack, whose reset could change the connection's error. Later calls
            // find live_ null and report the end of the run, so the failure is given once.
            Status failed = store_.sqliteFailure(rc);
            putBack();
            return failed;
        }
        if (segment_ + 1 >= segments_.size()) {
            putBack();
            return std::optional<schema::StoredRow>();
        }
        if (Status taken = take(segment_ + 1); !taken.ok()) {
            return taken;
        }
    }
}

} // namespace vocalert::store
