#pragma once
// The scan's marks, the missed list, the snoozes and the recurrence rules on the server, in tables
// of their own beside the reminders (made with them by the schema).

#include "pq/params.h"
#include "store/side_tables.h"

namespace vocalert::stations {

class ServerStore;

class ServerSideTables final : public store::SideTables {
public:
    explicit ServerSideTables(ServerStore& store) : store_(store) {}

    store::Result<std::optional<qint64>> readScanMark() override;
    store::Status writeScanMark(qint64 minute) override;

    store::Result<std::optional<qint64>> readSeenMark() override;
    store::Status writeSeenMark(qint64 minute) override;
    store::Result<std::vector<store::MissedEntry>> readMissed() override;
    store::Status addMissed(const store::MissedEntry& entry) override;
    store::Status removeMissed(std::uint32_t wordId) override;

    store::Status addSnooze(const store::Snooze& snooze) override;
    store::Result<std::vector<store::Snooze>> readSnoozesUpTo(qint64 minute) override;
    store::Result<std::vector<store::Snooze>> readSnoozes() override;
    store::Status removeSnooze(qint64 id) override;

    store::Status writeRecurrence(const store::Recurrence& recurrence) override;
    store::Result<std::optional<store::Recurrence>> readRecurrence(std::uint32_t wordId) override;
    store::Result<std::vector<store::Recurrence>> readRecurrences() override;
    store::Status removeRecurrence(std::uint32_t wordId) override;

private:
    store::Result<std::optional<qint64>> readMark(const char* name, const char* sql);
    store::Status write(const char* name, const char* sql, const pq::Params& params);
    // A write the other stations are told of (the recurrence rules).
    store::Status writeTold(const char* name, const char* sql, const pq::Params& params);
    store::Result<std::vector<store::Recurrence>>
    readRecurrencesWhere(const char* name, const char* sql, const pq::Params& params);

    ServerStore& store_;
};

} // namespace vocalert::stations
