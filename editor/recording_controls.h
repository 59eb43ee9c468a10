#pragma once
// What the voice recording needs of the form around it, and nothing more: the Record/Stop
// button, a redisplay, the focus on Save, a window to place its boxes over, and a line in
// the frame's status bar. The form implements it over its window; a test can stand in for
// the form and watch what a recording does to it.

#include <QString>

namespace vocalert::runtime {
class Window;
}

namespace vocalert::editor {

class RecordingControls {
public:
    virtual ~RecordingControls() = default;

    // ?RECORD shows this text and icon, redisplayed at once.
    virtual void showRecordButton(const QString& text, const QString& icon) = 0;
    // Redisplays every control of the form.
    virtual void redisplay() = 0;
    // Moves the focus to ?OK (Save).
    virtual void focusSave() = 0;
    // The window the sound error boxes are placed over; nullptr for none.
    virtual runtime::Window* boxParent() = 0;
    // The frame's status-bar zone 2: how a recording goes, and what came of it; empty
    // text clears it.
    virtual void showRecordingStatus(const QString& text) = 0;
};

} // namespace vocalert::editor
