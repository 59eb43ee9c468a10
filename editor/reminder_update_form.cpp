/*
 * Keeps the ReminderForm in the coroutine's frame until its run has finished.
 */
#include "editor/reminder_update_form.h"

#include "editor/reminder_form.h"

namespace vocalert::editor {

QCoro::Task<> ReminderUpdateForm(core::Thread& thread) {
    ReminderForm form(thread);
    co_await form.run();
}

} // namespace vocalert::editor
