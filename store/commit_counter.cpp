#include "store/commit_counter.h"

namespace vocalert::store {

void CommitCounter::countOn(sqlite3* db) {
    sqlite3_commit_hook(db, counted, &commits_);
}

int CommitCounter::counted(void* commits) {
    ++*static_cast<std::uint64_t*>(commits);
    return 0; // 0: let the commit go on
}

} // namespace vocalert::store
