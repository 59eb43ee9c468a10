#include "store/store_context.h"

#include "store/closed_store.h"
#include "store/reminder_thread_state.h"

#include <utility>

namespace vocalert::store {

void handStore(core::Thread& thread, ReminderBackend& store) {
    ReminderThreadState& state = threadState(thread);
    if (state.store != &store) {
        state.sequential.reset();
    }
    state.store = &store;
}

ReminderBackend& storeOf(core::Thread& thread) {
    return threadState(thread).backend();
}

bool storeHanded(core::Thread& thread) {
    return threadState(thread).store != nullptr;
}

void startThreadOn(ReminderBackend& store, core::Procedure procedure, int stackSize) {
    core::startThread(
        [&store, procedure = std::move(procedure)](core::Thread& thread) {
            handStore(thread, store);
            return procedure(thread);
        },
        stackSize);
}

namespace {

// The store of every thread that was handed none: it holds nothing and cannot open, so
// one for the whole program is enough.
ClosedStore& noStore() {
    static ClosedStore closed;
    return closed;
}

} // namespace

ReminderBackend& ReminderThreadState::backend() const {
    return store != nullptr ? *store : noStore();
}

} // namespace vocalert::store
