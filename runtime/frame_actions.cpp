/*
 * Carries out the standard menu actions of a window and keeps its Window menu up to date. A menu
 * item's action enters through run, which arranges the desktop's windows, calls the close
 * callback, opens Print Setup or hands over to the clipboard code. The window list is separate: it
 * is rebuilt from the desktop each time it is asked for. Desktop and owner are held as QPointers,
 * so they turn null when those widgets are destroyed.
 */
#include "runtime/frame_actions.h"

#include "runtime/print_setup.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <cstring>

namespace vocalert::runtime {

namespace {
// Marks the actions of the Window menu that list the open windows.
constexpr const char* WindowListProperty = "windowList";
} // namespace

FrameActions::FrameActions(QMdiArea* desktop, QWidget* owner, std::function<void()> close,
                           QObject* parent)
    : QObject(parent), desktop_(desktop), owner_(owner), close_(std::move(close)) {}

void FrameActions::run(StdAction action) {
    switch (action) {
    case StdAction::Close:
        // The callback must hold a function: calling an empty std::function throws.
        close_();
        break;
    case StdAction::Tile:
        if (desktop_) {
            desktop_->tileSubWindows();
        }
        break;
    case StdAction::Cascade:
        if (desktop_) {
            desktop_->cascadeSubWindows();
        }
        break;
    case StdAction::ArrangeIcons:
        arrangeIcons();
        break;
    case StdAction::Cut:
    case StdAction::Copy:
    case StdAction::Paste:
        clipboard(action);
        break;
    case StdAction::PrintSetup:
        openPrintSetup(owner_);
        break;
    // WindowList marks a menu that fillWindowList fills; there is nothing to run for it.
    case StdAction::WindowList:
    case StdAction::None:
        break;
    }
}

void FrameActions::arrangeIcons() {
    if (!desktop_) {
        return;
    }
    // Minimized document windows in a row along the bottom of the desktop.
    int x = 0;
    // Each minimized window starts where the last one ended: with widths of 160 they land at x 0,
    // 160 and 320. Windows that are not minimized keep their place.
    for (QMdiSubWindow* sub : desktop_->subWindowList()) {
        if (sub->isMinimized()) {
            sub->move(x, desktop_->viewport()->height() - sub->height());
            x += sub->width();
        }
    }
}

void FrameActions::clipboard(StdAction action) {
    // The focused control takes the action when it holds editable text of its own, or
    // through the text field inside it (a spin box, say); anything else is left alone.
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        return;
    }
    // Written as full signatures because indexOfMethod looks them up that way.
    const char* method = action == StdAction::Cut    ? "cut()"
                         : action == StdAction::Copy ? "copy()"
                                                     : "paste()";
    // Asking the meta-object for the method avoids a list of widget classes: whatever declares it
    // as a slot or invokable qualifies.
    const auto takes = [method](const QObject* o) {
        return o->metaObject()->indexOfMethod(method) >= 0;
    };
    QObject* target = takes(focus) ? focus : nullptr;
    if (!target) {
        if (auto* field = focus->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
            target = field;
        }
    }
    if (!target) {
        return;
    }
    // A control that may not be changed gives its text, never takes or loses any.
    if (target->property("readOnly").toBool() && action != StdAction::Copy) {
        // Cut turns into a copy here, and Paste ends without doing anything.
        if (action == StdAction::Cut) {
            QMetaObject::invokeMethod(target, "copy");
        }
        return;
    }
    // invokeMethod wants the bare name, so the two parentheses are cut off: "paste()" has 7
    // characters and leaves "paste".
    const QByteArray name(method, qsizetype(std::strlen(method)) - 2);
    QMetaObject::invokeMethod(target, name.constData());
}

void FrameActions::fillWindowList(QMenu* menu) {
    // The separator carries the mark too, so it goes with the old entries, and the menu's fixed
    // items stay.
    for (QAction* action : menu->actions()) {
        if (action->property(WindowListProperty).toBool()) {
            menu->removeAction(action);
            // Removal takes effect at once, while deletion waits for the event loop.
            action->deleteLater();
        }
    }
    if (!desktop_) {
        return;
    }
    const auto subs = desktop_->subWindowList();
    if (subs.isEmpty()) {
        return;
    }
    QAction* separator = menu->addSeparator();
    separator->setProperty(WindowListProperty, true);
    int n = 1;
    for (QMdiSubWindow* sub : subs) {
        // The "&" makes the number the access key, as in "&1 Reminders". The title is filled in
        // last, so a "%1" inside it stays as it is.
        QAction* action =
            menu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sub->windowTitle()));
        action->setProperty(WindowListProperty, true);
        action->setCheckable(true);
        action->setChecked(sub == desktop_->activeSubWindow());
        // The window may be gone by the time the entry is chosen; the pointer is then null and the
        // click does nothing.
        QPointer<QMdiSubWindow> target = sub;
        connect(action, &QAction::triggered, this, [this, target] {
            if (target && desktop_) {
                desktop_->setActiveSubWindow(target);
            }
        });
    }
}

} // namespace vocalert::runtime
