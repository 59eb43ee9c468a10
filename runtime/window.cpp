#include "runtime/window.h"

#include "runtime/thread.h"
#include "runtime/window_host.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vocalert::runtime {

QWidget* createControlWidget(const ControlDescription& d, QWidget* parent, Window& window);

namespace {
std::vector<Window*>& registry() {
    static std::vector<Window*> windows;
    return windows;
}

bool isDataControl(ControlKind kind) {
    switch (kind) {
    case ControlKind::Entry:
    case ControlKind::Spin:
    case ControlKind::CheckBox:
    case ControlKind::OptionGroup:
        return true;
    default:
        return false;
    }
}
} // namespace

std::vector<Window*> openWindows() {
    return registry();
}

// Suspends accept() until an event is queued or the window closes. One waiter at a time:
// a window belongs to one procedure.
struct Window::QueueAwaiter {
    Window* window;
    bool await_ready() const noexcept { return !window->queue_.empty() || window->closed_; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { window->waiter_ = handle; }
    void await_resume() const noexcept {}
};

// The waiting procedure is resumed from the event loop, never inside the code that queued
// the event, and once however many events arrive before it runs.
void Window::wakeWaiter() {
    if (!waiter_ || wakeScheduled_) {
        return;
    }
    wakeScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            wakeScheduled_ = false;
            if (auto handle = std::exchange(waiter_, {})) {
                handle.resume();
            }
        },
        Qt::QueuedConnection);
}

Window::Window(const WindowDescription& description, Thread& thread)
    : description_(description), thread_(thread),
      host_(std::make_unique<WindowHost>(*this, description_)) {
    buildControls();
    registry().push_back(this);
    thread_.windowOpened(this);
}

Window::~Window() {
    close();
}

void Window::buildControls() {
    QWidget* parent = host_->content();
    for (const ControlDescription& d : description_.controls) {
        QWidget* widget = createControlWidget(d, parent, *this);
        controls_.push_back(std::make_unique<Control>(d, widget));
        if (d.at.x >= 0 && d.at.y >= 0) {
            const QSize natural = widget->sizeHint();
            const int w = d.at.width > 0 ? duToPixelsX(d.at.width) : natural.width();
            const int h = d.at.height > 0 ? duToPixelsY(d.at.height) : natural.height();
            widget->setGeometry(duToPixelsX(d.at.x), duToPixelsY(d.at.y), w, h);
        }
        host_->controlAdded(widget);
    }
    // Regions only watch the mouse: keep them beneath what they cover.
    for (const auto& c : controls_) {
        if (c->kind() == ControlKind::Region && c->widget()) {
            c->widget()->lower();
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
    while (queue_.empty()) {
        if (closed_) {
            co_return std::nullopt;
        }
        co_await QueueAwaiter{this};
    }
    current_ = queue_.front();
    queue_.pop_front();
    switch (current_.kind) {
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

void Window::post(EventKind kind, int field) {
    post(Event{kind, field});
}

void Window::userEvent(const Event& event) {
    if (ended_ || closed_) {
        return;
    }
    if (event.kind == EventKind::Timer) {
        // A procedure busy elsewhere (in a box, in a called procedure) gets one timer
        // event when it comes back, not a pile of them.
        if (timerPending_) {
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
    }
}

void Window::display(int field) {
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
    thread_.windowClosed(this);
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

void Window::setPosition(int x, int y) {
    const QRect now = host_->normalGeometry();
    host_->setNormalGeometry(QRect(QPoint(duToPixelsX(x), duToPixelsY(y)), now.size()));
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

Control* Window::control(int field) const {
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

void Window::select(int field) {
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
    if (Control* c = control(field); c && c->widget()) {
        c->widget()->setFocus(Qt::OtherFocusReason);
    }
}

int Window::focusedField() const {
    for (const auto& c : controls_) {
        if (c->widget() && c->widget()->hasFocus()) {
            return c->field();
        }
    }
    return 0;
}

std::vector<int> Window::dataFields() const {
    std::vector<int> fields;
    for (const auto& c : controls_) {
        if (isDataControl(c->kind()) && c->isEnabled()) {
            fields.push_back(c->field());
        }
    }
    return fields;
}

void Window::acceptAll() {
    passFields_ = dataFields();
    passIndex_ = 0;
    acceptingAll_ = true;
    continueAcceptAll();
}

void Window::continueAcceptAll() {
    if (!acceptingAll_) {
        return;
    }
    // Only go on once the previous pass event has been handled.
    const bool previousWaiting =
        std::any_of(queue_.begin(), queue_.end(), [](const Event& e) { return e.fromAcceptAll; });
    if (previousWaiting) {
        return;
    }
    if (passIndex_ < passFields_.size()) {
        const int field = passFields_[passIndex_++];
        if (Control* c = control(field)) {
            c->update();
        }
        Event e{EventKind::Accepted, field};
        e.fromAcceptAll = true;
        post(e);
    } else {
        acceptingAll_ = false;
        post(EventKind::Completed);
    }
}

QWidget* Window::widget() const {
    return host_->top();
}

} // namespace vocalert::runtime
