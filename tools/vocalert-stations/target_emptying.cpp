#include "target_emptying.h"

#include "core/error_state.h"
#include "stations/server_store.h"
#include "store/recordings.h"
#include "store/reminder_schema.h"
#include "store/reminder_store.h"
#include "store/side_tables.h"

#include <sqlite3.h>

namespace stations_tool {

using vocalert::store::ReminderBackend;
using vocalert::store::Result;
using vocalert::store::Status;

namespace {

// The side tables offer no removal of a mark (a scan only ever moves it on), so the one
// row of each mark table is deleted through the store's own connection, inside its
// transaction.
Status deleteMarkRow(ReminderBackend& store, const char* table) {
    const QByteArray sql = QByteArray("DELETE FROM ") + table;
    if (auto* file = dynamic_cast<vocalert::store::ReminderStore*>(&store)) {
        const int rc = sqlite3_exec(file->db(), sql.constData(), nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? Status() : file->sqliteFailure(rc);
    }
    if (auto* server = dynamic_cast<vocalert::stations::ServerStore*>(&store)) {
        return server->query({}, sql, {}, true).status();
    }
    return Status(vocalert::core::ErrorCode::InvalidFile);
}

} // namespace

Status emptyReminders(ReminderBackend& store, const StoreContents& held) {
    for (const vocalert::store::schema::StoredRow& row : held.rows) {
        if (const Result<bool> deleted = store.deleteRow(row.recno); !deleted.ok()) {
            return deleted.status();
        }
    }
    vocalert::store::SideTables& side = store.sideTables();
    for (const vocalert::store::MissedEntry& entry : held.missed) {
        if (const Status removed = side.removeMissed(entry.wordId); !removed.ok()) {
            return removed;
        }
    }
    for (const vocalert::store::Snooze& snooze : held.snoozes) {
        if (const Status removed = side.removeSnooze(snooze.id); !removed.ok()) {
            return removed;
        }
    }
    // Those of the deleted reminders went with them; a rule left without its reminder goes
    // here.
    for (const vocalert::store::Recurrence& recurrence : held.recurrences) {
        if (const Status removed = side.removeRecurrence(recurrence.wordId); !removed.ok()) {
            return removed;
        }
    }
    // As for any deleted reminder, the store keeps its recording no more (the copy keeps
    // again those its source holds).
    for (const QString& name : held.waveFiles()) {
        if (!vocalert::store::isRecordingName(name)) {
            continue;
        }
        if (const Status forgot = store.forgetRecording(name); !forgot.ok()) {
            return forgot;
        }
    }
    return {};
}

Status clearMarks(ReminderBackend& store, const StoreContents& held) {
    if (held.scanMark) {
        if (const Status cleared = deleteMarkRow(store, vocalert::store::schema::ScanMarkTable);
            !cleared.ok()) {
            return cleared;
        }
    }
    if (held.seenMark) {
        if (const Status cleared = deleteMarkRow(store, vocalert::store::schema::ScanSeenTable);
            !cleared.ok()) {
            return cleared;
        }
    }
    return {};
}

} // namespace stations_tool
