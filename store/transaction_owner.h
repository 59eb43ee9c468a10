#pragma once
// Which thread holds the connection's write lock, and how: an explicit transaction of its
// own (numbered, so that what it read inside can be trusted while it lasts), or the
// transaction of one write outside any explicit one. An owner identifies a thread (its
// state, store/lock_owner.h).

#include "store/lock_owner.h"

#include <cstdint>

namespace vocalert::store {

class TransactionOwner {
public:
    bool held() const { return owner_ != nullptr; }
    const LockOwner* owner() const { return owner_; }
    bool ownedBy(const LockOwner& owner) const { return owner_ == &owner; }
    // The owner holds an explicit transaction.
    bool explicitBy(const LockOwner& owner) const { return owner_ == &owner && !implicit_; }
    // A number for the explicit transaction now open, 0 when none.
    std::uint64_t serial() const { return owner_ != nullptr && !implicit_ ? serial_ : 0; }

    void beginExplicit(const LockOwner& owner) {
        owner_ = &owner;
        implicit_ = false;
        ++serial_;
    }
    void beginImplicit(const LockOwner& owner) {
        owner_ = &owner;
        implicit_ = true;
    }
    void end() {
        owner_ = nullptr;
        implicit_ = false;
    }

private:
    const LockOwner* owner_ = nullptr;
    bool implicit_ = false; // the transaction holds one write outside any explicit one
    std::uint64_t serial_ = 0;
};

} // namespace vocalert::store
