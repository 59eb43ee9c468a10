#pragma once
// The document window the frame's menu items act on: the one current in the frame's
// desktop, also while a menu of the frame or another window of the program has the focus.

namespace vocalert::runtime {

class Window;

// nullptr when no frame is open or no document window is current in it.
Window* activeDocument();

} // namespace vocalert::runtime
