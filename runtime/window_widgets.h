#pragma once
// Internal to the runtime: the widgets a window is made of, built from its description:
// a main window with a desktop for the frame, a sub-window of the frame's desktop for a
// document window, a window of its own for a dialog; sized and placed in pixels from the
// description's dialogue units.

#include "runtime/window_description.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace vocalert::runtime {

struct WindowWidgets {
    QPointer<QWidget> top;     // the outermost widget: main window, sub-window or window
    QPointer<QWidget> content; // the one the controls sit on
    QPointer<QMainWindow> frame;
    QPointer<QMdiArea> desktop; // the frame's area for document windows
    QPointer<QMdiSubWindow> sub;
    bool unplaced = false; // a window of its own given no place: centred when it is shown
};

// Builds the widgets of a window of `kind`. The first frame built gives the desktop that
// document windows open in (frameDesktop()), and windows of their own are owned by it.
// A frame's menus, toolbar and status bar go on it after this (frame_bars.h).
WindowWidgets buildWindowWidgets(WindowKind kind);
// Gives the widgets what `d` describes: font, title, icon, modality, size and place.
void shapeWindowWidgets(WindowWidgets& widgets, const WindowDescription& d);

// The application frame's desktop for document windows, or nullptr when no frame is open.
QMdiArea* frameDesktop();

// Ends the frame's ties to the rest of the program: the desktop is no longer the one
// documents open in, and the windows the frame owns are let go (they are their
// procedures' to close, not the frame's).
void releaseFrame(const WindowWidgets& widgets);

} // namespace vocalert::runtime
