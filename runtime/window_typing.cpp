// Typing meant for the next window: characters typed into a window after it was asked for
// another one, before that one showed and took the keyboard, go to the new window and not
// to the one they happened to reach (a list would type them ahead and lose them).
#include "core/thread.h"
#include "runtime/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>

namespace vocalert::runtime {

namespace {

// The one window holding typing for the next, if any (one user, one keyboard).
QPointer<Window>& typingHolder() {
    static QPointer<Window> holder;
    return holder;
}

bool isTyping(const Event& event) {
    return event.kind == EventKind::AlertKey && event.key == KeyCode::Character;
}

// The key of a typed character, as the keyboard would give it with the character: letters
// and the other printable ASCII characters have their own key, anything else none.
Qt::Key keyOf(QChar c) {
    const char16_t upper = c.toUpper().unicode();
    return upper >= 0x20 && upper < 0x7F ? static_cast<Qt::Key>(upper) : Qt::Key_unknown;
}

// Keeps the characters typed into a window before its procedure has opened it as it wants
// it: a window the window manager has made active before its first control has the focus
// hands them to the window itself, which drops them.
class EarlyTyping : public QObject {
public:
    EarlyTyping(QWidget* top, std::function<bool(const QString&)> keep)
        : QObject(top), keep_(std::move(keep)) {
        top->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || text.size() != 1 ||
            !text.front().isPrint()) {
            return false;
        }
        return keep_(text);
    }

private:
    std::function<bool(const QString&)> keep_;
};

} // namespace

void Window::holdTypingForNextWindow() {
    holdingTyping_ = true;
    typingTarget_ = nullptr;
    typingHolder() = this;
    // Everything still waiting was typed after the key being answered now.
    for (const Event& waiting : queue_) {
        if (isTyping(waiting)) {
            heldTyping_ += waiting.text;
        }
    }
    std::erase_if(queue_, isTyping);
}

void Window::releaseTyping() {
    if (typingHolder() == this) {
        typingHolder() = nullptr;
    }
    holdingTyping_ = false;
    typingTarget_ = nullptr;
    // No window took them: they were this window's after all.
    for (const QChar c : std::exchange(heldTyping_, {})) {
        Event typed{EventKind::AlertKey};
        typed.key = KeyCode::Character;
        typed.text = QString(c);
        post(typed);
    }
}

bool Window::heldAsTyping(const Event& event) {
    if (!holdingTyping_ || !isTyping(event)) {
        return false;
    }
    if (typingTarget_ && !typingTarget_->isClosed()) {
        typingTarget_->typeIn(event.text);
    } else {
        heldTyping_ += event.text;
    }
    return true;
}

void Window::takeTypingFromHolder() {
    Window* const holder = typingHolder();
    if (holder == nullptr || holder == this || !holder->holdingTyping_ || holder->typingTarget_ ||
        &holder->thread() != &thread_) {
        return;
    }
    holder->typingTarget_ = this;
    new EarlyTyping(widget(), [self = QPointer<Window>(this)](const QString& text) {
        if (!self || self->openTaken_) {
            return false;
        }
        self->typingIn_ += text;
        return true;
    });
    typeIn(std::exchange(holder->heldTyping_, {}));
}

void Window::typeIn(const QString& text) {
    typingIn_ += text;
    deliverTyping();
}

void Window::deliverTyping() {
    // Only once the procedure has opened the window as it wants it (its first field
    // focused) does the typing go in, as the user would have typed it there.
    if (typingIn_.isEmpty() || !openTaken_ || closed_) {
        return;
    }
    QWidget* const top = widget();
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || !top->isAncestorOf(target)) {
        target = top->focusWidget() != nullptr ? top->focusWidget() : top;
    }
    // Posted, not sent: each reaches the control after whatever the procedure asked of the
    // window before it waits for its next event.
    for (const QChar c : std::exchange(typingIn_, {})) {
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyPress, keyOf(c), Qt::NoModifier, c));
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyRelease, keyOf(c), Qt::NoModifier, c));
    }
}

} // namespace vocalert::runtime
