#pragma once
// A run of the reminders on the server: the rows of one order from a bound, fetched a
// batch at a time (each batch one statement, so no read stays open between steps), the next
// batch from just after the last row of the one before.

#include "store/row_run.h"

#include <QByteArray>

#include <cstddef>
#include <memory>
#include <vector>

namespace vocalert::stations {

class ServerStore;

class ServerRowRun final : public store::RowRun {
public:
    // A null run when it can find no record.
    static std::unique_ptr<store::RowRun> start(ServerStore& store, store::Order order,
                                                store::Direction direction,
                                                const store::Bound& bound);
    store::Result<std::optional<store::schema::StoredRow>> step() override;

    // The rows fetched at a time.
    static constexpr int BatchSize = 64;

private:
    // REM:KEY2 reads its blank texts (in record order) apart from the others.
    enum class Part { Whole, Blanks, Texts };
    ServerRowRun(ServerStore& store, store::Order order, store::Direction direction,
                 std::vector<Part> parts, store::Bound bound);
    store::Status fetch();

    ServerStore& store_;
    store::Order order_;
    store::Direction direction_;
    std::vector<Part> parts_;
    std::size_t part_ = 0;
    store::Bound bound_;
    std::vector<store::schema::StoredRow> batch_;
    std::size_t next_ = 0;
    bool fetched_ = false;   // a batch of this part has been fetched
    bool partEnded_ = false; // the last one fetched was its part's last
};

} // namespace vocalert::stations
