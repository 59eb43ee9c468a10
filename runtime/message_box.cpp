#include "runtime/message_box.h"

#include "core/thread.h"
#include "runtime/active_owner.h"
#include "runtime/close_down_windows.h"
#include "runtime/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoro/QCoroSignal>
#include <QCursor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vocalert::runtime {

namespace {

MessageBoxResponder& responder() {
    static MessageBoxResponder r;
    return r;
}

int waiting = 0;
std::vector<QPointer<QMessageBox>> realBoxes;

struct WaitingBox {
    WaitingBox() { ++waiting; }
    ~WaitingBox() { --waiting; }
    WaitingBox(const WaitingBox&) = delete;
    WaitingBox& operator=(const WaitingBox&) = delete;
};

constexpr struct {
    Button code;
    QMessageBox::StandardButton standard;
} kButtons[] = {
    {Button::Ok, QMessageBox::Ok},         {Button::Yes, QMessageBox::Yes},
    {Button::No, QMessageBox::No},         {Button::Retry, QMessageBox::Retry},
    {Button::Cancel, QMessageBox::Cancel},
};

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::Exclamation:
        return QMessageBox::Warning;
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Whether the user may close the box without choosing a button (Escape, the close box):
// a box with Cancel answers Cancel then, a box with one button answers it; a box that
// asks a question without Cancel (Yes/No) must be answered with one of its buttons.
bool closableWithoutAnswer(Buttons buttons) {
    return buttons.has(Button::Cancel) || buttons.count() == 1;
}

// Swallows Escape and the close box for a box that must be answered with a button.
class AnswerRequired : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                event->accept(); // Escape does nothing here; it must not reach the box
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// A box waits for the user, not the program: while it is open the pointer is the normal
// one, also when a long step that shows the wait cursor is what asks.
class NormalCursorWhileWaiting {
public:
    NormalCursorWhileWaiting() : pushed_(QApplication::overrideCursor() != nullptr) {
        if (pushed_) {
            QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        }
    }
    ~NormalCursorWhileWaiting() {
        if (pushed_) {
            QApplication::restoreOverrideCursor();
        }
    }
    NormalCursorWhileWaiting(const NormalCursorWhileWaiting&) = delete;
    NormalCursorWhileWaiting& operator=(const NormalCursorWhileWaiting&) = delete;

private:
    bool pushed_;
};

// The answer of a box closed without a button.
Button escapeAnswer(Buttons buttons) {
    if (buttons.has(Button::Cancel)) {
        return Button::Cancel;
    }
    if (buttons.has(Button::No)) {
        return Button::No;
    }
    return Button::Ok;
}

// A box is as wide as its text unless told otherwise, and the window manager cuts a longer
// caption ("Error #275" read "E..."): room is made for the whole caption, with the title
// bar's icon and buttons beside it.
void keepCaptionWhole(QMessageBox& box, const QString& caption) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || caption.isEmpty()) {
        return;
    }
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true); // window managers draw titles bold as often as not
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(caption);
    const int titleBarButtons = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int width = captionWidth + titleBarButtons;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

void setMessageBoxResponder(MessageBoxResponder r) {
    responder() = std::move(r);
}

bool hasMessageBoxResponder() {
    return static_cast<bool>(responder());
}

int openMessageBoxes() {
    return waiting;
}

QCoro::Task<Button> messageBox(MessageBoxRequest request, Window* parent) {
    WaitingBox counted;
    NormalCursorWhileWaiting normalCursor;
    // The answer resumes the asking thread from the event loop: it runs again from there,
    // with its own current error.
    core::Thread* const asking = core::runningThread();
    if (request.buttons.empty()) {
        request.buttons = Button::Ok;
    }
    if (core::closeDownWaitingFor(asking)) {
        co_return escapeAnswer(request.buttons);
    }
    if (responder()) {
        // Copy the responder: a test may replace it while this box waits.
        MessageBoxResponder answer = responder();
        const Button pressed = co_await answer(std::move(request));
        core::markRunning(asking);
        co_return pressed;
    }

    QWidget* owner = parent != nullptr ? parent->widget() : activeOwner();
    QPointer<QMessageBox> box = new QMessageBox(owner);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setWindowTitle(request.caption);
    box->setText(request.text);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(qtIcon(request.icon));
    // A screen reader reads the box by its caption and its text, and the focus on its
    // default button shows before any key is pressed.
    box->setAccessibleName(request.caption);
    box->setAccessibleDescription(request.text);
    box->setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    for (const auto& b : kButtons) {
        if (request.buttons.has(b.code)) {
            QPushButton* button = box->addButton(b.standard);
            if (const auto text = request.buttonTexts.find(b.code);
                text != request.buttonTexts.end()) {
                button->setText(text->second);
            }
            if (b.code == request.defaultButton) {
                box->setDefaultButton(button);
            }
        }
    }
    if (closableWithoutAnswer(request.buttons)) {
        box->setEscapeButton(box->button(escapeAnswer(request.buttons) == Button::Cancel
                                             ? QMessageBox::Cancel
                                             : QMessageBox::Ok));
    } else {
        // Escape would answer No: "rebuild the key?" answered No by Escape ends the program.
        box->setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto* filter = new AnswerRequired(box);
        box->installEventFilter(filter);
        for (QAbstractButton* button : box->buttons()) {
            button->installEventFilter(filter); // Escape reaches the focused button first
        }
    }
    keepCaptionWhole(*box, request.caption);
    takePartInCloseDowns(); // a close-down dismisses the box
    realBoxes.push_back(box);
    box->open();
    box->setAttribute(Qt::WA_KeyboardFocusChange); // after showing, which clears it
    co_await qCoro(box.data(), &QDialog::finished);
    core::markRunning(asking);

    Button answer = escapeAnswer(request.buttons);
    if (box) {
        const auto pressed = box->standardButton(box->clickedButton());
        for (const auto& b : kButtons) {
            if (b.standard == pressed) {
                answer = b.code;
            }
        }
        std::erase(realBoxes, box);
        box->deleteLater();
    }
    co_return answer;
}

void dismissMessageBoxes() {
    const auto boxes = realBoxes;
    for (const auto& box : boxes) {
        if (box) {
            box->reject();
        }
    }
}

void beep() {
    QApplication::beep();
}

void halt(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    const bool screen = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                        QGuiApplication::platformName() != QLatin1String("minimal");
    if (!responder() && screen && qApp != nullptr) {
        QMessageBox::critical(nullptr, QStringLiteral("Vocalert"), message);
    }
    std::_Exit(1);
}

} // namespace vocalert::runtime
