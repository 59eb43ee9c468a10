/*
 * Keeps one unowned pointer to the store in use; while it is null, callers get a shared
 * ClosedStore instead.
 */
#include "store/current_store.h"

#include "store/closed_store.h"
#include "store/reminder_store.h"

#include <QtGlobal>

namespace vocalert::store {

namespace {

constinit ReminderBackend* current = nullptr;

ClosedStore& none() {
    static ClosedStore closed;
    return closed;
}

} // namespace

ReminderBackend& currentBackend() {
    return current != nullptr ? *current : none();
}

bool hasCurrentStore() {
    return current != nullptr;
}

ReminderStore& currentFileStore() {
    // With none current this casts the ClosedStore, so it aborts too.
    auto* file = dynamic_cast<ReminderStore*>(&currentBackend());
    if (file == nullptr) {
        qFatal("the current store of reminders is not a reminder file");
    }
    return *file;
}

void setCurrentStore(ReminderBackend* store) {
    current = store;
}

// Saves the raw pointer, null included; nested scopes must end in reverse order.
CurrentStoreScope::CurrentStoreScope(ReminderBackend& store) : previous_(current) {
    current = &store;
}

CurrentStoreScope::~CurrentStoreScope() {
    current = previous_;
}

} // namespace vocalert::store
