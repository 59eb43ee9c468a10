#include "runtime/control.h"

#include "core/ansi_text.h"
#include "core/pictures.h"
#include "runtime/input_hint.h"
#include "runtime/refused_input.h"
#include "runtime/trailing_blanks.h"
#include "runtime/window.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

#include <utility>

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

bool holdsValue(const std::optional<core::Picture>& picture) {
    return picture && picture->kind != core::PictureKind::Text;
}

// Numbers and patterns read best right-aligned, as the picture pads them.
bool alignsRight(const std::optional<core::Picture>& picture) {
    return picture && (picture->kind == core::PictureKind::Number ||
                       picture->kind == core::PictureKind::Pattern);
}

// Refuses, as it is typed or pasted, a character that the record's Windows-1252 text cannot
// hold; the line then keeps what it had and reports inputRejected(). An entry that keeps
// `places` characters keeps that many of what is typed or pasted, and notes the rest: the
// line's own length limit would cut a paste without a word.
class AnsiValidator : public QValidator {
public:
    AnsiValidator(int places, QObject* parent) : QValidator(parent), places_(places) {}

    State validate(QString& input, int& position) const override {
        refused_ = core::firstNonAnsi(input);
        if (!refused_.isEmpty()) {
            return Invalid;
        }
        const qsizetype excess = places_ > 0 ? input.size() - places_ : 0;
        if (excess > 0) {
            // What went in last ends at the cursor: its end goes, as a limit cuts it.
            const qsizetype from = std::max<qsizetype>(0, position - excess);
            cut_ += input.mid(from, excess);
            input.remove(from, excess);
            position = static_cast<int>(std::min<qsizetype>(from, input.size()));
        }
        return Acceptable;
    }

    // The character refused last, or empty text when the last refusal was another one.
    QString takeRefused() const { return std::exchange(refused_, QString()); }
    // What was cut off since the last call.
    QString takeCut() const { return std::exchange(cut_, QString()); }

private:
    int places_;
    mutable QString refused_;
    mutable QString cut_;
};

} // namespace

void refuseNonAnsiAsTyped(EntryControl& control, QLineEdit* line, bool ownValidator, int places) {
    AnsiValidator* validator = nullptr;
    if (ownValidator) {
        validator = new AnsiValidator(places, line);
        line->setValidator(validator);
        // Keys typed on past the end are named together: what was not kept of them all.
        QObject::connect(line, &QLineEdit::textEdited, line,
                         [&control, validator, line, places, run = QString()]() mutable {
                             const QString cut = validator->takeCut();
                             if (cut.isEmpty()) {
                                 run.clear();
                                 return;
                             }
                             // The line sets the cut text as its own, as if not typed: what
                             // was kept is still the user's, to be taken.
                             line->setModified(true);
                             run += cut;
                             control.refuseText(cutTextMessage(places, run));
                         });
    }
    QObject::connect(line, &QLineEdit::inputRejected, line, [&control, validator, line] {
        QString refused = validator ? validator->takeRefused() : QString();
        if (refused.isEmpty() && !validator) {
            refused = line->property("vocalertRefused").toString();
            line->setProperty("vocalertRefused", QVariant());
        }
        // A key beyond the entry's length is simply not taken, as before.
        if (!refused.isEmpty()) {
            control.refuseCharacter(refused);
        }
    });
}

void EntryControl::build(QWidget* parent) {
    auto* line = new QLineEdit(parent);
    const auto picture = core::readPicture(description_.picture);
    // What cannot be kept cannot be typed either, and is named when it is cut off.
    const int places = picture && picture->kind == core::PictureKind::Text ? picture->places : 0;
    if (alignsRight(picture)) {
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    refuseNonAnsiAsTyped(*this, line, true, places);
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
    const auto picture = core::readPicture(description_.picture);
    if (getNumber_) {
        const qint64 value = getNumber_();
        return picture ? core::formatPicture(*picture, value).trimmed() : QString::number(value);
    }
    if (getText_) {
        QString value = getText_();
        if (picture && picture->kind == core::PictureKind::Text) {
            value = value.left(picture->places);
        }
        return withoutTrailingBlanks(value);
    }
    return text();
}

void EntryControl::display() {
    if (hasTypedInput()) {
        // What the user typed and nobody has taken yet (they are typing it, or it was
        // refused and stays for mending) is never replaced without a word: it is taken,
        // or refused with a message, when they leave the control or press a button.
        return;
    }
    refusedInput_ = false;
    if (getNumber_ || getText_) {
        setText(shownValue());
    }
}

void EntryControl::noteRefusal(const QString& message, bool refusedInput) {
    refusalMessage_ = message;
    refusedInput_ = refusedInput;
    selectRefused_ = refusedInput;
}

void EntryControl::refuseCharacter(const QString& character) {
    noteRefusal(character.isEmpty() ? inputHint(description_) : refusedCharacterMessage(character),
                false);
    raise(EventKind::Rejected);
}

void EntryControl::refuseText(const QString& message) {
    noteRefusal(message, false);
    raise(EventKind::Rejected);
}

void EntryControl::showRejected() {
    QLineEdit* line = lineOf(*this);
    if (refusalMessage_.isEmpty() || !line) {
        display();
        return;
    }
    if (holdsRefusedInput()) {
        // Back to the refused text, all of it selected, so that typing replaces it.
        if (widget() && !widget()->hasFocus()) {
            widget()->setFocus(Qt::OtherFocusReason);
        }
        if (selectRefused_) {
            line->selectAll();
        }
    }
    showInputMessage(refusalMessage_);
}

bool EntryControl::hasTypedInput() const {
    QLineEdit* line = lineOf(*this);
    return line && line->isModified();
}

void EntryControl::markTaken() {
    if (QLineEdit* line = lineOf(*this)) {
        line->setModified(false);
    }
    // What is typed fits now: the message about it goes.
    refusedInput_ = false;
    refusalMessage_.clear();
    clearInputMessage();
}

std::optional<qint64> EntryControl::readNumber(const QString& typed) const {
    if (const auto picture = core::readPicture(description_.picture)) {
        return core::parsePicture(*picture, typed);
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
    if (const QString refused = core::firstNonAnsi(typed); !refused.isEmpty()) {
        noteRefusal(refusedCharacterMessage(refused), true);
        return false; // the record keeps Windows-1252 text only
    }
    const auto picture = core::readPicture(description_.picture);
    if (getNumber_ || setNumber_ || holdsValue(picture)) {
        const auto value = readNumber(typed);
        if (!value || !acceptsNumber(*value)) {
            noteRefusal(inputHint(description_), true);
            return false;
        }
        if (setNumber_) {
            setNumber_(*value);
        } else if (setText_) {
            setText_(picture ? core::formatPicture(*picture, *value).trimmed()
                             : QString::number(*value));
        }
        markTaken();
        if (getNumber_ || getText_) {
            display();
        } else {
            setText(picture ? core::formatPicture(*picture, *value).trimmed()
                            : QString::number(*value));
        }
        return true;
    }
    const QString value =
        picture && picture->kind == core::PictureKind::Text ? typed.left(picture->places) : typed;
    if (setText_) {
        setText_(value);
    }
    markTaken();
    return true;
}

bool EntryControl::commitInput(bool leftByKey, bool leftByEnter) {
    if (!hasTypedInput()) {
        return true;
    }
    if (!update()) {
        raise(EventKind::Rejected);
        return false;
    }
    Event accepted{EventKind::Accepted};
    accepted.leftByKey = leftByKey;
    accepted.leftByEnter = leftByKey && leftByEnter;
    raise(accepted);
    return true;
}

void EntryControl::watchTyping(std::function<void(const QString&)> typed) {
    if (QLineEdit* line = lineOf(*this)) {
        QObject::connect(line, &QLineEdit::textEdited, context(),
                         [typed = std::move(typed)](const QString& text) { typed(text); });
    }
}

bool EntryControl::takeTypedInput() {
    return commitInput();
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

void EntryControl::focusLeft(Qt::FocusReason reason) {
    clearInputMessage();
    commitInput(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
}

bool EntryControl::enterPressed() {
    if (!commitInput(window_.enterActsAsTab(), window_.enterActsAsTab())) {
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
