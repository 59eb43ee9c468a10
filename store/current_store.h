#pragma once
// The one way the procedures reach the store: the current store, which its owner points at
// the store it made (the shell's opening makes the program's own, shell/program_store.h; a
// test opens two stores, on two files or one, in one process). While none is current the
// procedures reach a store that has nothing open (store/closed_store.h).

#include "store/reminder_backend.h"

namespace vocalert::store {

class ReminderStore;

// The store that the procedures work on now.
ReminderBackend& currentBackend();
// Whether an owner has made a store current.
bool hasCurrentStore();
// The current store as the SQLite store of a reminder file, for what reaches into the file
// itself (the tests, the timing program); aborts when the current store is another.
ReminderStore& currentFileStore();

// Makes `store` the current store; nullptr makes none current. The caller keeps `store`
// alive while it is current.
void setCurrentStore(ReminderBackend* store);

// Makes a store current for the life of the scope, and the one before current again after.
class CurrentStoreScope {
public:
    explicit CurrentStoreScope(ReminderBackend& store);
    CurrentStoreScope(const CurrentStoreScope&) = delete;
    CurrentStoreScope& operator=(const CurrentStoreScope&) = delete;
    ~CurrentStoreScope();

private:
    ReminderBackend* previous_;
};

} // namespace vocalert::store
