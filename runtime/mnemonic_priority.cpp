#include "runtime/mnemonic_priority.h"

#include "runtime/error_beep.h"
#include "runtime/frame_status.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiSubWindow>

namespace vocalert::runtime {

namespace {

// The window whose buttons the focused widget belongs with: its document window inside the
// frame, else its own top-level window. Null for the frame itself, whose menu keeps its keys.
QWidget* workingWindow(QWidget* focus) {
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w)) {
            return w;
        }
    }
    QWidget* top = focus->window();
    return qobject_cast<QMainWindow*>(top) ? nullptr : top;
}

// The button the user sees with this key: an enabled one first, else a disabled one.
QAbstractButton* buttonFor(QWidget* window, const QKeySequence& keys) {
    QAbstractButton* disabled = nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && QKeySequence::mnemonic(button->text()) == keys) {
            if (button->isEnabled()) {
                return button;
            }
            disabled = disabled ? disabled : button;
        }
    }
    return disabled;
}

class MnemonicPriority : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::AltModifier || key->isAutoRepeat() || key->key() < Qt::Key_0 ||
            key->key() > Qt::Key_Z) {
            return false;
        }
        QWidget* focus = QApplication::focusWidget();
        auto* target = qobject_cast<QWidget*>(watched);
        // The key is taken once, where it arrives first: at the focus widget or inside it
        // (a spin box's own line edit). Taken, it goes no further.
        if (!focus || !target || (target != focus && !focus->isAncestorOf(target))) {
            return false;
        }
        QWidget* window = workingWindow(focus);
        const QKeySequence keys(QKeyCombination(Qt::AltModifier, Qt::Key(key->key())));
        QAbstractButton* button = window ? buttonFor(window, keys) : nullptr;
        if (!button) {
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            // Taken as a key press of the focused widget, so the shortcut map (the
            // frame's menu titles among it) does not see it.
            event->accept();
            return true;
        }
        if (!button->isEnabled()) {
            // A key the user sees on a button is never typed into the field they are in
            // (an entry would take Alt+R as "r"); the button cannot act yet, and says so.
            errorBeep();
            QString caption = button->text();
            caption.remove(QLatin1Char('&'));
            showFrameStatusMessage(QStringLiteral("%1 is not available now").arg(caption));
            return true;
        }
        // The button acts as its own mnemonic makes it act: it is pressed and the focus
        // stays where it was (what is typed there is taken by the button's press).
        button->animateClick();
        return true;
    }
};

} // namespace

void giveWindowMnemonicsPriority() {
    static MnemonicPriority* installed = nullptr;
    if (installed || !qApp) {
        return;
    }
    installed = new MnemonicPriority(qApp);
    qApp->installEventFilter(installed);
}

} // namespace vocalert::runtime
