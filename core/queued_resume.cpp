/*
 * Both resume paths empty the stored handle before resuming, so one suspension is never resumed
 * twice.
 */
#include "core/queued_resume.h"

#include "core/thread.h"

#include <utility>

namespace vocalert::core {

void QueuedResume::wake() {
    if (!waiter_ || wakeScheduled_) {
        return;
    }
    wakeScheduled_ = true;
    QMetaObject::invokeMethod(
        context_,
        [this] {
            // Cleared before the resume, because the procedure may suspend again and need a new
            // wake() before resume() returns.
            wakeScheduled_ = false;
            if (auto handle = std::exchange(waiter_, {})) {
                markRunning(thread_);
                handle.resume();
            }
        },
        Qt::QueuedConnection);
}

void QueuedResume::resumeNow() {
    if (auto handle = std::exchange(waiter_, {})) {
        handle.resume();
    }
}

} // namespace vocalert::core
