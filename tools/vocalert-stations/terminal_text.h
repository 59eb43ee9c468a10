#pragma once
// Text that came from a file or a server, as vocalert-stations prints it: a damaged file's
// schema or a server's message may hold bytes a terminal takes for commands (ESC starts
// one), so every control character is printed as an escape instead.

#include <QString>

// Every control character (C0, DEL, C1) but the line break and the tab as "\x1b" or
// "\u009b", a half of a surrogate pair standing alone as "\ud800", and the replacement
// character that stands for bytes that were no UTF-8 as "\ufffd"; the rest as it is.
QString terminalText(const QString& text);
