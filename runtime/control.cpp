/*
 * Holds what all controls share, and the factory that builds them. A control keeps its own
 * description, an optional text or number binding and a guarded pointer to its Qt widget. Events
 * of that widget and its children go through ControlWatch to filterEvent, which turns focus moves
 * and keys into window events or button presses. createControl picks the class, builds the widget,
 * then watches it, then applies the common look; the destructor drops the watch before the widget.
 */
#include "runtime/control.h"

#include "runtime/control_watch.h"
#include "runtime/fonts.h"
#include "runtime/frame_status.h"
#include "runtime/images.h"
#include "runtime/window.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace vocalert::runtime {

// The description is copied, so later changes of text, icon or disabled state stay with this
// control. The window is held by reference and must outlive it.
Control::Control(const ControlDescription& description, Window& window)
    : description_(description), window_(window), watch_(std::make_unique<ControlWatch>(*this)) {}

Control::~Control() {
    clearInputMessage();
    // Connections and filters first, then the widget: taking a focused widget down moves
    // the focus, and nothing of that may reach this half-destroyed control.
    watch_.reset();
    // The QPointer is null if a Qt parent has already destroyed the widget, and deleting null does
    // nothing, so the widget is not deleted twice.
    delete widget_.data();
}

QObject* Control::context() const {
    return watch_.get();
}

QWidget* Control::widget() const {
    return widget_.data();
}

void Control::setWidget(QWidget* widget) {
    widget_ = widget;
}

QString Control::text() const {
    return description_.text;
}

void Control::setText(const QString& text) {
    description_.text = text;
}

void Control::setIcon(const QString& iconName) {
    description_.icon = iconName;
    // Only button widgets show the icon; for other kinds the name is merely kept in the
    // description.
    if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
        button->setIcon(iconFor(iconName));
    }
}

void Control::setEnabled(bool enabled) {
    description_.disabled = !enabled;
    if (QWidget* w = widget()) {
        w->setEnabled(enabled);
    }
}

bool Control::isEnabled() const {
    // Qt also reports a widget as disabled when its parent is, so this can be false although
    // description_.disabled is false.
    return widget() ? widget()->isEnabled() : !description_.disabled;
}

void Control::setVisible(bool visible) {
    if (QWidget* w = widget()) {
        w->setVisible(visible);
    }
}

bool Control::isVisible() const {
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false for
    // each control of a window not yet on screen.
    return widget() && !widget()->isHidden();
}

void Control::bind(std::function<QString()> get, std::function<void(const QString&)> set) {
    getText_ = std::move(get);
    setText_ = std::move(set);
    // A control has a text binding or a number binding, not both: each bind call clears the other
    // pair, so a stale getter cannot win in display().
    getNumber_ = {};
    setNumber_ = {};
}

void Control::bindNumber(std::function<qint64()> get, std::function<void(qint64)> set) {
    getNumber_ = std::move(get);
    setNumber_ = std::move(set);
    getText_ = {};
    setText_ = {};
}

void Control::display() {
    // Without a getter the present text stays. A number is passed on in plain decimal here, 1250
    // as "1250".
    if (getText_) {
        setText(getText_());
    } else if (getNumber_) {
        setText(QString::number(getNumber_()));
    }
}

bool Control::update() {
    // A control that does not override this has no input to refuse, so it counts as taken.
    return true;
}

void Control::showRejected() {
    display();
}

void Control::showInputMessage(const QString& message) {
    runtime::showInputMessage(this, message);
}

void Control::clearInputMessage() {
    runtime::clearInputMessage(this);
}

void Control::raise(EventKind kind) const {
    raise(Event{kind, field()});
}

void Control::raise(Event event) const {
    // Overwrites any field the caller set, so the event names this control.
    event.field = field();
    window_.userEvent(event);
}

void Control::watch(QWidget* widget) {
    widget->installEventFilter(watch_.get());
    // findChildren searches all levels, but finds only children that exist now; one created later
    // is not watched.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        child->installEventFilter(watch_.get());
    }
}

bool Control::filterEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn: {
        // Coming back to the window, or from a popup, is no move between controls.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Tabbing in from another control raises Selected; switching back from another application
        // does not.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            raise(EventKind::Selected);
        }
        break;
    }
    case QEvent::FocusOut:
        // Leaving for another window takes what was typed too: the refresh that follows
        // the window's return would otherwise show the old value over it.
        if (const auto reason = static_cast<QFocusEvent*>(event)->reason();
            reason != Qt::PopupFocusReason) {
            focusLeft(reason);
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Keypad Enter carries a modifier of its own, so only Ctrl and Alt are ruled out;
        // Shift+Enter counts as Enter too. With Ctrl or Alt the key goes on to the widget.
        if (enter && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            return enterPressed();
        }
        // Escape presses the window's Cancel or Close button, where it has one.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            return window_.pressCancelButton();
        }
        break;
    }
    default:
        break;
    }
    (void)watched;
    // False lets the event reach the widget, so focus changes are observed here but still handled
    // by Qt.
    return false;
}

bool Control::enterPressed() {
    return window_.pressDefaultButton();
}

bool ControlWatch::eventFilter(QObject* watched, QEvent* event) {
    if (control_.filterEvent(watched, event)) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// The look every kind shares: name, font and colour, tooltip, status message, enabled.
void applyCommonLook(QWidget* widget, const ControlDescription& d, QWidget* parent) {
    widget->setObjectName(d.label);
    // With nothing set, the widget keeps the font it inherits. The colour does not count here, as
    // it goes through the palette below.
    if (!d.font.family.isEmpty() || d.font.pointSize > 0 || d.font.bold || d.font.italic) {
        widget->setFont(fontFor(d.font, parent->font()));
    }
    if (d.font.color.isValid()) {
        QPalette palette = widget->palette();
        // Which role a widget draws its text with depends on its kind: labels use WindowText,
        // buttons ButtonText, entries and views Text. Setting all three covers them.
        palette.setColor(QPalette::WindowText, d.font.color);
        palette.setColor(QPalette::ButtonText, d.font.color);
        palette.setColor(QPalette::Text, d.font.color);
        widget->setPalette(palette);
    }
    if (!d.tooltip.isEmpty()) {
        widget->setToolTip(d.tooltip); // our own texts, never from a file
    }
    if (!d.statusMessage.isEmpty()) {
        widget->setStatusTip(d.statusMessage);
    }
    widget->setEnabled(!d.disabled);
}

} // namespace

std::unique_ptr<Control> createControl(const ControlDescription& description, QWidget* parent,
                                       Window& window) {
    std::unique_ptr<Control> control;
    const ControlDescription& d = description;
    switch (d.kind) {
    case ControlKind::Button:
        // The constructors are protected and open to this function as a friend, which
        // std::make_unique is not; hence reset(new ...).
        control.reset(new ButtonControl(d, window));
        break;
    case ControlKind::Text:
    case ControlKind::Prompt:
    case ControlKind::Region:
    case ControlKind::Image:
        control.reset(new StaticControl(d, window));
        break;
    case ControlKind::Entry:
        control.reset(new EntryControl(d, window));
        break;
    case ControlKind::Spin:
        control.reset(new SpinControl(d, window));
        break;
    case ControlKind::CheckBox:
        control.reset(new CheckBoxControl(d, window));
        break;
    case ControlKind::List:
        control.reset(new ListControl(d, window));
        break;
    case ControlKind::TabSheet:
        control.reset(new TabSheetControl(d, window));
        break;
    case ControlKind::Progress:
        control.reset(new ProgressControl(d, window));
        break;
    case ControlKind::OptionGroup:
        control.reset(new OptionGroupControl(d, window));
        break;
    }
    // A kind value outside the cases above still gets a control, so build() below never runs on
    // null.
    if (!control) {
        control.reset(new StaticControl(d, window));
    }
    control->build(parent);
    if (QWidget* widget = control->widget()) {
        control->watch(widget); // first, so that the control sees its own font arrive
        applyCommonLook(widget, description, parent);
    }
    return control;
}

} // namespace vocalert::runtime
