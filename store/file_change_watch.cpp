/*
 * Compares the current store's change mark with the last one seen.
 */
#include "store/file_change_watch.h"

#include "store/current_store.h"

namespace vocalert::store {

FileChangeWatch::FileChangeWatch() : seen_(currentBackend().changeMark()) {}

bool FileChangeWatch::changed() {
    const std::optional<ChangeMark> now = currentBackend().changeMark();
    if (!now) {
        return false;
    }
    // With no mark seen yet, the first one read counts as a change.
    const bool changed = !seen_ || *now != *seen_;
    seen_ = now;
    return changed;
}

} // namespace vocalert::store
