#pragma once
// Commits of the file by one connection, counted by SQLite's commit hook.

#include <sqlite3.h>

#include <cstdint>

namespace vocalert::store {

class CommitCounter {
public:
    CommitCounter() = default;
    CommitCounter(const CommitCounter&) = delete; // the hook holds this one's address
    CommitCounter& operator=(const CommitCounter&) = delete;

    // Counts every commit made through `db` from now on.
    void countOn(sqlite3* db);
    std::uint64_t commits() const { return commits_; }

private:
    static int counted(void* commits);

    std::uint64_t commits_ = 0;
};

} // namespace vocalert::store
