#pragma once
// Keep Running in the Tray: whether the frame's close box takes the program to the tray
// instead of ending it, kept in VOXNOTE.INI in a section of its own ([Tray] KeepRunning=1
// or 0). On where nothing is kept yet: whoever has a tray gets the tray.

#include <QString>

namespace vocalert::shell {

inline const QString TraySection = QStringLiteral("Tray");
inline const QString KeepRunningKey = QStringLiteral("KeepRunning");

bool keepsRunningInTray(const QString& iniFileName);
// False when the INI file could not be written.
bool setKeepRunningInTray(const QString& iniFileName, bool keep);

} // namespace vocalert::shell
