#pragma once
// The one way the procedures reach the store: the current store, which its owner may point
// at another (a test opens two stores, on two files or one, in one process). Until an
// owner points it elsewhere, the current store is the program's own, made at its first use.

#include "store/reminder_store.h"

namespace vocalert::store {

// The store that the procedures work on now.
ReminderStore& currentStore();
// The same, as what any store of reminders offers (store/reminder_backend.h).
ReminderBackend& currentBackend();

// Makes `store` the current store; nullptr makes the program's own current again. The
// caller keeps `store` alive while it is current.
void setCurrentStore(ReminderStore* store);

// Makes a store current for the life of the scope, and the one before current again after.
class CurrentStoreScope {
public:
    explicit CurrentStoreScope(ReminderStore& store);
    CurrentStoreScope(const CurrentStoreScope&) = delete;
    CurrentStoreScope& operator=(const CurrentStoreScope&) = delete;
    ~CurrentStoreScope();

private:
    ReminderStore* previous_;
};

} // namespace vocalert::store
