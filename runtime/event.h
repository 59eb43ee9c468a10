#pragma once
// The events a procedure takes from its window, one at a time.

#include "runtime/field_id.h"

#include <QDateTime>
#include <QPoint>
#include <QString>

namespace vocalert::runtime {

enum class EventKind {
    // field events (Event::field names the control or menu item)
    Accepted,     // a button pressed, a menu item chosen, an entry's value taken
    Selected,     // a control received the focus
    NewSelection, // a list's or tab sheet's selection changed
    AlertKey,     // a key that a control was told to report instead of handling
    ScrollUp,
    ScrollDown,
    PageUp,
    PageDown,
    ScrollTop,
    ScrollBottom,
    ScrollDrag,
    TabChanging,
    Rejected, // input did not fit the control's picture
    MouseIn,
    MouseOut,
    // window events (field 0)
    OpenWindow, // the window was shown for the first time
    GainFocus,
    Timer,
    Sized,
    Completed, // the accept-all pass reached its end
    CloseWindow,
    CloseDown,   // the application is ending
    FileChanged, // a file the window shows was changed (posted by its own procedure)
};

// Key codes reported with AlertKey events and kept as the runtime's last key.
enum class KeyCode : int {
    None = 0,
    LeftMouse = 1,
    RightMouse = 2,
    DoubleClick = 3,
    Insert = 4,
    Delete = 5,
    CtrlEnter = 6,
    Enter = 7,
    Character = 8, // a printable character; Event::text holds it
    OtherKey = 9,  // any other key (Tab, an arrow, a function key...)
};

struct Event {
    Event() = default;
    Event(EventKind k, FieldId f = 0) : kind(k), field(f) {}

    EventKind kind = EventKind::OpenWindow;
    FieldId field = 0;
    KeyCode key = KeyCode::None;
    QString text;               // the typed character of a Character key
    QPoint position;            // mouse position (window coordinates, pixels) where it matters
    bool fromAcceptAll = false; // an Accepted event sent by the accept-all pass
    // An entry's Accepted as the user moved on from it by the keyboard (Tab, Shift+Tab or
    // Enter); false when they clicked elsewhere, a button was pressed by its key, or the
    // program took the value. A rule that moves the focus on moves it only then: a
    // control the user clicked keeps the focus.
    bool leftByKey = false;
    // Of those, left by Enter (Enter acting as Tab): the user ends what they typed, rather
    // than moving on to the next field to type into it.
    bool leftByEnter = false;
    // A CloseWindow the user asked for with the window's own close box (the title bar's
    // button, the window manager's close); false for a menu's Exit, the session's end and
    // a close the program posted.
    bool byCloseBox = false;
    // A Timer event of a minute timer: the minute of the program's clock it stands for
    // (local time, seconds 0). Invalid for every other event and for shorter timers.
    QDateTime minute;
};

const char* eventKindName(EventKind kind);

// The runtime's last key or mouse button, as the user pressed it in any window of the
// program (a right click is RightMouse, 2); read and cleared by procedures.
KeyCode lastKeyCode();
void setLastKeyCode(KeyCode code);

} // namespace vocalert::runtime
