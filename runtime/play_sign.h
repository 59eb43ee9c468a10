#pragma once
// The sign on the screen that a reminder played, for a user who did not hear it and whose
// desktop shows no notifications: zone 1 of the frame's status bar shows the time and text
// of the reminder until the next minute of the program's clock begins, above whatever else
// zone 1 has to say meanwhile (one line per reminder of that minute), and a frame that
// is not the active window asks for the user's attention (the window manager's urgency
// hint) until it is activated. While the frame is hidden in the tray, the tray icon is
// marked until the frame shows again or the tray's menu opens (runtime/tray_icon.h).

#include <QString>

namespace vocalert::runtime {

void showPlaySign(const QString& text);

// What the sign shows now; empty when none.
QString playSign();

} // namespace vocalert::runtime
