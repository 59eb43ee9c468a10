#pragma once
// The procedures that use a store now, counted by the shell's opening (shell/reminder_opening.h):
// the store is closed after the last one leaves.

namespace vocalert::store {

class StoreUsers {
public:
    int count() const { return count_; }
    bool none() const { return count_ == 0; }
    void join() { ++count_; }
    // One user leaves; true when it was the last. A leave without a join changes nothing.
    bool leave() {
        if (count_ <= 0) {
            return false;
        }
        --count_;
        return count_ == 0;
    }

private:
    int count_ = 0;
};

} // namespace vocalert::store
