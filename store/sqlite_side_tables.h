#pragma once
// The side tables in the reminder file itself (tables scan_mark, scan_seen,
// missed_reminder, snoozed_reminder and reminder_recurrence), each made when first written and read
// as empty while it does not exist, so that a file made before it opens as it is.

#include "store/side_tables.h"

namespace vocalert::store {

class ReminderStore;

class SqliteSideTables final : public SideTables {
public:
    explicit SqliteSideTables(ReminderStore& store) : store_(store) {}

    Result<std::optional<qint64>> readScanMark() override;
    Status writeScanMark(qint64 minute) override;

    Result<std::optional<qint64>> readSeenMark() override;
    Status writeSeenMark(qint64 minute) override;
    Result<std::vector<MissedEntry>> readMissed() override;
    Status addMissed(const MissedEntry& entry) override;
    Status removeMissed(std::uint32_t wordId) override;

    Status addSnooze(const Snooze& snooze) override;
    Result<std::vector<Snooze>> readSnoozesUpTo(qint64 minute) override;
    Result<std::vector<Snooze>> readSnoozes() override;
    Status removeSnooze(qint64 id) override;

    Status writeRecurrence(const Recurrence& recurrence) override;
    Result<std::optional<Recurrence>> readRecurrence(std::uint32_t wordId) override;
    Result<std::vector<Recurrence>> readRecurrences() override;
    Status removeRecurrence(std::uint32_t wordId) override;

private:
    ReminderStore& store_;
};

} // namespace vocalert::store
