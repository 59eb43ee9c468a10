#pragma once
// The load of the help file into a viewer's lines: warnings 26 (cannot be opened) and 28
// (holds no text) with an empty, disabled list; otherwise the progress window, whose timer
// reads the file a tick at a time while every other window goes on working, and whose
// Cancel button asks warning 27 whether to stop. The lines read before a stop are kept.

#include "core/thread.h"
#include "runtime/control.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace vocalert::viewer {

// Reads `name` into `lines` (emptied first) and shows them in `box`, which it enables or
// disables. The progress window is opened for `thread`.
QCoro::Task<> LoadHelpFile(core::Thread& thread, QString name, QStringList& lines,
                           runtime::ListControl& box);

} // namespace vocalert::viewer
