#pragma once
// A run of the reminder file in SQLite: one statement for each part of the order (REM:KEY2
// reads its blank texts apart from the others), borrowed from the store's pool of prepared
// statements while it steps, so a new run costs no preparing.

#include "store/row_run.h"
#include "store/sqlite_handle.h"

#include <QByteArray>

#include <cstddef>
#include <memory>
#include <vector>

namespace vocalert::store {

class ReminderStore;

class SqliteRowRun final : public RowRun {
public:
    // A null run when it can find no record; fails with 90 when its statement cannot be
    // prepared.
    static Result<std::unique_ptr<RowRun>> start(ReminderStore& store, Order order,
                                                 Direction direction, const Bound& bound);
    ~SqliteRowRun() override;
    SqliteRowRun(const SqliteRowRun&) = delete;
    SqliteRowRun& operator=(const SqliteRowRun&) = delete;

    Result<std::optional<schema::StoredRow>> step() override;

    struct Segment {
        QByteArray sql;
        bool bindValues = false;
    };
    // The statements of a run, in the order they are stepped.
    static std::vector<Segment> segmentsFor(Order order, Direction direction, const Bound& bound);

private:
    SqliteRowRun(ReminderStore& store, std::vector<Segment> segments, const Bound& bound);
    Status take(std::size_t segment);
    void putBack();

    ReminderStore& store_;
    std::vector<Segment> segments_;
    Bound bound_;
    std::size_t segment_ = 0;
    SqliteStatement live_;
};

} // namespace vocalert::store
