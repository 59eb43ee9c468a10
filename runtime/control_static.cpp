/*
 * Builds one of three widgets by kind: a label with a picture, a bare region, or a label with
 * text. The description keeps the last text set, so text set before the widget exists is used when
 * it is built.
 */
#include "runtime/control.h"

#include "runtime/control_accessibility.h"
#include "runtime/images.h"

#include <QLabel>

namespace vocalert::runtime {

void StaticControl::build(QWidget* parent) {
    const ControlDescription& d = description_;
    switch (d.kind) {
    case ControlKind::Image: {
        auto* label = new QLabel(parent);
        label->setScaledContents(true);
        label->setPixmap(pictureFor(d.text.isEmpty() ? d.icon : d.text));
        setWidget(label);
        return;
    }
    case ControlKind::Region: {
        // Watches the mouse only; the window keeps it beneath what it covers.
        auto* region = new QWidget(parent);
        region->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        setWidget(region);
        return;
    }
    default: {
        auto* label = new QLabel(d.text, parent);
        // Left to itself, QLabel guesses at rich text; this way "<b>" shows as typed.
        label->setTextFormat(Qt::PlainText);
        if (d.centred) {
            label->setAlignment(Qt::AlignCenter);
        }
        if (d.transparent) {
            label->setAttribute(Qt::WA_TranslucentBackground);
            label->setAutoFillBackground(false);
        }
        setWidget(label);
        return;
    }
    }
}

QString StaticControl::text() const {
    if (kind() != ControlKind::Image && kind() != ControlKind::Region) {
        if (auto* label = qobject_cast<QLabel*>(widget())) {
            return label->text();
        }
    }
    // An image's text names its picture and a region has no label, so both answer from the
    // description.
    return description_.text;
}

void StaticControl::setText(const QString& text) {
    description_.text = text;
    auto* label = qobject_cast<QLabel*>(widget());
    // A region's plain widget ends here too, with only the description changed.
    if (!label) {
        return;
    }
    if (kind() == ControlKind::Image) {
        label->setPixmap(pictureFor(text.isEmpty() ? description_.icon : text));
    } else {
        // Read before the label changes, since promptTextChanged takes both the old and the new
        // text.
        const QString before = label->text();
        label->setText(text);
        if (kind() == ControlKind::Prompt) {
            promptTextChanged(label, before, text);
        }
    }
}

} // namespace vocalert::runtime
