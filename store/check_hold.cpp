#include "store/check_hold.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vocalert::store {

namespace {

std::mutex holdMutex;
std::condition_variable holdReleased;
int holds = 0;

// How often a held check looks whether it was stopped (a stop sets its flag and does not
// know of the hold).
constexpr auto CancelLook = std::chrono::milliseconds(10);

} // namespace

CheckHold::CheckHold() {
    std::lock_guard lock(holdMutex);
    ++holds;
}

CheckHold::~CheckHold() {
    {
        std::lock_guard lock(holdMutex);
        --holds;
    }
    holdReleased.notify_all();
}

void waitWhileChecksHeld(const std::atomic<bool>& cancel) {
    std::unique_lock lock(holdMutex);
    while (holds > 0 && !cancel.load()) {
        holdReleased.wait_for(lock, CancelLook);
    }
}

} // namespace vocalert::store
