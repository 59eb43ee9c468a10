#pragma once
// Internal to the runtime: the standard actions that menu items of a description name
// (StdAction) and that the runtime carries out itself: arranging the document windows,
// the clipboard on the focused control, Print Setup, closing, and the Window menu's list
// of open document windows.

#include "runtime/window_description.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QMdiArea;
class QMenu;
class QWidget;

namespace vocalert::runtime {

class FrameActions : public QObject {
public:
    // `desktop` holds the document windows (nullptr in a window without one); `owner` is
    // the window boxes such as Print Setup open over; `close` asks the window's procedure
    // to close it.
    FrameActions(QMdiArea* desktop, QWidget* owner, std::function<void()> close, QObject* parent);

    void run(StdAction action);
    // Lists the open document windows at the end of `menu`, the active one checked, each
    // one activating its window; the list of the last time it opened goes first.
    void fillWindowList(QMenu* menu);

private:
    void arrangeIcons();
    // Cut, Copy or Paste on the focused control.
    static void clipboard(StdAction action);

    QPointer<QMdiArea> desktop_;
    QPointer<QWidget> owner_;
    std::function<void()> close_;
};

} // namespace vocalert::runtime
