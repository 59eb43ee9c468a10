/*
 * Builds a titled box of radio buttons and ties the chosen one to a bound text. Each radio carries
 * its value as a dynamic property, and the other methods look the radios up among the box's
 * children, so no separate index is kept. A click writes the value out and raises Accepted;
 * display goes the other way, through setValue, and raises nothing.
 */
#include "runtime/control.h"

#include "runtime/trailing_blanks.h"
#include "runtime/window.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vocalert::runtime {

namespace {

QList<QRadioButton*> radiosOf(const Control& control) {
    if (!control.widget()) {
        return {};
    }
    return control.widget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

} // namespace

void OptionGroupControl::build(QWidget* parent) {
    auto* group = new QGroupBox(description_.text, parent);
    auto* buttons = new QButtonGroup(group);
    buttons->setExclusive(true);
    const Rect& at = description_.at;
    bool placed = true;
    // One negative x or y drops the given places of all radios: with one at (4, 10) and one at
    // (-1, -1), both are stacked by the layout.
    for (const RadioDescription& r : description_.radios) {
        placed = placed && r.at.x >= 0 && r.at.y >= 0;
    }
    QVBoxLayout* layout = placed ? nullptr : new QVBoxLayout(group);
    for (const RadioDescription& r : description_.radios) {
        auto* radio = new QRadioButton(r.text, group);
        radio->setProperty("value", r.value);
        buttons->addButton(radio);
        if (layout) {
            layout->addWidget(radio);
        } else {
            // Radios are placed in the window's units; the group is their parent.
            const QSize natural = radio->sizeHint();
            const int w = r.at.width > 0 ? window_.duToPixelsX(r.at.width) : natural.width();
            const int h = r.at.height > 0 ? window_.duToPixelsY(r.at.height) : natural.height();
            // Radios and group are described from the same origin, so the group's is taken off: x
            // 30 in a group at x 20 lands 10 units in. A negative group origin counts as 0.
            radio->setGeometry(window_.duToPixelsX(r.at.x - std::max(0, at.x)),
                               window_.duToPixelsY(r.at.y - std::max(0, at.y)), w, h);
        }
        // `clicked` is the user's: the mouse, the arrow keys, Space or the accelerator.
        QObject::connect(radio, &QRadioButton::clicked, context(), [this, radio] {
            const QString value = radio->property("value").toString();
            // Written before the event goes out, so that a handler of Accepted finds the new
            // value.
            if (setText_) {
                setText_(value);
            }
            raise(EventKind::Accepted);
        });
    }
    setWidget(group);
}

QString OptionGroupControl::value() const {
    for (QRadioButton* radio : radiosOf(*this)) {
        if (radio->isChecked()) {
            return radio->property("value").toString();
        }
    }
    return {};
}

void OptionGroupControl::setValue(const QString& value) {
    const QString wanted = withoutTrailingBlanks(value);
    QRadioButton* match = nullptr;
    // Runs on past a match, so of two radios with equal values the last is turned on.
    for (QRadioButton* radio : radiosOf(*this)) {
        if (withoutTrailingBlanks(radio->property("value").toString()) == wanted) {
            match = radio;
        }
    }
    if (match) {
        match->setChecked(true);
        return;
    }
    // No radio has the value: none is on.
    if (auto* group = widget() ? widget()->findChild<QButtonGroup*>() : nullptr) {
        // An exclusive group keeps its checked radio on, so clearing works only while exclusivity
        // is lifted.
        group->setExclusive(false);
        for (QRadioButton* radio : radiosOf(*this)) {
            radio->setChecked(false);
        }
        group->setExclusive(true);
    }
}

// Goes through click(), so the setter and Accepted follow as for the user, and a disabled radio
// does nothing. Trailing blanks count here, unlike in setValue.
void OptionGroupControl::choose(const QString& value) {
    for (QRadioButton* radio : radiosOf(*this)) {
        if (radio->property("value").toString() == value) {
            radio->click();
            return;
        }
    }
}

QString OptionGroupControl::text() const {
    auto* group = qobject_cast<QGroupBox*>(widget());
    return group ? group->title() : description_.text;
}

void OptionGroupControl::setText(const QString& text) {
    description_.text = text;
    if (auto* group = qobject_cast<QGroupBox*>(widget())) {
        group->setTitle(text);
    }
}

void OptionGroupControl::display() {
    if (getText_) {
        setValue(getText_());
    }
}

} // namespace vocalert::runtime
