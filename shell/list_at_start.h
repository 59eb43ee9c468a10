#pragma once
// The list comes back: whether a reminder list window was open when the frame closed, kept
// in VOXNOTE.INI ([Main] ListOpen=1 or 0), so that the next start opens one and the
// reminders go on playing without the user asking for the list again.

#include <QString>

namespace vocalert::shell {

inline const QString ListOpenKey = QStringLiteral("ListOpen");

bool listWasOpenAtExit(const QString& iniFileName);
// False when the INI file could not be written.
bool keepListOpenAtExit(const QString& iniFileName, bool open);

} // namespace vocalert::shell
