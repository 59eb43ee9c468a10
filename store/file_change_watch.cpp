/*
 * Compares the store's present change mark with the last one it got.
 */
#include "store/file_change_watch.h"

namespace vocalert::store {

FileChangeWatch::FileChangeWatch(const ChangeWatchRole& store)
    : store_(&store), seen_(store.changeMark()) {}

bool FileChangeWatch::changed() {
    const std::optional<ChangeMark> now = store_->changeMark();
    // The old mark stays, so a change made meanwhile is reported by the next look that succeeds.
    if (!now) {
        return false;
    }
    // With no earlier mark, the first successful look counts as a change.
    const bool changed = !seen_ || *now != *seen_;
    seen_ = now;
    return changed;
}

} // namespace vocalert::store
