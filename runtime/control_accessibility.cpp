#include "runtime/control_accessibility.h"

#include <QLabel>
#include <QScrollBar>
#include <QWidget>

namespace vocalert::runtime {

namespace {

// Whether a prompt before this kind of control describes it.
bool holdsValue(ControlKind kind) {
    switch (kind) {
    case ControlKind::Entry:
    case ControlKind::Spin:
    case ControlKind::CheckBox:
    case ControlKind::OptionGroup:
    case ControlKind::List:
    case ControlKind::TabSheet:
        return true;
    case ControlKind::Button:
    case ControlKind::Text:
    case ControlKind::Prompt:
    case ControlKind::Region:
    case ControlKind::Image:
    case ControlKind::Progress:
        break;
    }
    return false;
}

// A list's own scroll bar (a paged list's, which stands beside its view) is a control the
// pointer works: it is named after the list it moves through.
void nameScrollBars(QWidget* outer, const QString& listName) {
    for (QScrollBar* bar : outer->findChildren<QScrollBar*>(QStringLiteral("pageScrollBar"))) {
        bar->setAccessibleName(QStringLiteral("Position in %1").arg(listName));
    }
}

// The name and the description go on the control's outer widget and on the one inside it
// that takes the focus: a screen reader reads the focused one.
void setName(const Control& control, const QString& name) {
    QWidget* outer = control.widget();
    outer->setAccessibleName(name);
    focusTarget(outer)->setAccessibleName(name);
    if (control.kind() == ControlKind::List) {
        nameScrollBars(outer, name);
    }
}

void setDescription(const Control& control, const QString& description) {
    QWidget* outer = control.widget();
    outer->setAccessibleDescription(description);
    focusTarget(outer)->setAccessibleDescription(description);
}

// The control that the prompt at `index` describes, or nullptr.
const Control* describedBy(const std::vector<std::unique_ptr<Control>>& controls,
                           std::size_t index) {
    for (std::size_t i = index + 1; i < controls.size(); ++i) {
        const Control& next = *controls[i];
        if (next.kind() == ControlKind::Prompt) {
            return nullptr; // a prompt with nothing of its own before the next prompt
        }
        if (holdsValue(next.kind()) && next.widget()) {
            return &next;
        }
    }
    return nullptr;
}

} // namespace

QWidget* focusTarget(QWidget* widget) {
    QWidget* target = widget;
    // A chain of proxies ends at the widget that really takes the focus; a loop would be a
    // fault of the widget's own, and is not followed round.
    for (int depth = 0; depth < 8 && target && target->focusProxy(); ++depth) {
        target = target->focusProxy();
    }
    return target ? target : widget;
}

QString spokenText(const QString& text) {
    QString spoken;
    spoken.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                spoken += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        spoken += text.at(i);
    }
    return spoken;
}

void describeControls(const std::vector<std::unique_ptr<Control>>& controls) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& control = *controls[i];
        if (!control.widget()) {
            continue;
        }
        const ControlDescription& d = control.description();
        if (!d.accessibleName.isEmpty()) {
            setName(control, d.accessibleName);
        }
        if (!d.statusMessage.isEmpty()) {
            setDescription(control, d.statusMessage);
        }
        if (control.kind() != ControlKind::Prompt) {
            continue;
        }
        auto* prompt = qobject_cast<QLabel*>(control.widget());
        const Control* described = describedBy(controls, i);
        if (!prompt || !described) {
            continue;
        }
        prompt->setBuddy(focusTarget(described->widget()));
        if (described->description().accessibleName.isEmpty()) {
            setName(*described, spokenText(d.text));
        }
    }
}

void promptTextChanged(QWidget* prompt, const QString& before, const QString& now) {
    auto* label = qobject_cast<QLabel*>(prompt);
    QWidget* buddy = label ? label->buddy() : nullptr;
    if (!buddy || buddy->accessibleName() != spokenText(before)) {
        return; // the control has a name of its own
    }
    buddy->setAccessibleName(spokenText(now));
    if (QWidget* outer = buddy->parentWidget(); outer && outer->focusProxy() == buddy) {
        outer->setAccessibleName(spokenText(now));
        nameScrollBars(outer, spokenText(now));
    }
}

} // namespace vocalert::runtime
