#pragma once
// What a store of reminders holds that a copy takes along: every record in record order,
// the scan mark, the seen mark, the missed list, the snoozes and the recurrence rules.

#include "store/missed_marks.h"
#include "store/recurrences.h"
#include "store/reminder_backend.h"
#include "store/snoozes.h"
#include "store/status.h"
#include "store/stored_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace stations_tool {

struct StoreContents {
    std::vector<vocalert::store::schema::StoredRow> rows; // in record order
    std::optional<qint64> scanMark;
    std::optional<qint64> seenMark;
    std::vector<vocalert::store::MissedEntry> missed;
    std::vector<vocalert::store::Snooze> snoozes;
    std::vector<vocalert::store::Recurrence> recurrences; // by identifier

    // Whether a copy into the store would mix its reminders with others: it holds
    // reminders, missed reminders, snoozes or rules. (Marks alone say only that a station
    // scanned.)
    bool holdsReminders() const {
        return !rows.empty() || !missed.empty() || !snoozes.empty() || !recurrences.empty();
    }
    // What it holds, for a message: "12 reminders, 1 missed reminder and 2 snoozes".
    QString described() const;
    // The wave-file names the records and the snoozes name, each once, in the order met.
    QStringList waveFiles() const;
};

// Reads everything `store` holds (which is open); the store's failure otherwise.
vocalert::store::Result<StoreContents> readContents(vocalert::store::ReminderBackend& store);

} // namespace stations_tool
