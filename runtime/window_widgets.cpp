#include "runtime/window_widgets.h"

#include "runtime/fonts.h"
#include "runtime/images.h"
#include "runtime/window_role.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace vocalert::runtime {

namespace {

QPointer<QMdiArea> theDesktop;
constexpr const char* OwnedWindowProperty = "vocalertOwnedByFrame";

int px(int du, int unit, int divisor) {
    return (du * unit + divisor / 2) / divisor;
}

void buildFrame(WindowWidgets& w) {
    w.frame = new QMainWindow;
    w.desktop = new QMdiArea(w.frame);
    w.desktop->setObjectName(QStringLiteral("desktop"));
    w.frame->setCentralWidget(w.desktop);
    if (!theDesktop) {
        theDesktop = w.desktop;
    }
    w.top = w.frame;
    w.content = w.frame;
}

void buildDocument(WindowWidgets& w) {
    w.content = new QWidget;
    if (!theDesktop) {
        w.top = w.content;
        return;
    }
    w.sub = theDesktop->addSubWindow(w.content);
    w.sub->setAttribute(Qt::WA_DeleteOnClose, false);
    w.top = w.sub;
}

void buildDialog(WindowWidgets& w) {
    // Owned by the frame once it is up: a window of its own then stays above the frame
    // (and the document window it belongs to) when the frame is clicked, and comes back
    // with it. The splash opens before the frame shows and is owned by nobody.
    QWidget* frame = theDesktop ? theDesktop->window() : nullptr;
    QWidget* owner = frame && frame->isVisible() ? frame : nullptr;
    // Typed as a dialog when owned: the window system keeps a dialog above the window it
    // is for (a plain window with a parent gets no such tie on X11).
    w.content = new QWidget(owner, owner != nullptr ? Qt::Dialog : Qt::Window);
    w.content->setProperty(OwnedWindowProperty, owner != nullptr);
    readAsDialog(w.content);
    w.top = w.content;
}

// Size: the description's client size; documents add their title bar around it.
void size(WindowWidgets& w, const WindowDescription& d, int cw, int ch) {
    if (d.at.width <= 0 || d.at.height <= 0) {
        return;
    }
    const QSize client(px(d.at.width, cw, 4), px(d.at.height, ch, 8));
    if (w.sub) {
        const int frame = w.sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        const int title = w.sub->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        w.sub->resize(client + QSize(2 * frame, title + frame));
    } else if (w.frame) {
        w.frame->resize(client);
    } else {
        w.top->resize(client);
    }
    if (!d.resizable && !w.frame) {
        if (w.sub) {
            w.sub->setFixedSize(w.sub->size());
        } else {
            w.top->setFixedSize(client);
        }
    } else if (d.resizable && !w.frame &&
               std::any_of(d.controls.begin(), d.controls.end(), [](const ControlDescription& c) {
                   return c.kind == ControlKind::List;
               })) {
        // A window whose list grows with it: its described size is its smallest, since
        // smaller the list and the buttons under it would be cut off.
        if (w.sub) {
            w.sub->setMinimumSize(w.sub->size());
        } else {
            w.top->setMinimumSize(client);
        }
    }
}

void place(WindowWidgets& w, const WindowDescription& d, int cw, int ch) {
    if (d.at.x >= 0 && d.at.y >= 0) {
        const QPoint at(px(d.at.x, cw, 4), px(d.at.y, ch, 8));
        if (w.sub) {
            w.sub->move(at);
        } else {
            // Geometry means the client area throughout, as x() and y() report it.
            w.top->setGeometry(QRect(at, w.top->size()));
        }
    } else if (!w.sub && !w.frame) {
        // No place of its own: it opens centred on the frame when it is shown (the frame
        // may not stand where it will be yet).
        w.unplaced = true;
    }
}

} // namespace

WindowWidgets buildWindowWidgets(WindowKind kind) {
    WindowWidgets w;
    switch (kind) {
    case WindowKind::Frame:
        buildFrame(w);
        break;
    case WindowKind::Document:
        buildDocument(w);
        break;
    case WindowKind::Dialog:
        buildDialog(w);
        break;
    }
    return w;
}

void shapeWindowWidgets(WindowWidgets& w, const WindowDescription& d) {
    const QFont font = fontFor(d.font, QApplication::font());
    const QFontMetrics metrics(font);
    const int cw = std::max(1, metrics.averageCharWidth());
    const int ch = std::max(1, metrics.height());
    w.content->setFont(font);
    w.top->setFont(font);
    w.top->setWindowTitle(d.title);
    if (!d.icon.isEmpty()) {
        w.top->setWindowIcon(iconFor(d.icon));
    }
    if (d.modal) {
        w.top->setWindowModality(Qt::ApplicationModal);
    }
    w.content->setMouseTracking(true);
    size(w, d, cw, ch);
    place(w, d, cw, ch);
    if (!d.maximizable && !w.sub && !w.frame) {
        w.top->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    }
}

QMdiArea* frameDesktop() {
    return theDesktop;
}

void releaseFrame(const WindowWidgets& w) {
    if (!w.frame) {
        return;
    }
    if (theDesktop == w.desktop) {
        theDesktop = nullptr;
    }
    // The windows the frame owns are their procedures' to close, not the frame's.
    for (QWidget* owned : w.frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (owned->isWindow() && owned->property(OwnedWindowProperty).toBool()) {
            owned->hide();
            owned->setParent(nullptr, owned->windowFlags());
        }
    }
}

} // namespace vocalert::runtime
