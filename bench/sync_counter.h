#pragma once
// Counts the fsyncs SQLite asks for: a VFS that wraps the default one and counts every
// xSync of every file it opens (the database and its journal). While a SyncCounter lives
// it is SQLite's default VFS, so connections opened meanwhile go through it.

#include <cstdint>

namespace vocalert::bench {

class SyncCounter {
public:
    SyncCounter();
    ~SyncCounter();
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    std::uint64_t syncs() const;
};

} // namespace vocalert::bench
