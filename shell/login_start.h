#pragma once
// File > Start at Login: an XDG autostart entry that starts this very program at login, the
// way it runs now. The entry lives in $XDG_CONFIG_HOME/autostart (an unset, empty or
// relative XDG_CONFIG_HOME counts as not set: then ~/.config/autostart). Its being there is
// the setting; nothing else keeps it.
//
// The program keeps its files in its current folder, so the entry names both the program
// (by its absolute path: a build or a copy started by scripts/run.sh is on no PATH) and the
// folder to start it in. An installed program started by its launcher (vocalert-desktop,
// beside it, which brings the data folder up to date) is started by that launcher again.
// A program or folder in a temporary place (the system's temporary folder, the session's
// runtime folder) may be gone at the next login: then no entry is written, and the user is
// told why.

#include <QByteArray>
#include <QString>

namespace vocalert::shell {

// The command-line option that starts the program straight into the tray; the entry starts
// it so (app/command_line.h reads it).
inline const QString TrayOption = QStringLiteral("--tray");

// What the entry starts: `exec` is a program's absolute path, `folder` the folder to start
// it in (empty: the program chooses its own). With `refusal` set, there is to be no entry,
// and it says why in the user's words.
struct LoginStart {
    QString exec;
    QString folder;
    QString refusal;
};

// For the running program (QCoreApplication::applicationFilePath()) in the current folder.
LoginStart loginStartOfThisProgram();
// For `program` started in `folder`; `temporaryRoots` are the folders whose contents may be
// gone at login.
LoginStart loginStartFor(const QString& program, const QString& folder,
                         const QStringList& temporaryRoots);

// The entry's file; empty when neither XDG_CONFIG_HOME nor HOME names a folder.
QString loginStartEntryPath();

// True when the entry is there.
bool startsAtLogin();

// Writes the entry for `start` (whole or not at all) or removes it. False when that failed
// or `start` is refused; the entry is then as it was.
bool setStartAtLogin(bool on, const LoginStart& start = loginStartOfThisProgram());

// The entry's text for `start` (not refused).
QByteArray loginStartEntryText(const LoginStart& start);

} // namespace vocalert::shell
