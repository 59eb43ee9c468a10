#include "store/file_change_watch.h"

#include "store/current_store.h"

#include <sqlite3.h>

namespace vocalert::store {

FileChangeWatch::FileChangeWatch() {
    look(dataVersion_, commits_);
}

bool FileChangeWatch::look(std::int64_t& dataVersion, std::uint64_t& commits) const {
    ReminderStore& store = currentStore();
    if (!store.isOpen()) {
        return false;
    }
    // A statement of its own, not the store's cache: the look must leave the current
    // error and every cached statement alone. Reset at once, so no read stays open.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(store.db(), "PRAGMA data_version", -1, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    const bool read = sqlite3_step(statement) == SQLITE_ROW;
    if (read) {
        dataVersion = sqlite3_column_int64(statement, 0);
        commits = store.commits();
    }
    sqlite3_finalize(statement);
    return read;
}

bool FileChangeWatch::changed() {
    std::int64_t dataVersion = 0;
    std::uint64_t commits = 0;
    if (!look(dataVersion, commits)) {
        return false;
    }
    const bool changed = dataVersion != dataVersion_ || commits != commits_;
    dataVersion_ = dataVersion;
    commits_ = commits;
    return changed;
}

} // namespace vocalert::store
