/*
 * Holds one set of callbacks for the whole program and passes the store's messages on to them.
 * Each callback is tested before its call, because calling an empty std::function throws.
 */
#include "store/store_feedback.h"

#include <utility>

namespace vocalert::store {

namespace {

// Built at the first call, so it is ready even for a caller that runs during static
// initialization.
StoreFeedback& feedback() {
    static StoreFeedback shown;
    return shown;
}

bool feedbackSet = false;

} // namespace

void setStoreFeedback(StoreFeedback feedback_) {
    feedback() = std::move(feedback_);
    // Set even when every callback handed over is empty.
    feedbackSet = true;
}

bool hasStoreFeedback() {
    return feedbackSet;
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
    return feedback().userWaits ? feedback().userWaits() : nullptr;
}

void showConnectionStatus(const QString& text) {
    if (feedback().connectionStatus) {
        feedback().connectionStatus(text);
    }
}

void clearConnectionStatus() {
    if (feedback().connectionStatusCleared) {
        feedback().connectionStatusCleared();
    }
}

} // namespace vocalert::store
