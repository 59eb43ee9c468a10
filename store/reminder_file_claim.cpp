// The minute scan's claim of a minute, as a thread of the program makes it.
#include "store/reminder_file.h"

#include "store/lock_wait.h"
#include "store/reminder_check.h"
#include "store/reminder_thread_state.h"

namespace vocalert::store {

QCoro::Task<Result<MinuteClaim>> ReminderFile::claimMinute(qint64 minute) {
    ReminderThreadState* const state = state_;
    ReminderBackend& store = state->backend();
    // No write reaches a file before its check has found it sound.
    co_await waitForFileCheck(store, false);
    const Result<MinuteClaim> claim =
        co_await retryStatusWhileLocked([&] { return store.tryClaimMinute(*state, minute); });
    if (!claim.ok()) {
        // A claim made but still waiting for the write lock is given up.
        store.rollback(*state);
    }
    fillCurrentError(claim.status());
    co_return claim;
}

} // namespace vocalert::store
