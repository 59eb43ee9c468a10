#pragma once
// The small tables a store keeps beside the reminders for the minute scan and the missed
// list: the scan mark (store/scan_mark.h), the seen mark and the missed list
// (store/missed_marks.h), the snoozes (store/snoozes.h) and the recurrence rules
// (store/recurrences.h). Procedures use the functions
// of those headers, which reach the tables of the store they are handed; each store of
// reminders keeps them in its own way. Every call gives its status and leaves the runtime's
// current error alone; the procedures' calls (side_table_calls.cpp) leave it as the runtime
// error too.

#include "store/missed_marks.h"
#include "store/recurrences.h"
#include "store/snoozes.h"
#include "store/status.h"

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <vector>

namespace vocalert::store {

class SideTables {
public:
    virtual ~SideTables() = default;

    virtual Result<std::optional<qint64>> readScanMark() = 0;
    virtual Status writeScanMark(qint64 minute) = 0;

    virtual Result<std::optional<qint64>> readSeenMark() = 0;
    virtual Status writeSeenMark(qint64 minute) = 0;
    virtual Result<std::vector<MissedEntry>> readMissed() = 0;
    virtual Status addMissed(const MissedEntry& entry) = 0;
    virtual Status removeMissed(std::uint32_t wordId) = 0;

    virtual Status addSnooze(const Snooze& snooze) = 0;
    virtual Result<std::vector<Snooze>> readSnoozesUpTo(qint64 minute) = 0;
    virtual Result<std::vector<Snooze>> readSnoozes() = 0;
    virtual Status removeSnooze(qint64 id) = 0;

    virtual Status writeRecurrence(const Recurrence& recurrence) = 0;
    virtual Result<std::optional<Recurrence>> readRecurrence(std::uint32_t wordId) = 0;
    virtual Result<std::vector<Recurrence>> readRecurrences() = 0;
    virtual Status removeRecurrence(std::uint32_t wordId) = 0;

protected:
    SideTables() = default;
    SideTables(const SideTables&) = default;
    SideTables& operator=(const SideTables&) = default;
};

} // namespace vocalert::store
