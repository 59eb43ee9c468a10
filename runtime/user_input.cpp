/*
 * Notes the user's latest key press or mouse button as a key code through setLastKeyCode(). One
 * event filter on the application sees the events and codeOfKey() sorts the keys; the filter stops
 * no event, so the widgets still get them all.
 */
#include "runtime/user_input.h"

#include "runtime/event.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <optional>

namespace vocalert::runtime {

namespace {

std::optional<KeyCode> codeOfKey(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
        return std::nullopt; // a modifier alone is no key of its own
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return key.modifiers() & Qt::ControlModifier ? KeyCode::CtrlEnter : KeyCode::Enter;
    case Qt::Key_Insert:
        return KeyCode::Insert;
    case Qt::Key_Delete:
        return KeyCode::Delete;
    default:
        break;
    }
    const QString text = key.text();
    // A single printable character without Ctrl or Alt is Character: "a" is, while Ctrl+A, F1 and
    // a text of two QChars are OtherKey.
    if (text.size() == 1 && text.front().isPrint() &&
        !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        return KeyCode::Character;
    }
    return KeyCode::OtherKey;
}

// Sees each input event before its widget does, whichever window it is for. An event that
// travels up to a parent passes here again and notes the same code again.
class UserInputWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application also gets events for objects that are no widgets, such as
        // the QWindow a key press reaches before its widget.
        if (!watched->isWidgetType()) {
            return false;
        }
        switch (event->type()) {
        case QEvent::KeyPress:
            if (const auto code = codeOfKey(*static_cast<QKeyEvent*>(event))) {
                setLastKeyCode(*code);
            }
            break;
        case QEvent::MouseButtonPress: {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::LeftButton) {
                setLastKeyCode(KeyCode::LeftMouse);
            } else if (button == Qt::RightButton) {
                setLastKeyCode(KeyCode::RightMouse);
            }
            break;
        }
        // Qt sends this in place of the second press, the first being noted already as LeftMouse;
        // a right double click just counts as another right press.
        case QEvent::MouseButtonDblClick: {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::LeftButton) {
                setLastKeyCode(KeyCode::DoubleClick);
            } else if (button == Qt::RightButton) {
                setLastKeyCode(KeyCode::RightMouse);
            }
            break;
        }
        default:
            break;
        }
        return false;
    }
};

} // namespace

void watchUserInput() {
    static UserInputWatch* watch = nullptr;
    // Without an application there is nothing to filter; watch stays null, so a later call can
    // still start it.
    if (watch || !qApp) {
        return;
    }
    watch = new UserInputWatch;
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
}

} // namespace vocalert::runtime
