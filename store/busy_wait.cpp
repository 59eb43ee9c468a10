/*
 * Switches SQLite's busy wait off around one statement and back on even when it fails.
 */
#include "store/busy_wait.h"

namespace vocalert::store {

int execNoWait(SqliteDatabase& db, const char* sql) {
    sqlite3_busy_timeout(db.get(), 0);
    const int rc = db.exec(sql);
    sqlite3_busy_timeout(db.get(), ReadBusyTimeoutMs);
    return rc;
}

} // namespace vocalert::store
