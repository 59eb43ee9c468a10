#pragma once
// Internal to the runtime: what assistive tools take a window of its own for. Qt reads a
// plain top-level widget as a client area ("filler" on the desktop's accessibility bus),
// so a screen reader did not announce the form, the find box or the splash as a window
// that opened; marked here, they read as dialogs, as a QDialog would.

class QWidget;

namespace vocalert::runtime {

// `window` (a top-level widget) reads as a dialog from now on; call it before anything
// has read the widget through the accessibility interface.
void readAsDialog(QWidget* window);

} // namespace vocalert::runtime
