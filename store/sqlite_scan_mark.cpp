/*
 * Keeps the scan mark as the single row of its own table in the reminder file, created by the
 * first write. A read before that write gives an empty optional, not a failure.
 */
#include "store/sqlite_side_tables.h"

#include "store/reminder_schema.h"
#include "store/reminder_store.h"
#include "store/sqlite_mark_table.h"
#include "store/sqlite_side_tables.h"

namespace vocalert::store {

namespace {

// One row (id 1) holding the minute.
constexpr const char* CreateSql = "CREATE TABLE IF NOT EXISTS scan_mark (\n"
                                  "  id INTEGER PRIMARY KEY CHECK (id = 1),\n"
                                  "  minute INTEGER NOT NULL\n"
                                  ")";
constexpr const char* ReadSql = "SELECT minute FROM scan_mark WHERE id = 1";
// Inserts row 1 the first time and overwrites it afterwards. The new minute need not be higher:
// 900 and then 870 leaves 870.
constexpr const char* WriteSql = "INSERT INTO scan_mark (id, minute) VALUES (1, ?) "
                                 "ON CONFLICT (id) DO UPDATE SET minute = excluded.minute";

} // namespace

Result<std::optional<qint64>> SqliteSideTables::readScanMark() {
    // Asking the schema first keeps a file without the table from failing a prepare
    // every minute.
    const Result<std::vector<qint64>> marks = readMarkRows<qint64>(
        store_, schema::ScanMarkTable, ReadSql, [](SqliteStatement&) {},
        [](const SqliteStatement& s) { return s.integer(0); });
    // Passed on as a failure, so that a read that went wrong is not taken for a file without a
    // mark.
    if (!marks.ok()) {
        return marks.status();
    }
    // Minute 0 is a mark like any other; only the missing row gives the empty optional.
    return marks->empty() ? std::optional<qint64>() : std::optional<qint64>(marks->front());
}

Status SqliteSideTables::writeScanMark(qint64 minute) {
    return writeMarkRows(store_, CreateSql, WriteSql,
                         [minute](SqliteStatement& s) { s.bind(1, minute); });
}

} // namespace vocalert::store
