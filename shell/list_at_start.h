#pragma once
// The list comes back: whether a reminder list window was open when the frame closed, kept
// in VOXNOTE.INI in a section of its own ([ListAtStart] ListOpen=1 or 0), so that the next
// start opens one and the reminders go on playing without the user asking for the list
// again. [Main] keeps only the frame's place and size.

#include <QString>

namespace vocalert::shell {

inline const QString ListAtStartSection = QStringLiteral("ListAtStart");
inline const QString ListOpenKey = QStringLiteral("ListOpen");

// A file that the previous version wrote holds the setting as [Main] ListOpen: it is read
// from there while the section of its own has none.
bool listWasOpenAtExit(const QString& iniFileName);
// Writes the setting to its section and takes the old key out of [Main]. False when the INI
// file could not be written.
bool keepListOpenAtExit(const QString& iniFileName, bool open);

} // namespace vocalert::shell
