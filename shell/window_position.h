#pragma once
// Every window comes back where the user left it: one section of the INI file per window
// procedure, with the keys "Maximize", "XPosit", "YPosit", "Width" and "Height" in dialogue
// units of the normal window. Both work on the window the calling thread opened last.

#include <QString>

namespace vocalert::runtime {
class Thread;
}

namespace vocalert::shell {

inline const QString IniFileName = QStringLiteral("VOXNOTE.INI");

void RestoreWindowPosition(runtime::Thread& thread, const QString& procedureName,
                           const QString& iniFileName);
void SaveWindowPosition(runtime::Thread& thread, const QString& procedureName,
                        const QString& iniFileName);

} // namespace vocalert::shell
