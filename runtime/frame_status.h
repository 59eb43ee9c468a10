#pragma once
// The application frame's status bar, written from any procedure: a window that lives
// inside the frame (a form, a list) reports there what its user should see while it works,
// such as the progress of a recording. The frame is found among the open windows.

#include <QString>

namespace vocalert::runtime {

// Sets the text of zone `zone` (from 1) of the frame's status bar. Does nothing when no
// frame is open or it has no such zone.
void setFrameStatusText(int zone, const QString& text);
// The text of that zone; empty when there is no frame.
QString frameStatusText(int zone);

// Zone 1 of the frame's status bar, where the control under the mouse tells what it is for:
// shows `message`, or what the frame rests on when it is empty. Windows of their own have no
// status bar, so their controls' messages show here.
void showFrameStatusMessage(const QString& message);

// A message about what the user typed (what fits a refused value, a text that is missing):
// zone 1 shows it, and keeps it while the mouse passes over other controls, until its
// owner (the control it is about) takes it back with clearInputMessage.
void showInputMessage(const void* owner, const QString& message);
void clearInputMessage(const void* owner);
// The message standing, or empty text.
QString inputMessage();

} // namespace vocalert::runtime
