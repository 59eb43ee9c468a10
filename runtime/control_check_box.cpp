/*
 * Builds a Qt check box and carries its state both ways between the widget and a bound field. A
 * user's click writes the true or false value through setText_, and display() reads the field back
 * into the tick. setChecked() touches the widget alone, so displaying a field never writes to it.
 */
#include "runtime/control.h"
#include "runtime/trailing_blanks.h"

#include <QCheckBox>

namespace vocalert::runtime {

namespace {
QCheckBox* checkBoxOf(const Control& control) {
    return static_cast<QCheckBox*>(control.widget());
}

} // namespace

void CheckBoxControl::build(QWidget* parent) {
    auto* box = new QCheckBox(description_.text, parent);
    // `clicked` comes from the user only (mouse, Space, accelerator), never from setChecked.
    QObject::connect(box, &QCheckBox::clicked, context(), [this](bool checked) {
        if (setText_) {
            setText_(checked ? description_.trueValue : description_.falseValue);
        }
        // Raised after the field is written, so that a handler finds the new value there.
        raise(EventKind::Accepted);
    });
    setWidget(box);
}

bool CheckBoxControl::isChecked() const {
    return checkBoxOf(*this) && checkBoxOf(*this)->isChecked();
}

void CheckBoxControl::setChecked(bool checked) {
    if (QCheckBox* box = checkBoxOf(*this)) {
        box->setChecked(checked);
    }
}

void CheckBoxControl::click() {
    if (QCheckBox* box = checkBoxOf(*this)) {
        box->click();
    }
}

QString CheckBoxControl::text() const {
    return checkBoxOf(*this) ? checkBoxOf(*this)->text() : description_.text;
}

void CheckBoxControl::setText(const QString& text) {
    description_.text = text;
    if (QCheckBox* box = checkBoxOf(*this)) {
        box->setText(text);
    }
}

void CheckBoxControl::display() {
    if (getText_) {
        // Anything but the ticked value (a blank field of a cleared record too) is cleared.
        setChecked(withoutTrailingBlanks(getText_()) ==
                   withoutTrailingBlanks(description_.trueValue));
    } else if (getNumber_) {
        // The number is compared as text: 1 matches a true value of "1" but not "01".
        setChecked(QString::number(getNumber_()) == withoutTrailingBlanks(description_.trueValue));
    }
}

} // namespace vocalert::runtime
