#pragma once
// One page of the browse as the list reads it, on the store handed to the thread: its view opened
// at a text of REM:KEY2 (through the thread's record buffer), 20 records read, each with its
// position, the view closed again.

#include "core/thread.h"
#include "store/reminder_view.h"

#include <QString>

namespace vocalert::bench {

// The microseconds the page took; -1 when it did not read 20 records.
double pageReadUs(core::Thread& thread, store::ReminderView& view, const QString& from);

} // namespace vocalert::bench
