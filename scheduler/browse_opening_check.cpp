// BrowseReminders: the missed-reminder check at opening, beside the window's events. On the
// first opening of a file in a run, the file's full check runs in the background and no
// write begins until it ends; the missed-reminder check writes, so it waits for it (a second
// at a million reminders). Awaited inside the event loop, that wait held every key the list
// was given until the full check ended; beside it, the list answers.
#include "scheduler/browse_procedure.h"

namespace vocalert::scheduler {

void BrowseProcedure::startOpeningCheck(qint64 upTo) {
    // Eager: runs to its first wait (for the full check, or the file's lock) and returns.
    openingCheck_.emplace(checkMissed(upTo));
    // It may have ended at once: this window's procedure goes on as the running one.
    core::markRunning(&thread_);
}

bool BrowseProcedure::openingCheckRunning() const {
    return openingCheck_ && !openingCheck_->isReady();
}

QCoro::Task<> BrowseProcedure::finishOpeningCheck() {
    if (!openingCheck_) {
        co_return;
    }
    co_await std::move(*openingCheck_);
    openingCheck_.reset();
    core::markRunning(&thread_);
}

} // namespace vocalert::scheduler
