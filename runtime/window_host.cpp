#include "runtime/window_host.h"

#include "runtime/fonts.h"
#include "runtime/frame_actions.h"
#include "runtime/frame_bars.h"
#include "runtime/frame_status.h"
#include "runtime/mnemonic_priority.h"
#include "runtime/play_sign.h"
#include "runtime/status_zones.h"
#include "runtime/window.h"
#include "runtime/window_placement.h"
#include "runtime/window_timer.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace vocalert::runtime {

namespace {

// Converts dialogue units to pixels, adding half the divisor so that the integer division rounds
// to nearest: 5 units at a character width of 6 give (30 + 2) / 4 = 8 for an exact 7.5.
int px(int du, int unit, int divisor) {
    return (du * unit + divisor / 2) / divisor;
}

// The available areas of the screens that exist now.
std::vector<QRect> screenAreas() {
    // Asked afresh for each placement, because screens can be added, removed or rearranged while
    // the program runs.
    std::vector<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(screen->availableGeometry());
    }
    return areas;
}

} // namespace

// regions_ is given widgets_.content, so widgets_ has to be initialized first, which depends on
// the order the class declares them in. The frame's bars are built before status_ exists, so
// callbacks connected there must allow for its absence.
WindowHost::WindowHost(Window& window, const WindowDescription& d)
    : window_(window), widgets_(buildWindowWidgets(d.kind)), regions_(window, widgets_.content) {
    if (widgets_.frame) {
        buildFrameBars(d);
        // After the menu bar, whose own application filter would otherwise see the keys
        // first (filters installed later run first).
        giveWindowMnemonicsPriority();
    }
    if (widgets_.sub) {
        // A document window has no status bar of its own: while it is the active one, the
        // frame's zone 1 rests on its message instead of the frame's.
        StatusZones::restOn(*widgets_.sub, d.statusMessage);
        connect(widgets_.sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    // Only the step from inactive to active counts. Other state changes of an
                    // already active document, such as maximizing it, must not report the focus
                    // again.
                    if ((now & Qt::WindowActive) && !(before & Qt::WindowActive)) {
                        window_.userEvent({EventKind::GainFocus});
                    }
                });
    }
    widgets_.content->installEventFilter(this);
    // The outermost widget and the content can be the same object, which then needs only the one
    // filter.
    if (widgets_.top != widgets_.content) {
        widgets_.top->installEventFilter(this);
    }
    shapeWindowWidgets(widgets_, d);
    status_ = std::make_unique<StatusZones>(widgets_.frame
                                                ? buildStatusZones(*widgets_.frame, d.statusZones)
                                                : std::vector<QPointer<QLabel>>{},
                                            d.statusMessage, widgets_.desktop);
    timer_ = new WindowTimer(
        d.timer,
        [this](const QDateTime& minute) {
            // A tick takes the same way as the user's events, carrying the minute it was given, so
            // the procedure meets it in its accept() loop.
            Event tick{EventKind::Timer};
            tick.minute = minute;
            window_.userEvent(tick);
        },
        this);
}

void WindowHost::buildFrameBars(const WindowDescription& d) {
    QMainWindow& frame = *widgets_.frame;
    actions_ = new FrameActions(
        widgets_.desktop, &frame, [this] { window_.userEvent({EventKind::CloseWindow}); }, this);
    const FieldChosen chosen = [this](FieldId field) {
        window_.userEvent({EventKind::Accepted, field});
    };
    buildMenuBar(frame, d.menu, *actions_, chosen);
    buildToolbar(frame, d.toolbar, this, chosen);
    connect(widgets_.desktop, &QMdiArea::subWindowActivated, this, [this] {
        if (status_) {
            status_->activeDocumentChanged();
        }
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this] { window_.userEvent({EventKind::CloseWindow}); });
}

WindowHost::~WindowHost() {
    destroy();
}

// The order matters: the timer stops first so that no tick reaches a window being taken down, the
// document leaves the desktop before it is deleted, and the filter comes off before hide() so that
// hiding sends no events back through filterTopEvent(). The checks let the destructor run this
// again after an earlier call.
void WindowHost::destroy() {
    if (timer_) {
        timer_->stop();
    }
    if (widgets_.sub && frameDesktop()) {
        frameDesktop()->removeSubWindow(widgets_.sub);
    }
    releaseFrame(widgets_);
    if (widgets_.top) {
        widgets_.top->removeEventFilter(this);
        widgets_.top->hide();
        delete widgets_.top.data();
    }
}

void WindowHost::setMenuChecked(FieldId field, bool checked) {
    if (!widgets_.frame) {
        return;
    }
    for (QAction* action : widgets_.frame->findChildren<QAction*>()) {
        if (action->isCheckable() && action->property("field").toInt() == field) {
            action->setChecked(checked);
        }
    }
}

void WindowHost::setMenuEnabled(FieldId field, bool enabled, const QString& statusMessage) {
    if (!widgets_.frame) {
        return;
    }
    for (QAction* action : widgets_.frame->findChildren<QAction*>()) {
        if (action->property("field").toInt() == field && !action->menu()) {
            action->setEnabled(enabled);
            action->setStatusTip(statusMessage);
            action->setToolTip(statusMessage);
        }
    }
}

void WindowHost::setHidden(bool hidden) {
    QWidget* top = widgets_.top;
    // A document window goes and comes back with its frame.
    if (!top || widgets_.sub) {
        return;
    }
    if (!shownOnce_) {
        // Hidden from the start: the first show maps nothing, and setHidden(false) then
        // maps the window as that show would have.
        hideAtShow_ = hidden;
        return;
    }
    if (hideAtShow_ && !hidden) {
        hideAtShow_ = false;
        mapTop();
        return;
    }
    if (!hidden) {
        top->show();
        top->raise();
        top->activateWindow();
        // A window manager may place a window that maps again anew: once it is framed
        // (its first exposure), it goes back where it was.
        if (hiddenAt_ && top->windowHandle()) {
            exposeWatch_ = top->windowHandle();
            exposeWatch_->installEventFilter(this);
        }
    } else if (!top->isHidden()) {
        hiddenAt_ = top->pos();
        top->hide();
    }
}

bool WindowHost::isHidden() const {
    return widgets_.top && !widgets_.sub && widgets_.top->isHidden();
}

void WindowHost::setStatusText(int zone, const QString& text) {
    if (status_) {
        status_->setText(zone, text);
    }
}

QString WindowHost::statusText(int zone) const {
    return status_ ? status_->text(zone) : QString();
}

void WindowHost::show() {
    QWidget* top = widgets_.top;
    if (!top) {
        return;
    }
    if (widgets_.unplaced) {
        placeUnplaced();
    }
    if (widgets_.sub) {
        cascadeInDesktop();
    }
    shownOnce_ = true;
    if (hideAtShow_ && !widgets_.sub) {
        // Everything of a first show but the mapping, which setHidden(false) does.
        reportedSize_ = top->size();
        rememberNormalGeometry();
        return;
    }
    mapTop();
}

void WindowHost::mapTop() {
    QWidget* top = widgets_.top;
    if (top->windowState() & Qt::WindowMaximized) {
        top->showMaximized();
    } else if (top->windowState() & Qt::WindowMinimized) {
        top->showMinimized();
    } else {
        top->show();
    }
    // The focus shows from the start, not only once the user has pressed Tab: Qt's styles
    // draw a focus frame only after a move by the keyboard, and whoever works without a
    // pointer must see where the keys will go as soon as a window opens. (Showing a window
    // clears the mark, so it is set after.)
    top->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    if (widgets_.sub && frameDesktop()) {
        frameDesktop()->setActiveSubWindow(widgets_.sub);
    } else if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        top->raise();
        top->activateWindow();
    }
    reportedSize_ = top->size();
    rememberNormalGeometry();
    if (!widgets_.sub && top->windowHandle()) {
        // The window manager frames the window when it maps it; the first exposure comes
        // after that, when the real frame is known.
        exposeWatch_ = top->windowHandle();
        exposeWatch_->installEventFilter(this);
    }
}

void WindowHost::cascadeInDesktop() {
    QMdiArea* desktop = frameDesktop();
    QMdiSubWindow* sub = widgets_.sub;
    if (!desktop || !desktop->viewport()) {
        return;
    }
    placement::Cascade c;
    c.window = sub->size();
    c.area = desktop->viewport()->size();
    c.at = sub->pos();
    // Counts as placed when placeWithinReach() gave it a position or the description names both x
    // and y; a single coordinate of -1 is enough to leave it unplaced.
    c.placed =
        placedFromOutside_ || (window_.description().at.x >= 0 && window_.description().at.y >= 0);
    for (QMdiSubWindow* other : desktop->subWindowList(QMdiArea::CreationOrder)) {
        if (other != sub && other->isVisible()) {
            c.open.push_back(other->pos());
        }
    }
    // The floor of 8 pixels keeps successive windows visibly apart even in a style whose title
    // bars have little or no height.
    c.step = std::max(8, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    sub->move(placement::cascade(c));
    normal_ = sub->geometry();
    normalKnown_ = true;
}

// Works from descriptions alone, since the documents need not be open yet. Each one's pixel size
// comes from its own font plus the sub-window's frame and title bar; the largest need then sets
// the frame's size.
void WindowHost::holdDocuments(const std::vector<WindowDescription>& documents) {
    QMainWindow* frame = widgets_.frame;
    QMdiArea* desktop = widgets_.desktop;
    if (!frame || !desktop) {
        return;
    }
    const int frameWidth = desktop->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int titleHeight = desktop->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    std::vector<QRect> windows;
    for (const WindowDescription& d : documents) {
        const QFontMetrics metrics(fontFor(d.font, QApplication::font()));
        const int cw = std::max(1, metrics.averageCharWidth());
        const int ch = std::max(1, metrics.height());
        const QPoint at(d.at.x > 0 ? px(d.at.x, cw, 4) : 0, d.at.y > 0 ? px(d.at.y, ch, 8) : 0);
        // With characters 6 by 13 pixels, a frame width of 4 and a title bar of 20, a document of
        // 200 by 100 units needs 300 + 8 = 308 by 163 + 20 + 4 = 187 pixels.
        const QSize window(px(d.at.width, cw, 4) + 2 * frameWidth,
                           px(d.at.height, ch, 8) + titleHeight + frameWidth);
        windows.emplace_back(at, window);
    }
    // Room to cascade a few more of them, each a title bar down and right of the last.
    constexpr int CascadeSteps = 4;
    const QSize needed = placement::documentAreaFor(windows, CascadeSteps, titleHeight);
    // What the frame puts around its document area: menu bar, toolbar, status bar.
    int around = 2 * desktop->frameWidth();
    // Size hints are used because the bars may not have been laid out yet, when their actual
    // heights mean little. Every toolbar is counted as a row of its own.
    if (frame->menuWidget()) {
        around += frame->menuWidget()->sizeHint().height();
    }
    for (QToolBar* bar : frame->findChildren<QToolBar*>()) {
        around += std::max(bar->height(), bar->sizeHint().height());
    }
    around += frame->statusBar()->sizeHint().height();
    constexpr int Slack = 8; // the layout's own spacing between those
    // expandedTo() takes the larger value in each direction, so the frame never shrinks at this
    // step. The screen limit comes afterwards and has the last word.
    QSize size =
        frame->size().expandedTo(needed + QSize(2 * desktop->frameWidth() + Slack, around + Slack));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Within the screen, the window manager's frame around it included.
        const QMargins margins = frameMargins();
        size = placement::fitToScreen(
            size, screen->availableGeometry().size() -
                      QSize(margins.left() + margins.right(), margins.top() + margins.bottom()));
    }
    frame->resize(size);
}

// Centres the window over the program's frame if that is visible and not minimized, else on the
// primary screen. The flag is cleared first, so this happens once; with no screen at all the
// position is left as it is.
void WindowHost::placeUnplaced() {
    widgets_.unplaced = false;
    QWidget* top = widgets_.top;
    QRect area;
    const QWidget* frame = frameDesktop() ? frameDesktop()->window() : nullptr;
    if (frame && frame != top && frame->isVisible() && !frame->isMinimized()) {
        area = frame->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    // The centring is done on the outer rectangle and setGeometry() takes the inner one, so the
    // margins are added before and removed after. A client of 400 by 300 with margins 8, 30, 8, 8
    // is centred as 416 by 338.
    const QMargins margins = frameMargins();
    const QRect framed =
        placement::centredOn(top->geometry().marginsAdded(margins), area, screenAreas());
    const QRect client = framed.marginsRemoved(margins);
    top->setGeometry(client);
    normal_ = client;
    normalKnown_ = true;
}

// Measures the margins as the difference between outer and client rectangles. For a window not yet
// visible it borrows the widest margins among the program's other visible windows; when there are
// none, the result is zero, and keepFrameInReach() corrects the place after the first exposure.
QMargins WindowHost::frameMargins() const {
    const auto around = [](const QWidget* w) {
        const QRect frame = w->frameGeometry();
        const QRect client = w->geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom());
    };
    const QWidget* top = widgets_.top;
    if (top && top->isVisible()) {
        return around(top);
    }
    // Not framed yet: another shown window of the program tells what the frame adds.
    QMargins widest;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        // Popups and tooltips are left out because they are not framed as ordinary windows are.
        if (w != top && w->isVisible() && w->isWindow() && !(w->windowType() == Qt::Popup) &&
            !(w->windowType() == Qt::ToolTip)) {
            const QMargins m = around(w);
            widest = QMargins(std::max(widest.left(), m.left()), std::max(widest.top(), m.top()),
                              std::max(widest.right(), m.right()),
                              std::max(widest.bottom(), m.bottom()));
        }
    }
    return widest;
}

void WindowHost::placeWithinReach(const QRect& pixels) {
    // Clearing unplaced stops show() from centring the window over this position, and
    // placedFromOutside_ tells cascadeInDesktop() that the position was chosen.
    widgets_.unplaced = false;
    placedFromOutside_ = true;
    if (!widgets_.top) {
        return;
    }
    if (widgets_.sub) {
        // Inside the frame's document area, where the user can reach its title bar.
        QMdiArea* desktop = frameDesktop();
        const QSize area = desktop && desktop->viewport() ? desktop->viewport()->size() : QSize();
        setNormalGeometry(placement::keepInArea(pixels, area, widgets_.sub->minimumSize()));
        return;
    }
    const QMargins margins = frameMargins();
    const QRect framed = placement::keepInReach(pixels.marginsAdded(margins), screenAreas());
    setNormalGeometry(framed.marginsRemoved(margins));
}

// Runs once the real frame is known and corrects a place that was computed with estimated margins.
// Documents are left out, as they live in the frame's desktop, and so are maximized and minimized
// windows.
void WindowHost::keepFrameInReach() {
    QWidget* top = widgets_.top;
    if (!top || widgets_.sub ||
        (top->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        return;
    }
    const QRect frame = top->frameGeometry();
    const QRect within = placement::keepInReach(frame, screenAreas());
    if (within == frame) {
        return;
    }
    if (within.size() != frame.size()) {
        // resize() takes the client size, so only the difference between the two frames is
        // subtracted: a frame cut from 1020 to 1000 wide turns a client of 1004 into 984.
        top->resize(top->size() - (frame.size() - within.size()));
    }
    top->move(within.topLeft()); // a top-level window moves by its frame
}

void WindowHost::rememberNormalGeometry() {
    QWidget* top = widgets_.top;
    // While the window is maximized or minimized its geometry is not the normal one, and storing
    // it would lose the place to return to.
    if (top && !(top->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        normal_ = top->geometry();
        normalKnown_ = true;
    }
}

// Once the widget is gone, the last stored geometry still answers. A maximized or minimized window
// whose normal place was never recorded gives its present geometry instead.
QRect WindowHost::normalGeometry() const {
    const QWidget* top = widgets_.top;
    if (!top) {
        return normal_;
    }
    if (normalKnown_ && (top->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        return normal_;
    }
    return top->geometry();
}

void WindowHost::setNormalGeometry(const QRect& pixels) {
    QWidget* top = widgets_.top;
    if (!top) {
        return;
    }
    // Stored in every state but applied only in the normal one; for a maximized window it takes
    // effect when setMaximized(false) reads normal_.
    normal_ = pixels;
    normalKnown_ = true;
    if (!(top->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        top->setGeometry(pixels);
    }
}

bool WindowHost::isMaximized() const {
    return widgets_.top && (widgets_.top->windowState() & Qt::WindowMaximized);
}

void WindowHost::setMaximized(bool maximized) {
    QWidget* top = widgets_.top;
    // Asking for the present state changes nothing, so setMaximized(false) does not restore a
    // window that is merely minimized.
    if (!top || maximized == isMaximized()) {
        return;
    }
    if (maximized) {
        // Must come before the state changes, as afterwards the normal geometry can no longer be
        // read from the widget.
        rememberNormalGeometry();
    }
    Qt::WindowStates state = top->windowState();
    state.setFlag(Qt::WindowMaximized, maximized);
    state.setFlag(Qt::WindowMinimized, false);
    top->setWindowState(state);
    // Set explicitly, because normal_ may have been changed while the window was maximized and Qt
    // would return to the place it remembers itself.
    if (!maximized && normalKnown_) {
        top->setGeometry(normal_);
    }
}

bool WindowHost::isMinimized() const {
    return widgets_.top && (widgets_.top->windowState() & Qt::WindowMinimized);
}

void WindowHost::setMinimized(bool minimized) {
    QWidget* top = widgets_.top;
    if (!top) {
        return;
    }
    if (minimized) {
        rememberNormalGeometry();
    }
    Qt::WindowStates state = top->windowState();
    // The maximized flag is left as it was, so a window minimized from the maximized state comes
    // back maximized.
    state.setFlag(Qt::WindowMinimized, minimized);
    top->setWindowState(state);
}

const QFont& WindowHost::font() const {
    // Static because a reference is returned: it must stay valid when the content widget no longer
    // exists.
    static const QFont fallback;
    return widgets_.content ? widgets_.content->font() : fallback;
}

void WindowHost::controlAdded(QWidget* widget) {
    // Without tracking, Qt sends mouse moves only while a button is held, and regions_ would miss
    // the pointer passing over this control.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    regions_.controlAdded();
}

bool WindowHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == exposeWatch_.data()) {
        if (event->type() == QEvent::Expose && exposeWatch_->isExposed()) {
            exposeWatch_->removeEventFilter(this);
            exposeWatch_ = nullptr;
            if (hiddenAt_) {
                if (widgets_.top && widgets_.top->pos() != *hiddenAt_) {
                    widgets_.top->move(*hiddenAt_);
                }
                hiddenAt_.reset();
            }
            keepFrameInReach();
        }
        return false;
    }
    regions_.look(watched, event);
    if (watched == widgets_.content.data() && event->type() == QEvent::Resize) {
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
    if (watched == widgets_.top.data() && filterTopEvent(event)) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The events of the outermost widget; true when the event was taken.
bool WindowHost::filterTopEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Close:
        if (!window_.isClosed()) {
            // The procedure decides: it gets the close-window event and closes the window
            // itself in its closing steps.
            event->ignore();
            Event close(EventKind::CloseWindow);
            close.byCloseBox = true;
            window_.userEvent(close);
            return true;
        }
        break;
    case QEvent::WindowActivate:
        if (!widgets_.sub) {
            window_.userEvent({EventKind::GainFocus});
        }
        break;
    case QEvent::Resize:
        rememberNormalGeometry();
        if (window_.isShown() && widgets_.top->size() != reportedSize_) {
            reportedSize_ = widgets_.top->size();
            window_.userEvent({EventKind::Sized});
        }
        break;
    case QEvent::Move:
        rememberNormalGeometry();
        break;
    case QEvent::StatusTip: {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (widgets_.frame) {
            status_->showTip(tip);
            return true;
        }
        if (!widgets_.sub) {
            // A window of its own has no status bar: the frame's shows its messages.
            // With no tip, zone 1 rests on the window's own message, or on the sign of a
            // reminder that played this minute, which the frame keeps.
            showFrameStatusMessage(tip.isEmpty() && playSign().isEmpty() ? status_->resting()
                                                                         : tip);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace vocalert::runtime
