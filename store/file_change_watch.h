#pragma once
// Whether REMINDER was changed since the last look: by another station (SQLite's
// "PRAGMA data_version" changes when another connection commits) or by another window of
// this program (the connection's own commits). One look reads the file's header and
// nothing else, so a list window can look every second; what it shows is read again only
// when something changed.

#include <cstdint>

namespace vocalert::store {

class FileChangeWatch {
public:
    // Takes the file as it is now as seen.
    FileChangeWatch();
    // True once for each change since the previous call (or since construction). False
    // while the file is closed or cannot be read; no error is left for anyone.
    bool changed();

private:
    bool look(std::int64_t& dataVersion, std::uint64_t& commits) const;

    std::int64_t dataVersion_ = -1;
    std::uint64_t commits_ = 0;
};

} // namespace vocalert::store
