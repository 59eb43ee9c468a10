#pragma once
// Whether REMINDER was changed since the last look: by another station or by another
// window of this program (the store's change mark, store/change_watch_role.h). One look
// costs the store next to nothing (the SQLite file: its header), so a list window can look
// every second; what it shows is read again only when something changed.

#include "store/change_watch_role.h"

#include <optional>

namespace vocalert::store {

class FileChangeWatch {
public:
    // Watches `store`, which outlives the watch; takes the file as it is now as seen.
    explicit FileChangeWatch(const ChangeWatchRole& store);
    // True once for each change since the previous call (or since construction). False
    // while the file is closed or cannot be read; no error is left for anyone.
    bool changed();

private:
    const ChangeWatchRole* store_;
    std::optional<ChangeMark> seen_;
};

} // namespace vocalert::store
