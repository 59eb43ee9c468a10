#include "runtime/control.h"

#include "core/ansi_text.h"
#include "core/clock.h"
#include "core/date_time.h"
#include "core/pictures.h"
#include "runtime/refused_input.h"
#include "runtime/spin_reading.h"

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <limits>

namespace vocalert::runtime {

// The spin's widget: a line with arrows whose steps the control computes, since values
// run past what QSpinBox holds (n13) and stand for dates and times.
class SpinBox : public QAbstractSpinBox {
    Q_OBJECT // a class name of its own: assistive tools read it in its own way (spin_reading.h)

        public : SpinBox(SpinControl& owner, QWidget* parent, bool number)
        : QAbstractSpinBox(parent), owner_(owner), alive_(owner.context()) {
        readSpinAsShown(this, number);
        setKeyboardTracking(false);
        setAccelerated(true);
    }

    using QAbstractSpinBox::lineEdit;

    void stepBy(int steps) override {
        if (alive_) {
            owner_.step(steps);
        }
    }

    // A character that a record cannot hold is refused as it is typed.
    QValidator::State validate(QString& input, int& position) const override {
        const QString refused = core::firstNonAnsi(input);
        if (!refused.isEmpty()) {
            lineEdit()->setProperty("vocalertRefused", refused);
            return QValidator::Invalid;
        }
        return QAbstractSpinBox::validate(input, position);
    }

    // A date spin offers a calendar to pick from: a drop-down button beside the arrows.
    void addCalendar() {
        calendarButton_ = new QToolButton(this);
        calendarButton_->setObjectName(QStringLiteral("calendar"));
        calendarButton_->setArrowType(Qt::DownArrow);
        calendarButton_->setAutoRaise(true);
        calendarButton_->setFocusPolicy(Qt::NoFocus); // the typed text keeps the focus
        calendarButton_->setToolTip(QStringLiteral("Pick the date from a calendar"));
        // It shows only an arrow: a screen reader, which reads no tooltip as a name, names it
        // for what it opens (the pointer reaches it; the keys open the calendar with Alt+Down).
        calendarButton_->setAccessibleName(QStringLiteral("Calendar"));
        calendarButton_->setAccessibleDescription(calendarButton_->toolTip());
        QObject::connect(calendarButton_, &QToolButton::clicked, calendarButton_,
                         [this] { showCalendar(); });
        placeCalendarButton();
    }

    // The calendar drop-down, open as the user opens it; nullptr while it is closed.
    QWidget* calendarPopup() const {
        return popup_ ? popup_->findChild<QCalendarWidget*>() : nullptr;
    }
    QToolButton* calendarButton() const { return calendarButton_; }

    void showCalendar() {
        if (!alive_ || !isEnabled() || popup_) {
            return;
        }
        // A popup of its own, not a nested event loop: the procedures go on while it is open.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        auto* calendar = new QCalendarWidget(menu);
        calendar->setObjectName(QStringLiteral("calendarPicker"));
        const QDate shown = core::dateOfDay(owner_.value());
        const QDate now = core::dateOfDay(core::today());
        calendar->setSelectedDate(shown.isValid() ? shown : now);
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(calendar);
        menu->addAction(action);
        const auto picked = [this, menu](QDate date) {
            menu->close();
            if (alive_) {
                owner_.pickDate(core::dayNumber(date));
            }
        };
        QObject::connect(calendar, &QCalendarWidget::clicked, menu, picked);
        QObject::connect(calendar, &QCalendarWidget::activated, menu, picked);
        popup_ = menu;
        menu->popup(mapToGlobal(QPoint(0, height())));
    }

protected:
    StepEnabled stepEnabled() const override {
        if (isReadOnly() || !isEnabled()) {
            return StepNone;
        }
        return StepUpEnabled | StepDownEnabled;
    }

    void resizeEvent(QResizeEvent* event) override {
        QAbstractSpinBox::resizeEvent(event);
        placeCalendarButton();
    }

private:
    // Inside the typing line, at its right end; the text stops short of it.
    void placeCalendarButton() {
        if (!calendarButton_) {
            return;
        }
        const QRect line = lineEdit()->geometry();
        const int side = std::max(8, line.height());
        calendarButton_->setGeometry(line.right() + 1 - side, line.top(), side, line.height());
        lineEdit()->setTextMargins(0, 0, side, 0);
    }

    SpinControl& owner_;
    QPointer<QObject> alive_; // gone once the control is being taken down
    QToolButton* calendarButton_ = nullptr;
    QPointer<QMenu> popup_; // gone once the popup closes
};

namespace {

qint64 addSaturating(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return sum;
}

qint64 largestNumber(int places) {
    qint64 largest = 1;
    for (int i = 0; i < places && largest <= std::numeric_limits<qint64>::max() / 10; ++i) {
        largest *= 10;
    }
    return largest - 1;
}

struct Limits {
    qint64 low = 0;
    qint64 high = 0;
    bool bounded = false;
};

} // namespace

void SpinControl::build(QWidget* parent) {
    const auto picture = core::readPicture(description_.picture);
    auto* spin = new SpinBox(*this, parent, !picture || picture->kind == core::PictureKind::Number);
    if (picture && picture->kind == core::PictureKind::Text) {
        spin->lineEdit()->setMaxLength(picture->places);
    }
    if (picture && (picture->kind == core::PictureKind::Number ||
                    picture->kind == core::PictureKind::Pattern)) {
        spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    spin->lineEdit()->setText(description_.text);
    refuseNonAnsiAsTyped(*this, spin->lineEdit(), false);
    if (picture && (picture->kind == core::PictureKind::ShortDate ||
                    picture->kind == core::PictureKind::LongDate)) {
        spin->addCalendar();
    }
    setWidget(spin);
}

qint64 SpinControl::stepped(qint64 value, int steps) const {
    const auto picture = core::readPicture(description_.picture);
    const core::PictureKind kind = picture ? picture->kind : core::PictureKind::Number;
    const qint64 unit = std::max<qint64>(1, description_.step);
    Limits limits{description_.rangeLow, description_.rangeHigh,
                  description_.rangeLow < description_.rangeHigh};

    if (kind == core::PictureKind::ShortTime || kind == core::PictureKind::LongTime) {
        // A time steps within the day; a repeat pushed past midnight counts as the time of
        // day it has reached.
        if (!limits.bounded) {
            limits = {core::FirstTime, core::LastTime, true};
        }
        if (value > core::LastTime) {
            value = (value - 1) % core::TimeUnitsPerDay + 1;
        }
    } else if (kind == core::PictureKind::ShortDate || kind == core::PictureKind::LongDate) {
        if (!limits.bounded) {
            limits = {1, core::lastDayNumber(), true};
        }
        if (value == core::NoDate) {
            return std::clamp<qint64>(core::today(), limits.low, limits.high); // no date yet: today
        }
    } else if (picture && kind == core::PictureKind::Number && !limits.bounded) {
        limits = {0, largestNumber(picture->places), true}; // unsigned, in its places
    }
    if (!limits.bounded) {
        return addSaturating(value, steps * unit);
    }
    // The last value reachable from the low end by whole steps.
    const qint64 top = limits.low + (limits.high - limits.low) / unit * unit;
    if (value < limits.low || value > limits.high) {
        // Shown as it is until the user steps; the first step lands inside the range.
        return std::clamp(value, limits.low, top);
    }
    const qint64 next = addSaturating(value, steps * unit);
    if (next > limits.high || next > top) {
        return std::max(top, steps > 0 ? std::min(value, limits.high) : top);
    }
    return std::max(next, limits.low);
}

qint64 SpinControl::value() const {
    qint64 bound = 0;
    if (getNumber_) {
        bound = getNumber_();
    } else if (getText_) {
        bound = readNumber(getText_()).value_or(0);
    } else {
        bound = readNumber(text()).value_or(0);
    }
    if (hasTypedInput()) {
        return readNumber(text()).value_or(bound);
    }
    return bound;
}

bool SpinControl::acceptsNumber(qint64 value) const {
    const auto picture = core::readPicture(description_.picture);
    const bool dateOrTime = picture && picture->kind != core::PictureKind::Text &&
                            picture->kind != core::PictureKind::Number &&
                            picture->kind != core::PictureKind::Pattern;
    if (dateOrTime && value == 0) {
        return true; // emptied: no date, no time
    }
    if (description_.rangeLow < description_.rangeHigh) {
        return value >= description_.rangeLow && value <= description_.rangeHigh;
    }
    return true;
}

void SpinControl::step(int steps) {
    if (!isEnabled() || steps == 0) {
        return;
    }
    if (hasTypedInput() && !commitInput()) {
        return; // typed text that does not fit is not stepped from
    }
    const qint64 next = stepped(value(), steps);
    const auto picture = core::readPicture(description_.picture);
    const QString shown =
        picture ? core::formatPicture(*picture, next).trimmed() : QString::number(next);
    if (setNumber_) {
        setNumber_(next);
    } else if (setText_) {
        setText_(shown);
    }
    setText(shown);
    raise(EventKind::Accepted);
}

void SpinControl::pickDate(qint64 day) {
    if (!isEnabled() || day == core::NoDate) {
        return;
    }
    if (hasTypedInput() && !commitInput()) {
        return; // as for a step: typed text that does not fit is mended first
    }
    const auto picture = core::readPicture(description_.picture);
    const QString shown =
        picture ? core::formatPicture(*picture, day).trimmed() : QString::number(day);
    if (setNumber_) {
        setNumber_(day);
    } else if (setText_) {
        setText_(shown);
    }
    setText(shown);
    raise(EventKind::Accepted);
}

bool SpinControl::hasCalendar() const {
    const auto* spin = static_cast<const SpinBox*>(widget());
    return spin && spin->calendarButton();
}

void SpinControl::openCalendar() {
    if (auto* spin = static_cast<SpinBox*>(widget())) {
        QMetaObject::invokeMethod(
            spin, [spin] { spin->showCalendar(); }, Qt::QueuedConnection);
    }
}

QWidget* SpinControl::calendarPopup() const {
    const auto* spin = static_cast<const SpinBox*>(widget());
    return spin ? spin->calendarPopup() : nullptr;
}

void SpinControl::stepUp() {
    step(1);
}

void SpinControl::stepDown() {
    step(-1);
}

} // namespace vocalert::runtime

#include "control_spin.moc"
