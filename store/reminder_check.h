#pragma once
// The first opening of REMINDER in a run checks every page and key of the file in the
// background (store/background_check.h), the file readable meanwhile. Here: how a write
// waits for that check. What the opening does with what the check found is the shell's
// (shell/reminder_opening.h).

#include "store/reminder_backend.h"

#include <QCoro/QCoroTask>

namespace vocalert::store {

// Returns once no check keeps writes from the file of `store`, the event loop running
// meanwhile (as a write waits for a lock). `waitCursor`: a user waits for it.
QCoro::Task<> waitForFileCheck(const ReminderBackend& store, bool waitCursor);

} // namespace vocalert::store
