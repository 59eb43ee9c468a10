#pragma once
// One that may hold a store's write lock and own its transactions: every thread of the
// program is one (its state, store/reminder_thread_state.h); a tool or a test that works on
// a store as a thread of its own keeps one. Owners are told apart by identity alone, so an
// owner is neither copied nor moved.

namespace vocalert::store {

class LockOwner {
public:
    LockOwner() = default;
    LockOwner(const LockOwner&) = delete;
    LockOwner& operator=(const LockOwner&) = delete;
    ~LockOwner() = default;
};

} // namespace vocalert::store
