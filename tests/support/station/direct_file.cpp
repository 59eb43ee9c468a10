/*
 * Wraps one SQLite connection to the reminder file, opened by the constructor; results and
 * messages are those of SQLite itself.
 */
#include "tests/support/station/direct_file.h"

#include "store/reminder_file.h"

#include <sqlite3.h>

namespace vocalert::testing::station {

DirectFile::DirectFile(int busyMs) {
    // Without the create flag, a missing file is not made.
    sqlite3_open_v2(qPrintable(store::reminderFileName()), &db_, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db_, busyMs);
}

DirectFile::~DirectFile() {
    sqlite3_close(db_);
}

int DirectFile::exec(const QByteArray& sql) {
    return sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
}

const char* DirectFile::errorText() const {
    return sqlite3_errmsg(db_);
}

int DirectFile::changes() const {
    // Meaningful right after a successful insert, update or delete, as other statements leave the
    // count as it was.
    return sqlite3_changes(db_);
}

} // namespace vocalert::testing::station
