#include "runtime/active_document.h"

#include "runtime/window.h"
#include "runtime/window_widgets.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vocalert::runtime {

Window* activeDocument() {
    QMdiArea* desktop = frameDesktop();
    if (desktop == nullptr) {
        return nullptr;
    }
    // The current sub-window, not the active one: the active one is none while the frame is
    // not the active window (its menu is, or a box the program shows).
    QMdiSubWindow* current = desktop->currentSubWindow();
    if (current == nullptr) {
        return nullptr;
    }
    for (Window* window : openWindows()) {
        if (!window->isClosed() && window->widget() == current) {
            return window;
        }
    }
    return nullptr;
}

} // namespace vocalert::runtime
