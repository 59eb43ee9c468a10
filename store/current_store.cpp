#include "store/current_store.h"

namespace vocalert::store {

namespace {

constinit ReminderStore* current = nullptr;

// Made at its first use, as every store is made only where it is used.
ReminderStore& programStore() {
    static ReminderStore store;
    return store;
}

} // namespace

ReminderStore& currentStore() {
    return current != nullptr ? *current : programStore();
}

ReminderBackend& currentBackend() {
    return currentStore();
}

void setCurrentStore(ReminderStore* store) {
    current = store;
}

CurrentStoreScope::CurrentStoreScope(ReminderStore& store) : previous_(current) {
    current = &store;
}

CurrentStoreScope::~CurrentStoreScope() {
    current = previous_;
}

} // namespace vocalert::store
