/*
 * Shows a number as a bar without text. Values arrive as 64-bit numbers or as text, and both end
 * in setValue, which keeps them within the bar's range.
 */
#include "runtime/control.h"

#include <QProgressBar>

#include <algorithm>
#include <limits>

namespace vocalert::runtime {

namespace {
QProgressBar* barOf(const Control& control) {
    return static_cast<QProgressBar*>(control.widget());
}

int toInt(qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}
} // namespace

void ProgressControl::build(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    // Equal or reversed ends count as no range: 10 to 5 gives 0 to 100.
    const bool ranged = description_.rangeLow < description_.rangeHigh;
    bar->setRange(ranged ? toInt(description_.rangeLow) : 0,
                  ranged ? toInt(description_.rangeHigh) : 100);
    bar->setValue(bar->minimum());
    bar->setTextVisible(false);
    setWidget(bar);
}

int ProgressControl::value() const {
    return barOf(*this) ? barOf(*this)->value() : 0;
}

void ProgressControl::setValue(int value) {
    if (QProgressBar* bar = barOf(*this)) {
        // QProgressBar ignores a value outside its range; clamped, 120 on a bar to 100 shows full.
        bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    }
}

QString ProgressControl::text() const {
    return QString::number(value());
}

void ProgressControl::setText(const QString& text) {
    // Text that is no number reads as 0, which a bar from 10 to 50 shows as 10.
    setValue(text.trimmed().toInt());
}

void ProgressControl::display() {
    if (getNumber_) {
        setValue(toInt(getNumber_()));
    } else if (getText_) {
        setText(getText_());
    }
}

} // namespace vocalert::runtime
