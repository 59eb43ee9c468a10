#pragma once
// Every window comes back where the user left it: one section of the INI file per window
// procedure, with the keys "Maximize", "XPosit", "YPosit", "Width" and "Height" in dialogue
// units of the normal window. Both work on the window of the calling procedure, which it
// passes: the window its thread opened last may be another (a progress window, say).
//
// The values come from a file anyone can edit, or from a session with other screens: a
// restored window is kept within reach (runtime::Window::setGeometry).

#include <QString>

namespace vocalert::runtime {
class Window;
}

namespace vocalert::shell {

inline const QString IniFileName = QStringLiteral("VOXNOTE.INI");

void RestoreWindowPosition(runtime::Window& window, const QString& procedureName,
                           const QString& iniFileName);
void SaveWindowPosition(runtime::Window& window, const QString& procedureName,
                        const QString& iniFileName);

} // namespace vocalert::shell
