#pragma once
// Guarded update and delete: the update form's one write of a changed reminder, or its
// deletion, inside a transaction on REMINDER that reports a record changed by another
// station instead of overwriting it. Both work on the thread's current record, which the
// browse read again with change detection armed before the form was called. Each shows
// its own warning on failure (34, 15 or 17) and returns 0 on success, 1 when nothing was
// changed in the file.

#include "store/status.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace vocalert::core {
class Thread;
}

namespace vocalert::editor {

// Writes the buffer back to the record it was read from.
QCoro::Task<int> GuardedUpdateReminder(core::Thread& thread);
// The same, and then `alsoWrite` in the same transaction: what it writes commits with the
// record or not at all.
QCoro::Task<int> GuardedUpdateReminder(core::Thread& thread,
                                       std::function<store::Status()> alsoWrite);

// Re-reads the current record by its REM:KEY1 position and deletes it. A re-read that
// fails (the record is gone) deletes nothing.
QCoro::Task<int> GuardedDeleteReminder(core::Thread& thread);

} // namespace vocalert::editor
