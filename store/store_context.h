#pragma once
// The store context: which store of reminders a thread's procedures work on. The store's
// owner (the shell for the program's own store, shell/program_store.h; a test or the
// timing program for each store it opens) hands it to a thread, and what the thread's
// procedures build on it (ReminderFile, ReminderView and their cursors) works on that store.
// Helpers that are not tied to a thread (the side tables, recordings, the date key, the
// reservation locks) take the store as their first argument. A thread that was handed no
// store reaches one that has nothing open (store/closed_store.h): every operation fails as
// on a closed file.
//
// The one who hands a store keeps it alive for as long as the thread and what it built on
// it live; two stores in one process are two threads, each handed its own.

#include "core/thread.h"
#include "store/reminder_backend.h"

namespace vocalert::store {

// Hands `store` to `thread`: its procedures work on it from now on. A thread handed another
// store before drops its sequential reading place, which belonged to that one.
void handStore(core::Thread& thread, ReminderBackend& store);

// The store handed to `thread`; one with nothing open when none was handed.
ReminderBackend& storeOf(core::Thread& thread);

// Whether `thread` has been handed a store.
bool storeHanded(core::Thread& thread);

// Starts `procedure` on a new thread that is handed `store` before the procedure begins.
void startThreadOn(ReminderBackend& store, core::Procedure procedure,
                   int stackSize = core::DefaultThreadStack);

} // namespace vocalert::store
