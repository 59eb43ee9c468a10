#pragma once
// ReminderUpdateForm: the form in which one reminder is added, changed or deleted, and
// its voice message recorded and played.
//
// The caller (the reminder list) puts the request into its thread's CallRequest (Insert,
// Change or Delete) and prepares the thread's record buffer: cleared for an insert, the
// reminder to change or delete, read again with change detection armed, otherwise. The
// call returns when the form has closed, with CallResponse Completed when the reminder was
// added, changed or deleted, and Cancelled otherwise; the buffer then holds the reminder
// as the form left it.

#include "core/thread.h"

#include <QCoro/QCoroTask>

namespace vocalert::editor {

QCoro::Task<> ReminderUpdateForm(core::Thread& thread);

} // namespace vocalert::editor
