#pragma once
// Internal to the runtime: the window that a box or a file dialog asked without a window of
// its own is put over.

class QWidget;

namespace vocalert::runtime {

// The active window, but never a hidden one: a box that was just answered is hidden while it
// waits for its deletion, and would take a new box or dialog over it along (the asking
// procedure would wait for an answer that never comes); a dialog over it would not even
// show. Then the nearest shown window it belongs to; nullptr when none.
QWidget* activeOwner();

} // namespace vocalert::runtime
