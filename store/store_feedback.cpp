/*
 * Passes the store's progress and waiting signals to callbacks set by the shell, and does nothing
 * for a callback that is empty.
 */
#include "store/store_feedback.h"

#include <utility>

namespace vocalert::store {

namespace {

StoreFeedback& feedback() {
    // Built at first use, so setting it does not depend on the order of static initialisation.
    static StoreFeedback shown;
    return shown;
}

} // namespace

void setStoreFeedback(StoreFeedback feedback_) {
    feedback() = std::move(feedback_);
}

void showCheckStatus(const QString& text) {
    if (feedback().checkStatus) {
        feedback().checkStatus(text);
    }
}

void clearCheckStatus() {
    if (feedback().checkStatusCleared) {
        feedback().checkStatusCleared();
    }
}

std::shared_ptr<void> showUserWaits() {
    // The caller must keep the returned pointer for as long as the wait is to show; it is null
    // when no callback is set.
    return feedback().userWaits ? feedback().userWaits() : nullptr;
}

} // namespace vocalert::store
