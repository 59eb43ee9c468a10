/*
 * Creates the program's reminder store on first use, connects its progress messages to the frame's
 * status bar and cursor, and hands it to threads that have no store yet.
 */
#include "shell/program_store.h"

#include "runtime/frame_status.h"
#include "runtime/wait_cursor.h"
#include "stations/server_store.h"
#include "store/reminder_store.h"
#include "store/store_context.h"
#include "store/store_feedback.h"

#include <memory>

namespace vocalert::shell {

void showStoreFeedbackInFrame() {
    // Feedback that is already set stays, so a tool may install its own before the first use.
    if (store::hasStoreFeedback()) {
        return;
    }
    store::StoreFeedback feedback;
    feedback.checkStatus = [](const QString& text) { runtime::setFrameStatusText(1, text); };
    feedback.checkStatusCleared = [] { runtime::showFrameStatusMessage(QString()); };
    // The wait cursor object lives as long as the caller holds the returned pointer.
    feedback.userWaits = [] { return std::make_shared<runtime::WaitCursor>(); };
    feedback.connectionStatus = [](const QString& text) { runtime::setFrameStatusText(1, text); };
    feedback.connectionStatusCleared = [] { runtime::showFrameStatusMessage(QString()); };
    store::setStoreFeedback(std::move(feedback));
}

store::ReminderBackend& programStore() {
    static std::unique_ptr<store::ReminderBackend> own;
    if (!own) {
        // Comes before the store is made, so that messages during its construction can already be
        // shown.
        showStoreFeedbackInFrame();
        // The reminders of a server that VOXNOTE.INI names, else the reminder file.
        own = stations::ServerStore::fromSettings();
        if (!own) {
            own = std::make_unique<store::ReminderStore>();
        }
    }
    return *own;
}

store::ReminderBackend& storeForOpening(core::Thread& thread) {
    // A thread's existing store is kept; repeated calls therefore work on the same one.
    if (!store::storeHanded(thread)) {
        store::handStore(thread, programStore());
    }
    return store::storeOf(thread);
}

} // namespace vocalert::shell
