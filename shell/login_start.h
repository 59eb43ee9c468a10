#pragma once
// File > Start at Login: an XDG autostart entry for the launcher, so that the desktop starts
// Vocalert when the user logs in. The entry lives in $XDG_CONFIG_HOME/autostart (an unset,
// empty or relative XDG_CONFIG_HOME counts as not set: then ~/.config/autostart). Its being
// there is the setting; nothing else keeps it.

#include <QString>

namespace vocalert::shell {

// The entry's file; empty when neither XDG_CONFIG_HOME nor HOME names a folder.
QString loginStartEntryPath();

// True when the entry is there.
bool startsAtLogin();

// Writes the entry (whole or not at all) or removes it. False when that failed; the entry
// is then as it was.
bool setStartAtLogin(bool on);

// The entry's text: it starts the launcher, which brings the user's data folder.
QByteArray loginStartEntryText();

} // namespace vocalert::shell
