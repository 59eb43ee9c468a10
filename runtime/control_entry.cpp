#include "runtime/control.h"

#include "runtime/ansi_text.h"
#include "runtime/pictures.h"
#include "runtime/window.h"

#include <QLineEdit>

namespace vocalert::runtime {

namespace {

// The line an entry or a spin is typed into.
QLineEdit* lineOf(const Control& control) {
    QWidget* w = control.widget();
    if (!w) {
        return nullptr;
    }
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        return line;
    }
    return w->findChild<QLineEdit*>();
}

QString withoutTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    text.truncate(end);
    return text;
}

bool holdsValue(const std::optional<Picture>& picture) {
    return picture && picture->kind != PictureKind::Text;
}

// Numbers and patterns read best right-aligned, as the picture pads them.
bool alignsRight(const std::optional<Picture>& picture) {
    return picture &&
           (picture->kind == PictureKind::Number || picture->kind == PictureKind::Pattern);
}

} // namespace

void EntryControl::build(QWidget* parent) {
    auto* line = new QLineEdit(parent);
    const auto picture = readPicture(description_.picture);
    if (picture && picture->kind == PictureKind::Text) {
        line->setMaxLength(picture->places); // what cannot be kept cannot be typed either
    }
    if (alignsRight(picture)) {
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    line->setText(description_.text);
    setWidget(line);
}

QString EntryControl::text() const {
    QLineEdit* line = lineOf(*this);
    return line ? line->text() : description_.text;
}

void EntryControl::setText(const QString& text) {
    if (QLineEdit* line = lineOf(*this)) {
        line->setText(text); // the program's text, not typed input: no longer modified
        line->setCursorPosition(0);
    }
}

QString EntryControl::shownValue() const {
    const auto picture = readPicture(description_.picture);
    if (getNumber_) {
        const qint64 value = getNumber_();
        return picture ? formatPicture(*picture, value).trimmed() : QString::number(value);
    }
    if (getText_) {
        QString value = getText_();
        if (picture && picture->kind == PictureKind::Text) {
            value = value.left(picture->places);
        }
        return withoutTrailingBlanks(value);
    }
    return text();
}

void EntryControl::display() {
    if (getNumber_ || getText_) {
        setText(shownValue());
    }
}

bool EntryControl::hasTypedInput() const {
    QLineEdit* line = lineOf(*this);
    return line && line->isModified();
}

void EntryControl::markTaken() {
    if (QLineEdit* line = lineOf(*this)) {
        line->setModified(false);
    }
}

std::optional<qint64> EntryControl::readNumber(const QString& typed) const {
    if (const auto picture = readPicture(description_.picture)) {
        return parsePicture(*picture, typed);
    }
    const QString digits = typed.trimmed();
    if (digits.isEmpty()) {
        return 0;
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool EntryControl::update() {
    if (!hasTypedInput()) {
        return true; // nothing typed: the bound value stays as it is, in range or not
    }
    const QString typed = text();
    if (!isAnsi(typed)) {
        return false; // the record keeps Windows-1252 text only
    }
    const auto picture = readPicture(description_.picture);
    if (getNumber_ || setNumber_ || holdsValue(picture)) {
        const auto value = readNumber(typed);
        if (!value || !acceptsNumber(*value)) {
            return false;
        }
        if (setNumber_) {
            setNumber_(*value);
        } else if (setText_) {
            setText_(picture ? formatPicture(*picture, *value).trimmed() : QString::number(*value));
        }
        markTaken();
        if (getNumber_ || getText_) {
            display();
        } else {
            setText(picture ? formatPicture(*picture, *value).trimmed() : QString::number(*value));
        }
        return true;
    }
    const QString value =
        picture && picture->kind == PictureKind::Text ? typed.left(picture->places) : typed;
    if (setText_) {
        setText_(value);
    }
    markTaken();
    return true;
}

bool EntryControl::commitInput() {
    if (!hasTypedInput()) {
        return true;
    }
    if (!update()) {
        raise(EventKind::Rejected);
        return false;
    }
    raise(EventKind::Accepted);
    return true;
}

void EntryControl::enter(const QString& text) {
    QLineEdit* line = lineOf(*this);
    if (!line || !isEnabled()) {
        return;
    }
    line->setText(text);
    line->setModified(true);
    commitInput();
}

void EntryControl::focusLeft() {
    commitInput();
}

bool EntryControl::enterPressed() {
    if (!commitInput()) {
        return true; // the text stays for the user to mend
    }
    if (window_.enterActsAsTab()) {
        window_.focusNextControl(*this);
        return true;
    }
    window_.pressDefaultButton();
    return true;
}

} // namespace vocalert::runtime
