#pragma once
// VocalertHelp: the help text viewer. Shows readme.txt of the current directory in a
// document window of the frame, read once per viewer with a progress window; Find, Find
// Next and Print work on its lines. Started on a new thread from the frame's Help menu and
// the form's Help button, called directly from the reminder list's Help button (which then
// waits until the viewer is closed). Several viewers may be open at once, each with its own
// lines and search settings.

#include "core/thread.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vocalert::viewer {

// The file every viewer shows, named without a directory.
inline const QString HelpFileName = QStringLiteral("readme.txt");

QCoro::Task<> VocalertHelp(core::Thread& thread);

} // namespace vocalert::viewer
