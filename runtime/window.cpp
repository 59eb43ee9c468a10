#include "runtime/window.h"

#include "core/thread.h"
#include "runtime/close_down_windows.h"
#include "runtime/control_accessibility.h"
#include "runtime/frame_status.h"
#include "runtime/user_input.h"
#include "runtime/window_host.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vocalert::runtime {

namespace {
std::vector<Window*>& registry() {
    static std::vector<Window*> windows;
    return windows;
}

// The windows a thread has open, in opening order.
struct ThreadWindows {
    std::vector<Window*> open;
};

// Whether the control's widget (or one inside it) can take the focus.
bool takesFocus(const Control& control) {
    QWidget* w = control.widget();
    if (!w || !w->isEnabled() || w->isHidden()) {
        return false;
    }
    if (w->focusPolicy() & Qt::TabFocus) {
        return true;
    }
    const auto inner = w->findChildren<QWidget*>();
    return std::any_of(inner.begin(), inner.end(), [](const QWidget* child) {
        return (child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && !child->isHidden();
    });
}
} // namespace

std::vector<Window*> openWindows() {
    return registry();
}

Window* lastWindowOf(core::Thread& thread) {
    const auto& open = thread.local<ThreadWindows>().open;
    return open.empty() ? nullptr : open.back();
}

// Suspends accept() until an event is queued or the window closes. One waiter at a time:
// a window belongs to one procedure.
struct Window::QueueAwaiter {
    Window* window;
    bool await_ready() const noexcept { return !window->queue_.empty() || window->closed_; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { window->waiter_.suspend(handle); }
    void await_resume() const noexcept {}
};

// The waiting procedure is resumed from the event loop, never inside the code that queued
// the event, and once however many events arrive before it runs.
void Window::wakeWaiter() {
    waiter_.wake();
}

Window::Window(const WindowDescription& description, core::Thread& thread)
    : description_(description), thread_(thread),
      host_(std::make_unique<WindowHost>(*this, description_)) {
    watchUserInput();
    buildControls();
    registry().push_back(this);
    thread_.local<ThreadWindows>().open.push_back(this);
    takePartInCloseDowns();
}

Window::~Window() {
    close();
}

void Window::buildControls() {
    QWidget* parent = host_->content();
    for (const ControlDescription& d : description_.controls) {
        controls_.push_back(createControl(d, parent, *this));
        QWidget* widget = controls_.back()->widget();
        if (d.at.x >= 0 && d.at.y >= 0) {
            const QSize natural = widget->sizeHint();
            const int w = d.at.width > 0 ? duToPixelsX(d.at.width) : natural.width();
            const int h = d.at.height > 0 ? duToPixelsY(d.at.height) : natural.height();
            widget->setGeometry(duToPixelsX(d.at.x), duToPixelsY(d.at.y), w, h);
        }
        designed_.push_back(d.at.x >= 0 && d.at.y >= 0 ? widget->geometry() : QRect());
        host_->controlAdded(widget);
    }
    // Tab sheets and regions lie beneath the controls placed over them, whatever their
    // place in the window's order: a sheet frames them, a region only watches the mouse.
    for (const auto& c : controls_) {
        if (c->kind() == ControlKind::TabSheet && c->widget()) {
            c->widget()->lower();
        }
    }
    for (const auto& c : controls_) {
        if (c->kind() == ControlKind::Region && c->widget()) {
            c->widget()->lower();
        }
    }
    orderFocus();
    describeControls(controls_);
}

void Window::orderFocus() {
    focusOrder_.clear();
    for (FieldId field : description_.tabOrder) {
        if (Control* c = control(field);
            c && std::find(focusOrder_.begin(), focusOrder_.end(), c) == focusOrder_.end()) {
            focusOrder_.push_back(c);
        }
    }
    for (const auto& c : controls_) {
        if (std::find(focusOrder_.begin(), focusOrder_.end(), c.get()) == focusOrder_.end()) {
            focusOrder_.push_back(c.get());
        }
    }
    if (description_.tabOrder.empty()) {
        return; // Qt's chain follows the order the widgets were made in already
    }
    QWidget* previous = nullptr;
    for (Control* c : focusOrder_) {
        if (QWidget* w = c->widget()) {
            if (previous) {
                QWidget::setTabOrder(previous, w);
            }
            previous = w;
        }
    }
}

QCoro::Task<std::optional<Event>> Window::accept() {
    if (closing_ && !closeCancelled_) {
        ended_ = true;
        co_return std::nullopt;
    }
    closing_ = false;
    closeCancelled_ = false;
    if (acceptingAll_) {
        continueAcceptAll();
    }
    deliverTyping();
    while (queue_.empty()) {
        if (closed_) {
            co_return std::nullopt;
        }
        QueueAwaiter notEmpty{this}; // named: see runtime/popup_menu.cpp
        co_await notEmpty;
    }
    current_ = queue_.front();
    queue_.pop_front();
    switch (current_.kind) {
    case EventKind::OpenWindow:
        openTaken_ = true;
        break;
    case EventKind::Timer:
        timerPending_ = false;
        break;
    case EventKind::CloseWindow:
    case EventKind::CloseDown:
        closing_ = true;
        acceptingAll_ = false;
        break;
    default:
        break;
    }
    co_return current_;
}

void Window::cancelClose() {
    closeCancelled_ = true;
}

void Window::post(const Event& event) {
    if (closed_) {
        return;
    }
    queue_.push_back(event);
    wakeWaiter();
}

void Window::post(EventKind kind, FieldId field) {
    post(Event{kind, field});
}

void Window::userEvent(const Event& event) {
    if (ended_ || closed_ || heldAsTyping(event)) {
        return;
    }
    if (event.kind == EventKind::Timer) {
        // A procedure busy elsewhere (in a box, in a called procedure) gets one timer
        // event when it comes back, not a pile of them: the one waiting stands for the
        // latest tick (a minute timer's, for its minute).
        if (timerPending_) {
            for (Event& waiting : queue_) {
                if (waiting.kind == EventKind::Timer) {
                    waiting.minute = event.minute;
                }
            }
            return;
        }
        timerPending_ = true;
    }
    if (event.kind == EventKind::Sized || event.kind == EventKind::GainFocus) {
        const bool waiting = std::any_of(queue_.begin(), queue_.end(),
                                         [&](const Event& e) { return e.kind == event.kind; });
        if (waiting) {
            return;
        }
    }
    post(event);
}

void Window::display() {
    if (closed_) {
        return;
    }
    for (const auto& c : controls_) {
        c->display();
    }
    if (!shown_) {
        host_->show();
        shown_ = true;
        post(EventKind::OpenWindow);
        takeTypingFromHolder();
    }
}

void Window::display(FieldId field) {
    if (Control* c = control(field)) {
        c->display();
    }
}

void Window::close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    ended_ = true;
    std::erase(registry(), this);
    std::erase(thread_.local<ThreadWindows>().open, this);
    controls_.clear();
    host_->destroy();
    wakeWaiter(); // a procedure still waiting in accept() ends its loop
}

QString Window::title() const {
    return host_->top() ? host_->top()->windowTitle() : QString();
}

void Window::setTitle(const QString& title) {
    description_.title = title;
    if (host_->top()) {
        host_->top()->setWindowTitle(title);
    }
}

void Window::setStatusText(int zone, const QString& text) {
    host_->setStatusText(zone, text);
}

void Window::setMenuChecked(FieldId field, bool checked) {
    host_->setMenuChecked(field, checked);
}

void Window::setMenuEnabled(FieldId field, bool enabled, const QString& statusMessage) {
    host_->setMenuEnabled(field, enabled, statusMessage);
}

void Window::setHidden(bool hidden) {
    if (!closed_) {
        host_->setHidden(hidden);
    }
}

bool Window::isHidden() const {
    return host_->isHidden();
}

QString Window::statusText(int zone) const {
    return host_->statusText(zone);
}

namespace {
// Rounds to the nearest pixel or unit, negative values (a window on a monitor to the
// left) included.
int scaled(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}
} // namespace

int Window::duToPixelsX(int du) const {
    return scaled(du, std::max(1, QFontMetrics(host_->font()).averageCharWidth()), 4);
}

int Window::duToPixelsY(int du) const {
    return scaled(du, std::max(1, QFontMetrics(host_->font()).height()), 8);
}

int Window::pixelsToDuX(int px) const {
    return scaled(px, 4, std::max(1, QFontMetrics(host_->font()).averageCharWidth()));
}

int Window::pixelsToDuY(int px) const {
    return scaled(px, 8, std::max(1, QFontMetrics(host_->font()).height()));
}

int Window::x() const {
    return pixelsToDuX(host_->normalGeometry().x());
}
int Window::y() const {
    return pixelsToDuY(host_->normalGeometry().y());
}
int Window::width() const {
    return pixelsToDuX(host_->normalGeometry().width());
}
int Window::height() const {
    return pixelsToDuY(host_->normalGeometry().height());
}

void Window::setGeometry(int x, int y, int width, int height) {
    // Values come from a file anyone can edit: no window of any size at any place. The host
    // keeps it within reach of the user.
    const int w = std::max(1, duToPixelsX(std::clamp(width, 1, 100000)));
    const int h = std::max(1, duToPixelsY(std::clamp(height, 1, 100000)));
    const int px = duToPixelsX(std::clamp(x, -100000, 100000));
    const int py = duToPixelsY(std::clamp(y, -100000, 100000));
    host_->placeWithinReach(QRect(px, py, w, h));
}

void Window::holdDocuments(const std::vector<WindowDescription>& documents) {
    host_->holdDocuments(documents);
}

void Window::setPosition(int x, int y) {
    const QRect now = host_->normalGeometry();
    host_->setNormalGeometry(QRect(QPoint(duToPixelsX(x), duToPixelsY(y)), now.size()));
}

void Window::placeFrom(const Window& from) {
    if (description_.at.x < 0 || description_.at.y < 0) {
        return;
    }
    const QPoint origin = from.host_->content()->mapToGlobal(QPoint(0, 0));
    const QRect now = host_->normalGeometry();
    host_->placeWithinReach(
        QRect(origin + QPoint(duToPixelsX(description_.at.x), duToPixelsY(description_.at.y)),
              now.size()));
}

bool Window::isMaximized() const {
    return host_->isMaximized();
}
void Window::setMaximized(bool maximized) {
    host_->setMaximized(maximized);
}
bool Window::isMinimized() const {
    return host_->isMinimized();
}
void Window::setMinimized(bool minimized) {
    host_->setMinimized(minimized);
}

Control* Window::control(FieldId field) const {
    for (const auto& c : controls_) {
        if (c->field() == field) {
            return c.get();
        }
    }
    return nullptr;
}

Control* Window::control(const QString& label) const {
    for (const auto& c : controls_) {
        if (c->label().compare(label, Qt::CaseInsensitive) == 0) {
            return c.get();
        }
    }
    return nullptr;
}

void Window::select(FieldId field) {
    if (acceptingAll_ && passIndex_ > 0 && passIndex_ <= passFields_.size()) {
        // Moving the focus back to a control already accepted (or the one being accepted)
        // ends the pass; a move forward lets it go on.
        const auto order = [&](int f) {
            for (std::size_t i = 0; i < controls_.size(); ++i) {
                if (controls_[i]->field() == f) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        };
        if (order(field) <= order(passFields_[passIndex_ - 1])) {
            acceptingAll_ = false;
        }
    }
    // A prompt or a text takes no focus: it passes it on to the next control that does,
    // in the order Tab visits them.
    for (std::size_t i = 0; i < focusOrder_.size(); ++i) {
        if (focusOrder_[i]->field() != field) {
            continue;
        }
        for (std::size_t j = i; j < focusOrder_.size(); ++j) {
            if (takesFocus(*focusOrder_[j])) {
                Control& target = *focusOrder_[j];
                // The procedure learns that the control was selected also when no focus
                // event will tell: the control has the focus already (a window gives its
                // first control the focus as it opens), or the window is not active yet
                // (it gets the focus back as it becomes active, which is no selection).
                const bool told =
                    focusedField() != target.field() && target.widget()->isActiveWindow();
                target.widget()->setFocus(Qt::OtherFocusReason);
                if (!told) {
                    userEvent({EventKind::Selected, target.field()});
                }
                return;
            }
        }
        return;
    }
}

void Window::focusNextControl(const Control& from) {
    for (std::size_t i = 0; i < focusOrder_.size(); ++i) {
        if (focusOrder_[i] != &from) {
            continue;
        }
        for (std::size_t step = 1; step < focusOrder_.size(); ++step) {
            Control& next = *focusOrder_[(i + step) % focusOrder_.size()];
            if (takesFocus(next)) {
                next.widget()->setFocus(Qt::TabFocusReason);
                return;
            }
        }
        return;
    }
}

bool Window::pressCancelButton() {
    if (!description_.escapeKeepsOpen.isEmpty()) {
        showFrameStatusMessage(description_.escapeKeepsOpen);
        return true;
    }
    const auto find = [this](QLatin1StringView caption) -> ButtonControl* {
        for (const auto& c : controls_) {
            if (c->kind() != ControlKind::Button || !c->isEnabled() || !c->isVisible()) {
                continue;
            }
            QString text = c->text();
            text.remove(QLatin1Char('&'));
            if (text.trimmed().compare(caption, Qt::CaseInsensitive) == 0) {
                return static_cast<ButtonControl*>(c.get());
            }
        }
        return nullptr;
    };
    ButtonControl* button = find(QLatin1StringView("Cancel"));
    if (!button) {
        button = find(QLatin1StringView("Close"));
    }
    if (!button) {
        return false;
    }
    button->click();
    return true;
}

void Window::takeFocusedInput() {
    if (auto* entry = dynamic_cast<EntryControl*>(control(focusedField()))) {
        entry->takeTypedInput();
    }
}

void Window::showRejected(FieldId field) {
    if (Control* c = control(field)) {
        c->showRejected();
    }
}

bool Window::pressDefaultButton() {
    for (const auto& c : controls_) {
        if (c->description().defaultButton && c->kind() == ControlKind::Button && c->isEnabled()) {
            static_cast<ButtonControl*>(c.get())->click();
            return true;
        }
    }
    return false;
}

void Window::setEnterActsAsTab(bool on) {
    enterActsAsTab_ = on;
}

FieldId Window::focusedField() const {
    // The window's own focus control, also while another window is the active one.
    const QWidget* top = widget();
    const QWidget* focus = top ? top->focusWidget() : nullptr;
    if (!focus) {
        focus = QApplication::focusWidget();
    }
    for (const auto& c : controls_) {
        if (c->widget() && focus && (c->widget() == focus || c->widget()->isAncestorOf(focus))) {
            return c->field();
        }
    }
    return 0;
}

std::vector<int> Window::dataFields() const {
    std::vector<int> fields;
    for (const auto& c : controls_) {
        if (c->isDataControl()) {
            fields.push_back(c->field());
        }
    }
    return fields;
}

void Window::acceptAll() {
    passFields_ = dataFields();
    passIndex_ = 0;
    acceptingAll_ = true;
    // What is typed in the focused control is taken first, as when the user leaves it for
    // the button that starts the pass. Started by a key (Enter, a button's mnemonic) the
    // focus stays where it is, and a handler earlier in the pass that redisplays the window
    // would show the old value over the typed one, which was then lost.
    if (Control* focused = control(focusedField()); focused && focused->isDataControl()) {
        if (!focused->update()) {
            acceptingAll_ = false;
            Event rejected{EventKind::Rejected, focused->field()};
            rejected.fromAcceptAll = true;
            post(rejected);
            return;
        }
    }
    continueAcceptAll();
}

void Window::continueAcceptAll() {
    if (!acceptingAll_) {
        return;
    }
    // One control at a time: the next only once the handler of the previous one is done.
    const bool previousWaiting =
        std::any_of(queue_.begin(), queue_.end(), [](const Event& e) { return e.fromAcceptAll; });
    if (previousWaiting) {
        return;
    }
    while (passIndex_ < passFields_.size()) {
        const FieldId field = passFields_[passIndex_++];
        Control* c = control(field);
        if (!c || !c->isDataControl()) {
            continue; // disabled by an earlier handler of the pass
        }
        if (!c->update()) {
            // What is typed there cannot be taken: the pass stops at it for the user to
            // mend, as typed input that does not fit always does.
            acceptingAll_ = false;
            Event rejected{EventKind::Rejected, field};
            rejected.fromAcceptAll = true;
            post(rejected);
            if (c->widget()) {
                c->widget()->setFocus(Qt::OtherFocusReason);
            }
            return;
        }
        Event accepted{EventKind::Accepted, field};
        accepted.fromAcceptAll = true;
        post(accepted);
        return;
    }
    acceptingAll_ = false;
    post(EventKind::Completed);
}

QWidget* Window::widget() const {
    return host_->top();
}

void Window::layOutControls() {
    const QWidget* area = host_->content();
    if (!description_.resizable || !area || description_.kind == WindowKind::Frame ||
        description_.at.width <= 0 || description_.at.height <= 0) {
        return;
    }
    const int dx = std::max(0, area->width() - duToPixelsX(description_.at.width));
    const int dy = std::max(0, area->height() - duToPixelsY(description_.at.height));
    const auto grows = [](const Control& c) {
        return c.kind() == ControlKind::List || c.kind() == ControlKind::TabSheet;
    };
    // The first list leads: what lies below it follows its bottom edge.
    QRect lead;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i]->kind() == ControlKind::List && !designed_[i].isNull()) {
            lead = designed_[i];
            break;
        }
    }
    if (lead.isNull()) {
        return;
    }
    const auto below = [&](std::size_t i) {
        return !designed_[i].isNull() && !grows(*controls_[i]) &&
               designed_[i].top() >= lead.bottom();
    };
    // The controls below keep their place in the list's width as a group: a row of buttons
    // under its right end stays at the right end, one in its middle in the middle.
    QRect group;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (below(i)) {
            group = group.united(designed_[i]);
        }
    }
    const int slack = lead.width() - group.width();
    const double along =
        slack > 0 ? std::clamp(double(group.left() - lead.left()) / slack, 0.0, 1.0) : 0.0;
    const int shift = static_cast<int>(std::lround(dx * along));
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        QWidget* w = controls_[i]->widget();
        if (!w || designed_[i].isNull()) {
            continue;
        }
        if (grows(*controls_[i])) {
            w->setGeometry(designed_[i].adjusted(0, 0, dx, dy));
        } else if (below(i)) {
            w->setGeometry(designed_[i].translated(shift, dy));
        }
    }
}

} // namespace vocalert::runtime
