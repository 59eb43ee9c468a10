#pragma once
// Holding the file's background check in progress: while a CheckHold lives, a check that
// has read the file waits before it ends (its verdict is not delivered, and the store goes
// on counting as checking). The check of a large file runs for seconds; this lets a test
// show, without depending on how fast the machine reads, what the program does while the
// check runs. A check that is stopped (its file closes) ends at once, held or not.

#include <atomic>

namespace vocalert::store {

class CheckHold {
public:
    CheckHold();
    ~CheckHold(); // the checks waiting end
    CheckHold(const CheckHold&) = delete;
    CheckHold& operator=(const CheckHold&) = delete;
};

// Called by the check's worker once it has read the file: returns when no CheckHold lives or
// `cancel` is set.
void waitWhileChecksHeld(const std::atomic<bool>& cancel);

} // namespace vocalert::store
