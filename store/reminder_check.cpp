/*
 * Suspends a writing coroutine, polling on a timer, until the store's check ends.
 */
#include "store/reminder_check.h"

#include "store/lock_wait.h"
#include "store/store_feedback.h"

#include <memory>

namespace vocalert::store {

QCoro::Task<> waitForFileCheck(const ReminderBackend& store, bool waitCursor) {
    if (!store.checking()) {
        co_return;
    }
    // Declared outside the if so that it lives through the whole loop.
    std::shared_ptr<void> waits;
    if (waitCursor) {
        waits = showUserWaits();
    }
    while (store.checking()) {
        co_await pause(LockRetryMs);
    }
}

} // namespace vocalert::store
