#include "runtime/fonts.h"
#include "runtime/images.h"
#include "runtime/window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace vocalert::runtime {

Control::Control(const ControlDescription& description, QWidget* widget)
    : description_(description), widget_(widget) {}

Control::~Control() = default;

QWidget* Control::widget() const {
    return static_cast<QWidget*>(widget_.data());
}

QString Control::text() const {
    if (auto* label = qobject_cast<QLabel*>(widget())) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
        return button->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget())) {
        return edit->text();
    }
    if (auto* bar = qobject_cast<QProgressBar*>(widget())) {
        return QString::number(bar->value());
    }
    return description_.text;
}

void Control::setText(const QString& text) {
    description_.text = text;
    if (auto* label = qobject_cast<QLabel*>(widget())) {
        label->setText(text);
    } else if (auto* check = qobject_cast<QCheckBox*>(widget())) {
        check->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
        button->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget())) {
        edit->setText(text);
    } else if (auto* bar = qobject_cast<QProgressBar*>(widget())) {
        bar->setValue(text.toInt());
    } else if (QWidget* w = widget()) {
        w->setWindowTitle(text);
    }
}

void Control::setIcon(const QString& iconName) {
    description_.icon = iconName;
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
    return widget() ? widget()->isEnabled() : !description_.disabled;
}

void Control::setVisible(bool visible) {
    if (QWidget* w = widget()) {
        w->setVisible(visible);
    }
}

bool Control::isVisible() const {
    return widget() && !widget()->isHidden();
}

void Control::bind(std::function<QString()> get, std::function<void(const QString&)> set) {
    get_ = std::move(get);
    set_ = std::move(set);
}

void Control::display() {
    if (!get_) {
        return;
    }
    const QString value = get_();
    if (auto* check = qobject_cast<QCheckBox*>(widget())) {
        check->setChecked(value == QLatin1String("1"));
    } else {
        setText(value);
    }
}

void Control::update() {
    if (!set_) {
        return;
    }
    if (auto* check = qobject_cast<QCheckBox*>(widget())) {
        set_(check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } else {
        set_(text());
    }
}

// Builds the widget of one control on `parent`; geometry in pixels is set by the window.
QWidget* createControlWidget(const ControlDescription& d, QWidget* parent, Window& window) {
    QWidget* widget = nullptr;
    switch (d.kind) {
    case ControlKind::Button: {
        auto* button = new QPushButton(d.text, parent);
        if (!d.icon.isEmpty()) {
            button->setIcon(iconFor(d.icon));
        }
        button->setDefault(d.defaultButton);
        button->setAutoDefault(false);
        const int field = d.field;
        QObject::connect(button, &QPushButton::clicked, &window, [&window, field] {
            window.userEvent({EventKind::Accepted, field});
        });
        widget = button;
        break;
    }
    case ControlKind::Text:
    case ControlKind::Prompt: {
        auto* label = new QLabel(d.text, parent);
        label->setTextFormat(Qt::PlainText);
        if (d.centred) {
            label->setAlignment(Qt::AlignCenter);
        }
        if (d.transparent) {
            label->setAttribute(Qt::WA_TranslucentBackground);
            label->setAutoFillBackground(false);
        }
        widget = label;
        break;
    }
    case ControlKind::Image: {
        auto* label = new QLabel(parent);
        label->setScaledContents(true);
        label->setPixmap(pictureFor(d.text.isEmpty() ? d.icon : d.text));
        widget = label;
        break;
    }
    case ControlKind::Region: {
        widget = new QWidget(parent);
        widget->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        break;
    }
    case ControlKind::Progress: {
        auto* bar = new QProgressBar(parent);
        bar->setRange(d.rangeLow, d.rangeHigh > d.rangeLow ? d.rangeHigh : 100);
        bar->setTextVisible(false);
        widget = bar;
        break;
    }
    case ControlKind::CheckBox: {
        auto* check = new QCheckBox(d.text, parent);
        const int field = d.field;
        QObject::connect(check, &QCheckBox::clicked, &window, [&window, field] {
            if (Control* c = window.control(field)) {
                c->update();
            }
            window.userEvent({EventKind::Accepted, field});
        });
        widget = check;
        break;
    }
    case ControlKind::Entry: {
        auto* edit = new QLineEdit(d.text, parent);
        const int field = d.field;
        QObject::connect(edit, &QLineEdit::editingFinished, &window, [&window, field] {
            if (Control* c = window.control(field)) {
                c->update();
            }
            window.userEvent({EventKind::Accepted, field});
        });
        widget = edit;
        break;
    }
    case ControlKind::Spin:
    case ControlKind::List:
    case ControlKind::TabSheet:
    case ControlKind::OptionGroup:
    case ControlKind::Radio:
        // Built by the windows that use them, as their behaviour lands.
        widget = new QLabel(d.text, parent);
        break;
    }
    widget->setObjectName(d.label);
    if (!d.font.family.isEmpty() || d.font.pointSize > 0 || d.font.bold || d.font.italic) {
        widget->setFont(fontFor(d.font, parent->font()));
    }
    if (d.font.color.isValid()) {
        QPalette palette = widget->palette();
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
    return widget;
}

} // namespace vocalert::runtime
