/*
 * Gives event kinds a printable name and keeps the one key code that the whole program shares as
 * its last key. The two halves are independent: the lookup is a plain switch that returns string
 * literals, while the key code is one variable behind a getter and a setter. A new key overwrites
 * the one before it.
 */
#include "runtime/event.h"

namespace vocalert::runtime {

const char* eventKindName(EventKind kind) {
    switch (kind) {
    case EventKind::Accepted:
        return "Accepted";
    case EventKind::Selected:
        return "Selected";
    case EventKind::NewSelection:
        return "NewSelection";
    case EventKind::AlertKey:
        return "AlertKey";
    case EventKind::ScrollUp:
        return "ScrollUp";
    case EventKind::ScrollDown:
        return "ScrollDown";
    case EventKind::PageUp:
        return "PageUp";
    case EventKind::PageDown:
        return "PageDown";
    case EventKind::ScrollTop:
        return "ScrollTop";
    case EventKind::ScrollBottom:
        return "ScrollBottom";
    case EventKind::ScrollDrag:
        return "ScrollDrag";
    case EventKind::TabChanging:
        return "TabChanging";
    case EventKind::Rejected:
        return "Rejected";
    case EventKind::MouseIn:
        return "MouseIn";
    case EventKind::MouseOut:
        return "MouseOut";
    case EventKind::OpenWindow:
        return "OpenWindow";
    case EventKind::GainFocus:
        return "GainFocus";
    case EventKind::Timer:
        return "Timer";
    case EventKind::Sized:
        return "Sized";
    case EventKind::Completed:
        return "Completed";
    case EventKind::CloseWindow:
        return "CloseWindow";
    case EventKind::CloseDown:
        return "CloseDown";
    case EventKind::FileChanged:
        return "FileChanged";
    }
    // Reached only by a value outside the enumerators. With no default label above, a compiler can
    // warn when a new kind lacks its name.
    return "?";
}

namespace {
// Has no lock, so setting and reading belong on one thread.
KeyCode lastKey = KeyCode::None;
}

KeyCode lastKeyCode() {
    return lastKey;
}

void setLastKeyCode(KeyCode code) {
    lastKey = code;
}

} // namespace vocalert::runtime
