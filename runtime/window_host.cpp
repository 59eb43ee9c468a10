#include "runtime/window_host.h"

#include "runtime/fonts.h"
#include "runtime/frame_status.h"
#include "runtime/images.h"
#include "runtime/minute_timer.h"
#include "runtime/mnemonic_priority.h"
#include "runtime/print_setup.h"
#include "runtime/printer.h"
#include "runtime/window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace vocalert::runtime {

namespace {
QPointer<QMdiArea> theDesktop;
constexpr const char* RestingStatusProperty = "vocalertRestingStatus";
constexpr const char* OwnedWindowProperty = "vocalertOwnedByFrame";

// A window timer of this many hundredths of a second ticks with the clock's minutes.
constexpr int MinuteHundredths = 6000;

int px(int du, int unit, int divisor) {
    return (du * unit + divisor / 2) / divisor;
}
} // namespace

// The message zone 1 of the frame shows when no control or menu item tells its own: the
// active document window's, else the frame's.
QString WindowHost::frameRestingStatus() const {
    if (desktop_) {
        if (QMdiSubWindow* active = desktop_->activeSubWindow()) {
            const QString message = active->property(RestingStatusProperty).toString();
            if (!message.isEmpty()) {
                return message;
            }
        }
    }
    return restingStatus_;
}

QMdiArea* frameDesktop() {
    return theDesktop;
}

WindowHost::WindowHost(Window& window, const WindowDescription& d) : window_(window) {
    const QFont font = fontFor(d.font, QApplication::font());
    const QFontMetrics metrics(font);
    const int cw = std::max(1, metrics.averageCharWidth());
    const int ch = std::max(1, metrics.height());

    switch (d.kind) {
    case WindowKind::Frame:
        buildFrame(d);
        // After the menu bar, whose own application filter would otherwise see the keys
        // first (filters installed later run first).
        giveWindowMnemonicsPriority();
        break;
    case WindowKind::Document:
        content_ = new QWidget;
        if (theDesktop) {
            sub_ = theDesktop->addSubWindow(content_);
            sub_->setAttribute(Qt::WA_DeleteOnClose, false);
            // A document window has no status bar of its own: while it is the active one,
            // the frame's zone 1 rests on its message instead of the frame's.
            sub_->setProperty(RestingStatusProperty, d.statusMessage);
            top_ = sub_;
            connect(sub_, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates before, Qt::WindowStates now) {
                        if ((now & Qt::WindowActive) && !(before & Qt::WindowActive)) {
                            window_.userEvent({EventKind::GainFocus});
                        }
                    });
        } else {
            top_ = content_;
        }
        break;
    case WindowKind::Dialog: {
        // Owned by the frame once it is up: a window of its own then stays above the frame
        // (and the document window it belongs to) when the frame is clicked, and comes
        // back with it. The splash opens before the frame shows and is owned by nobody.
        QWidget* frame = theDesktop ? theDesktop->window() : nullptr;
        QWidget* owner = frame && frame->isVisible() ? frame : nullptr;
        // Typed as a dialog when owned: the window system keeps a dialog above the window
        // it is for (a plain window with a parent gets no such tie on X11).
        content_ = new QWidget(owner, owner != nullptr ? Qt::Dialog : Qt::Window);
        content_->setProperty(OwnedWindowProperty, owner != nullptr);
        top_ = content_;
        break;
    }
    }
    content_->setFont(font);
    top_->setFont(font);
    top_->setWindowTitle(d.title);
    if (!d.icon.isEmpty()) {
        top_->setWindowIcon(iconFor(d.icon));
    }
    if (d.modal) {
        top_->setWindowModality(Qt::ApplicationModal);
    }
    content_->setMouseTracking(true);
    content_->installEventFilter(this);
    if (top_ != content_) {
        top_->installEventFilter(this);
    }

    // Size: the description's client size; documents add their title bar around it.
    if (d.at.width > 0 && d.at.height > 0) {
        const QSize client(px(d.at.width, cw, 4), px(d.at.height, ch, 8));
        if (sub_) {
            const int frame = sub_->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
            const int title = sub_->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            sub_->resize(client + QSize(2 * frame, title + frame));
        } else if (frame_) {
            frame_->resize(client);
        } else {
            top_->resize(client);
        }
        if (!d.resizable && !frame_) {
            if (sub_) {
                sub_->setFixedSize(sub_->size());
            } else {
                top_->setFixedSize(client);
            }
        } else if (d.resizable && !frame_ &&
                   std::any_of(
                       d.controls.begin(), d.controls.end(),
                       [](const ControlDescription& c) { return c.kind == ControlKind::List; })) {
            // A window whose list grows with it: its described size is its smallest, since
            // smaller the list and the buttons under it would be cut off.
            if (sub_) {
                sub_->setMinimumSize(sub_->size());
            } else {
                top_->setMinimumSize(client);
            }
        }
    }
    if (d.at.x >= 0 && d.at.y >= 0) {
        const QPoint at(px(d.at.x, cw, 4), px(d.at.y, ch, 8));
        if (sub_) {
            sub_->move(at);
        } else {
            // Geometry means the client area throughout, as x() and y() report it.
            top_->setGeometry(QRect(at, top_->size()));
        }
    } else if (!sub_ && !frame_) {
        // No place of its own: it opens centred on the frame when it is shown (the frame
        // may not stand where it will be yet).
        unplaced_ = true;
    }
    if (!d.maximizable && !sub_ && !frame_) {
        top_->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    }
    buildStatusBar(d);
    if (d.timerHundredths == MinuteHundredths) {
        minuteTimer_ = new MinuteTimer(
            [this](const QDateTime& minute) {
                Event tick{EventKind::Timer};
                tick.minute = minute;
                window_.userEvent(tick);
            },
            this);
    } else if (d.timerHundredths > 0) {
        // Shorter timers (the frame's second, a progress window's hundredth) only pace
        // work: an interval timer does.
        timer_ = new QTimer(this);
        timer_->setTimerType(Qt::PreciseTimer); // never early: a splash's five seconds are five
        timer_->setInterval(d.timerHundredths * 10);
        connect(timer_, &QTimer::timeout, this, [this] { window_.userEvent({EventKind::Timer}); });
        timer_->start();
    }
}

WindowHost::~WindowHost() {
    destroy();
}

void WindowHost::destroy() {
    if (timer_) {
        timer_->stop();
    }
    if (minuteTimer_) {
        minuteTimer_->stop();
    }
    if (sub_ && theDesktop) {
        theDesktop->removeSubWindow(sub_);
    }
    if (frame_ && theDesktop == desktop_) {
        theDesktop = nullptr;
    }
    if (frame_) {
        // The windows the frame owns are their procedures' to close, not the frame's.
        for (QWidget* owned : frame_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (owned->isWindow() && owned->property(OwnedWindowProperty).toBool()) {
                owned->hide();
                owned->setParent(nullptr, owned->windowFlags());
            }
        }
    }
    if (top_) {
        top_->removeEventFilter(this);
        top_->hide();
        delete top_.data();
    }
}

void WindowHost::buildFrame(const WindowDescription& d) {
    frame_ = new QMainWindow;
    desktop_ = new QMdiArea(frame_);
    desktop_->setObjectName(QStringLiteral("desktop"));
    frame_->setCentralWidget(desktop_);
    if (!theDesktop) {
        theDesktop = desktop_;
    }
    connect(desktop_, &QMdiArea::subWindowActivated, this, [this] {
        if (inputMessage().isEmpty()) {
            setStatusText(1, frameRestingStatus());
        }
    });
    top_ = frame_;
    content_ = frame_;
    if (!d.menu.empty()) {
        QMenuBar* bar = frame_->menuBar();
        for (const MenuItemDescription& m : d.menu) {
            QMenu* menu = bar->addMenu(m.text);
            menu->setObjectName(m.label.isEmpty() ? m.text : m.label);
            menu->menuAction()->setStatusTip(m.statusMessage);
            buildMenu(menu, m.items);
            if (m.action == StdAction::WindowList) {
                connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowList(menu); });
            }
        }
    }
    if (!d.toolbar.controls.empty()) {
        buildToolbar(d.toolbar);
    }
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this] { window_.userEvent({EventKind::CloseWindow}); });
}

void WindowHost::buildMenu(QMenu* menu, const std::vector<MenuItemDescription>& items) {
    for (const MenuItemDescription& item : items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.text);
        action->setObjectName(item.label);
        action->setProperty("field", item.field);
        action->setStatusTip(item.statusMessage);
        action->setCheckable(item.checkable);
        const StdAction std = item.action;
        const int field = item.field;
        connect(action, &QAction::triggered, this, [this, std, field] {
            if (std != StdAction::None) {
                runStandardAction(std);
            } else {
                window_.userEvent({EventKind::Accepted, field});
            }
        });
    }
}

void WindowHost::buildToolbar(const ToolbarDescription& d) {
    QToolBar* bar = frame_->addToolBar(QStringLiteral("Toolbar"));
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    const QFontMetrics metrics(frame_->font());
    const int cw = std::max(1, metrics.averageCharWidth());
    const int ch = std::max(1, metrics.height());
    if (d.height > 0) {
        bar->setFixedHeight(px(d.height, ch, 8));
    }
    for (const ControlDescription& c : d.controls) {
        auto* action = new QAction(iconFor(c.icon), c.text, bar);
        action->setObjectName(c.label);
        action->setProperty("field", c.field);
        action->setToolTip(c.tooltip);
        action->setStatusTip(c.statusMessage.isEmpty() ? c.tooltip : c.statusMessage);
        bar->addAction(action);
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
            button->setObjectName(c.label);
            // An icon says nothing to a screen reader: the description names the button.
            if (!c.accessibleName.isEmpty()) {
                button->setAccessibleName(c.accessibleName);
            }
            button->setAccessibleDescription(action->statusTip());
            if (c.at.width > 0 && c.at.height > 0) {
                const QSize size(px(c.at.width, cw, 4), px(c.at.height, ch, 8));
                button->setFixedSize(size);
                bar->setIconSize(size - QSize(8, 8));
            }
        }
        const int field = c.field;
        connect(action, &QAction::triggered, this, [this, field] {
            window_.userEvent({EventKind::Accepted, field});
        });
    }
}

void WindowHost::buildStatusBar(const WindowDescription& d) {
    restingStatus_ = d.statusMessage;
    if (!frame_ || d.statusZones.empty()) {
        return;
    }
    QStatusBar* bar = frame_->statusBar();
    bar->setSizeGripEnabled(true);
    const QFontMetrics metrics(frame_->font());
    const int cw = std::max(1, metrics.averageCharWidth());
    int zone = 1;
    for (int width : d.statusZones) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("zone%1").arg(zone++));
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (width > 0) {
            label->setFixedWidth(px(width, cw, 4));
            bar->addWidget(label, 0);
        } else {
            bar->addWidget(label, 1);
        }
        zones_.emplace_back(label);
    }
    setStatusText(1, restingStatus_);
}

void WindowHost::setMenuChecked(int field, bool checked) {
    if (!frame_) {
        return;
    }
    for (QAction* action : frame_->findChildren<QAction*>()) {
        if (action->isCheckable() && action->property("field").toInt() == field) {
            action->setChecked(checked);
        }
    }
}

void WindowHost::setStatusText(int zone, const QString& text) {
    if (zone >= 1 && zone <= static_cast<int>(zones_.size()) && zones_[zone - 1]) {
        zones_[zone - 1]->setText(text);
    }
}

QString WindowHost::statusText(int zone) const {
    if (zone >= 1 && zone <= static_cast<int>(zones_.size()) && zones_[zone - 1]) {
        return zones_[zone - 1]->text();
    }
    return {};
}

void WindowHost::runStandardAction(StdAction action) {
    switch (action) {
    case StdAction::Close:
        window_.userEvent({EventKind::CloseWindow});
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
        if (desktop_) {
            // Minimized document windows in a row along the bottom of the desktop.
            int x = 0;
            for (QMdiSubWindow* sub : desktop_->subWindowList()) {
                if (sub->isMinimized()) {
                    sub->move(x, desktop_->viewport()->height() - sub->height());
                    x += sub->width();
                }
            }
        }
        break;
    case StdAction::Cut:
    case StdAction::Copy:
    case StdAction::Paste:
        clipboardAction(action);
        break;
    case StdAction::PrintSetup:
        openPrintSetup(top_);
        break;
    case StdAction::WindowList:
    case StdAction::None:
        break;
    }
}

void WindowHost::clipboardAction(StdAction action) {
    // The focused control takes the action when it holds editable text of its own, or
    // through the text field inside it (a spin box, say); anything else is left alone.
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        return;
    }
    const char* method = action == StdAction::Cut    ? "cut()"
                         : action == StdAction::Copy ? "copy()"
                                                     : "paste()";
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
        if (action == StdAction::Cut) {
            QMetaObject::invokeMethod(target, "copy");
        }
        return;
    }
    const QByteArray name(method, qsizetype(std::strlen(method)) - 2);
    QMetaObject::invokeMethod(target, name.constData());
}

void WindowHost::fillWindowList(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->property("windowList").toBool()) {
            menu->removeAction(action);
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
    separator->setProperty("windowList", true);
    int n = 1;
    for (QMdiSubWindow* sub : subs) {
        QAction* action =
            menu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sub->windowTitle()));
        action->setProperty("windowList", true);
        action->setCheckable(true);
        action->setChecked(sub == desktop_->activeSubWindow());
        QPointer<QMdiSubWindow> target = sub;
        connect(action, &QAction::triggered, this, [this, target] {
            if (target && desktop_) {
                desktop_->setActiveSubWindow(target);
            }
        });
    }
}

void WindowHost::show() {
    if (!top_) {
        return;
    }
    if (unplaced_) {
        placeUnplaced();
    }
    if (sub_) {
        cascadeInDesktop();
    }
    if (top_->windowState() & Qt::WindowMaximized) {
        top_->showMaximized();
    } else if (top_->windowState() & Qt::WindowMinimized) {
        top_->showMinimized();
    } else {
        top_->show();
    }
    // The focus shows from the start, not only once the user has pressed Tab: Qt's styles
    // draw a focus frame only after a move by the keyboard, and whoever works without a
    // pointer must see where the keys will go as soon as a window opens. (Showing a window
    // clears the mark, so it is set after.)
    top_->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    if (sub_ && theDesktop) {
        theDesktop->setActiveSubWindow(sub_);
    } else if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        top_->raise();
        top_->activateWindow();
    }
    reportedSize_ = top_->size();
    rememberNormalGeometry();
    if (!sub_ && top_->windowHandle()) {
        // The window manager frames the window when it maps it; the first exposure comes
        // after that, when the real frame is known.
        exposeWatch_ = top_->windowHandle();
        exposeWatch_->installEventFilter(this);
    }
}

void WindowHost::cascadeInDesktop() {
    if (!theDesktop || !theDesktop->viewport()) {
        return;
    }
    const QSize area = theDesktop->viewport()->size();
    std::vector<QMdiSubWindow*> others;
    for (QMdiSubWindow* other : theDesktop->subWindowList(QMdiArea::CreationOrder)) {
        if (other != sub_ && other->isVisible()) {
            others.push_back(other);
        }
    }
    const bool described = window_.description().at.x >= 0 && window_.description().at.y >= 0;
    const int step = std::max(8, sub_->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const auto taken = [&](const QPoint& p) {
        return std::any_of(others.begin(), others.end(),
                           [&](const QMdiSubWindow* o) { return o->pos() == p; });
    };
    const auto fits = [&](const QPoint& p) {
        return p.x() + sub_->width() <= area.width() && p.y() + sub_->height() <= area.height();
    };
    // The first free place a title bar at a time down and right of `origin`, while the
    // window fits the area there.
    const auto firstFree = [&](QPoint origin, int from) -> std::optional<QPoint> {
        for (int k = from; k < 100; ++k) {
            const QPoint p = origin + QPoint(k * step, k * step);
            if (!fits(p)) {
                break;
            }
            if (!taken(p)) {
                return p;
            }
        }
        return std::nullopt;
    };
    QPoint origin = sub_->pos();
    int from = 0;
    if (!placedFromOutside_ && !described) {
        // The system's choice: cascaded from the window opened last.
        origin = others.empty() ? QPoint(0, 0) : others.back()->pos();
        from = others.empty() ? 0 : 1;
    }
    std::optional<QPoint> free = firstFree(origin, from);
    if (!free) {
        free = firstFree(QPoint(0, 0), 0); // the area's end: back to its top left corner
    }
    // Larger than the area, or every place taken: where the user reaches its title bar.
    const QPoint at =
        free ? *free
             : QPoint(std::clamp(origin.x(), 0, std::max(0, area.width() - sub_->width())),
                      std::clamp(origin.y(), 0, std::max(0, area.height() - sub_->height())));
    sub_->move(at);
    normal_ = sub_->geometry();
    normalKnown_ = true;
}

void WindowHost::holdDocuments(const std::vector<WindowDescription>& documents) {
    if (!frame_ || !desktop_) {
        return;
    }
    const int frameWidth = desktop_->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int titleHeight = desktop_->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QSize needed;
    for (const WindowDescription& d : documents) {
        const QFontMetrics metrics(fontFor(d.font, QApplication::font()));
        const int cw = std::max(1, metrics.averageCharWidth());
        const int ch = std::max(1, metrics.height());
        const QPoint at(d.at.x > 0 ? px(d.at.x, cw, 4) : 0, d.at.y > 0 ? px(d.at.y, ch, 8) : 0);
        const QSize window(px(d.at.width, cw, 4) + 2 * frameWidth,
                           px(d.at.height, ch, 8) + titleHeight + frameWidth);
        needed = needed.expandedTo(window + QSize(at.x(), at.y()));
    }
    // Room to cascade a few more of them, each a title bar down and right of the last.
    constexpr int CascadeSteps = 4;
    needed += QSize(CascadeSteps * titleHeight, CascadeSteps * titleHeight);
    // What the frame puts around its document area: menu bar, toolbar, status bar.
    int around = 2 * desktop_->frameWidth();
    if (frame_->menuWidget()) {
        around += frame_->menuWidget()->sizeHint().height();
    }
    for (QToolBar* bar : frame_->findChildren<QToolBar*>()) {
        around += std::max(bar->height(), bar->sizeHint().height());
    }
    around += frame_->statusBar()->sizeHint().height();
    constexpr int Slack = 8; // the layout's own spacing between those
    QSize size = frame_->size().expandedTo(
        needed + QSize(2 * desktop_->frameWidth() + Slack, around + Slack));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Within the screen, the window manager's frame around it included.
        const QMargins margins = frameMargins();
        const QSize room =
            screen->availableGeometry().size() -
            QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
        size = size.boundedTo(room);
    }
    frame_->resize(size);
}

void WindowHost::placeUnplaced() {
    unplaced_ = false;
    QRect area;
    const QWidget* frame = theDesktop ? theDesktop->window() : nullptr;
    if (frame && frame != top_ && frame->isVisible() && !frame->isMinimized()) {
        area = frame->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    const QMargins margins = frameMargins();
    QRect framed = top_->geometry().marginsAdded(margins);
    framed.moveCenter(area.center());
    framed = frameWithinReach(framed);
    const QRect client = framed.marginsRemoved(margins);
    top_->setGeometry(client);
    normal_ = client;
    normalKnown_ = true;
}

QMargins WindowHost::frameMargins() const {
    const auto around = [](const QWidget* w) {
        const QRect frame = w->frameGeometry();
        const QRect client = w->geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom());
    };
    if (top_ && top_->isVisible()) {
        return around(top_);
    }
    // Not framed yet: another shown window of the program tells what the frame adds.
    QMargins widest;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != top_ && w->isVisible() && w->isWindow() && !(w->windowType() == Qt::Popup) &&
            !(w->windowType() == Qt::ToolTip)) {
            const QMargins m = around(w);
            widest = QMargins(std::max(widest.left(), m.left()), std::max(widest.top(), m.top()),
                              std::max(widest.right(), m.right()),
                              std::max(widest.bottom(), m.bottom()));
        }
    }
    return widest;
}

QRect WindowHost::frameWithinReach(const QRect& frame) const {
    // The screen the title bar is on; else the one the window overlaps most; else the
    // nearest: a screen that was there when the place was saved may be gone.
    const QPoint titleBar(frame.center().x(), frame.top() + 8);
    const QScreen* chosen = nullptr;
    qint64 overlap = 0;
    qint64 nearest = std::numeric_limits<qint64>::max();
    const QScreen* closest = nullptr;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        if (area.contains(titleBar)) {
            chosen = screen;
            break;
        }
        const QRect common = area.intersected(frame);
        const qint64 size = qint64(common.width()) * common.height();
        if (!common.isEmpty() && size > overlap) {
            overlap = size;
            chosen = screen;
        }
        const QPoint d = area.center() - frame.center();
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (distance < nearest) {
            nearest = distance;
            closest = screen;
        }
    }
    if (!chosen) {
        chosen = closest;
    }
    if (!chosen) {
        return frame;
    }
    const QRect area = chosen->availableGeometry();
    QRect within(frame.topLeft(), QSize(std::min(frame.width(), area.width()),
                                        std::min(frame.height(), area.height())));
    within.moveLeft(std::clamp(within.left(), area.left(), area.right() + 1 - within.width()));
    within.moveTop(std::clamp(within.top(), area.top(), area.bottom() + 1 - within.height()));
    return within;
}

void WindowHost::placeWithinReach(const QRect& pixels) {
    unplaced_ = false;
    placedFromOutside_ = true;
    if (!top_) {
        return;
    }
    if (sub_) {
        // Inside the frame's document area, where the user can reach its title bar.
        QRect within = pixels;
        const QSize area =
            theDesktop && theDesktop->viewport() ? theDesktop->viewport()->size() : QSize();
        if (!area.isEmpty()) {
            within.setSize(within.size().boundedTo(area).expandedTo(sub_->minimumSize()));
            within.moveLeft(
                std::clamp(within.left(), 0, std::max(0, area.width() - within.width())));
            within.moveTop(
                std::clamp(within.top(), 0, std::max(0, area.height() - within.height())));
        }
        setNormalGeometry(within);
        return;
    }
    const QMargins margins = frameMargins();
    const QRect framed = frameWithinReach(pixels.marginsAdded(margins));
    setNormalGeometry(framed.marginsRemoved(margins));
}

void WindowHost::keepFrameInReach() {
    if (!top_ || sub_ || (top_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        return;
    }
    const QRect frame = top_->frameGeometry();
    const QRect within = frameWithinReach(frame);
    if (within == frame) {
        return;
    }
    if (within.size() != frame.size()) {
        top_->resize(top_->size() - (frame.size() - within.size()));
    }
    top_->move(within.topLeft()); // a top-level window moves by its frame
}

void WindowHost::rememberNormalGeometry() {
    if (top_ && !(top_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        normal_ = top_->geometry();
        normalKnown_ = true;
    }
}

QRect WindowHost::normalGeometry() const {
    if (!top_) {
        return normal_;
    }
    if (normalKnown_ && (top_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        return normal_;
    }
    return top_->geometry();
}

void WindowHost::setNormalGeometry(const QRect& pixels) {
    if (!top_) {
        return;
    }
    normal_ = pixels;
    normalKnown_ = true;
    if (!(top_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        top_->setGeometry(pixels);
    }
}

bool WindowHost::isMaximized() const {
    return top_ && (top_->windowState() & Qt::WindowMaximized);
}

void WindowHost::setMaximized(bool maximized) {
    if (!top_ || maximized == isMaximized()) {
        return;
    }
    if (maximized) {
        rememberNormalGeometry();
    }
    Qt::WindowStates state = top_->windowState();
    state.setFlag(Qt::WindowMaximized, maximized);
    state.setFlag(Qt::WindowMinimized, false);
    top_->setWindowState(state);
    if (!maximized && normalKnown_) {
        top_->setGeometry(normal_);
    }
}

bool WindowHost::isMinimized() const {
    return top_ && (top_->windowState() & Qt::WindowMinimized);
}

void WindowHost::setMinimized(bool minimized) {
    if (!top_) {
        return;
    }
    if (minimized) {
        rememberNormalGeometry();
    }
    Qt::WindowStates state = top_->windowState();
    state.setFlag(Qt::WindowMinimized, minimized);
    top_->setWindowState(state);
}

const QFont& WindowHost::font() const {
    static const QFont fallback;
    return content_ ? content_->font() : fallback;
}

void WindowHost::controlAdded(QWidget* widget) {
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    insideRegion_.resize(window_.controls().size() + 1, false);
}

void WindowHost::trackRegions(QObject* watched, QEvent* event) {
    if (!content_) {
        return;
    }
    std::optional<QPoint> at;
    switch (event->type()) {
    case QEvent::MouseMove:
        at = content_->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::Enter:
        at = content_->mapFromGlobal(static_cast<QEnterEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::Leave:
        if (watched != content_) {
            return; // moving between controls; the next move or enter tells where it went
        }
        break; // left the window: outside every region
    default:
        return;
    }
    const auto& controls = window_.controls();
    insideRegion_.resize(controls.size(), false);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& c = *controls[i];
        if (c.kind() != ControlKind::Region || !c.widget()) {
            continue;
        }
        const bool inside = at && c.widget()->geometry().contains(*at);
        if (inside != insideRegion_[i]) {
            insideRegion_[i] = inside;
            window_.userEvent({inside ? EventKind::MouseIn : EventKind::MouseOut, c.field()});
        }
    }
}

bool WindowHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == exposeWatch_.data()) {
        if (event->type() == QEvent::Expose && exposeWatch_->isExposed()) {
            exposeWatch_->removeEventFilter(this);
            exposeWatch_ = nullptr;
            keepFrameInReach();
        }
        return false;
    }
    trackRegions(watched, event);
    if (watched == content_.data() && event->type() == QEvent::Resize) {
        window_.layOutControls();
    }
    if (window_.description().reportsAnyKey) {
        if (event->type() == QEvent::KeyPress) {
            Event key{EventKind::AlertKey};
            key.key = KeyCode::OtherKey;
            window_.userEvent(key);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            Event click{EventKind::AlertKey};
            click.key = KeyCode::LeftMouse;
            window_.userEvent(click);
            return true;
        }
    }
    if (watched == top_.data()) {
        switch (event->type()) {
        case QEvent::Close:
            if (!window_.isClosed()) {
                // The procedure decides: it gets the close-window event and closes the
                // window itself in its closing steps.
                event->ignore();
                window_.userEvent({EventKind::CloseWindow});
                return true;
            }
            break;
        case QEvent::WindowActivate:
            if (!sub_) {
                window_.userEvent({EventKind::GainFocus});
            }
            break;
        case QEvent::Resize:
            rememberNormalGeometry();
            if (window_.isShown() && top_->size() != reportedSize_) {
                reportedSize_ = top_->size();
                window_.userEvent({EventKind::Sized});
            }
            break;
        case QEvent::Move:
            rememberNormalGeometry();
            break;
        case QEvent::StatusTip:
            if (frame_) {
                // A message about what was typed stays until its control takes it back.
                const QString standing = inputMessage();
                const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
                setStatusText(1, !standing.isEmpty() ? standing
                                 : tip.isEmpty()     ? frameRestingStatus()
                                                     : tip);
                return true;
            }
            if (!sub_) {
                // A window of its own has no status bar: the frame's shows its messages.
                const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
                showFrameStatusMessage(tip.isEmpty() ? restingStatus_ : tip);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vocalert::runtime
