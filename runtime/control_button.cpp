#include "runtime/control.h"

#include "runtime/images.h"
#include "runtime/window.h"

#include <QPushButton>

namespace vocalert::runtime {

namespace {
QPushButton* pushButton(const Control& control) {
    return static_cast<QPushButton*>(control.widget());
}
} // namespace

void ButtonControl::build(QWidget* parent) {
    auto* button = new QPushButton(description_.text, parent);
    if (!description_.icon.isEmpty()) {
        button->setIcon(iconFor(description_.icon));
    }
    // The window presses its default button itself (Enter outside a button): Qt's own
    // default-button handling lives in dialogs only.
    button->setDefault(description_.defaultButton);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, context(), [this] {
        // Pressed by its key (Alt+S) the button leaves the focus where it was: what is
        // typed there is taken first, as leaving the control would take it.
        window_.takeFocusedInput();
        raise(EventKind::Accepted);
    });
    setWidget(button);
}

void ButtonControl::click() {
    if (QPushButton* button = pushButton(*this)) {
        button->click(); // does nothing while the button is disabled, as for the user
    }
}

QString ButtonControl::text() const {
    return pushButton(*this) ? pushButton(*this)->text() : description_.text;
}

void ButtonControl::setText(const QString& text) {
    description_.text = text;
    if (QPushButton* button = pushButton(*this)) {
        button->setText(text);
    }
}

bool ButtonControl::enterPressed() {
    // Enter on a button presses that button.
    click();
    return true;
}

} // namespace vocalert::runtime
