/*
 * Answers Qt's accessibility queries for marked spins with an interface that reads the spin's
 * typing line. readSpinAsShown() marks the spin and, at its first call, installs the factory; when
 * the spin is first asked about, the factory finds the mark and makes the interface, or returns
 * null so that Qt asks elsewhere. The interface keeps no text of its own: reading, selecting and
 * editing go to the line edit as it is at that moment.
 */
#include "runtime/spin_reading.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QVariant>

namespace vocalert::runtime {

namespace {

constexpr const char* ReadingProperty = "vocalertSpinReading"; // "text" or "number"

// The spin as Qt reads one (role, states, the texts of its line), except its value: the
// text shown, and a number only when it shows one. The typing line is the spin itself to
// a screen reader (it is the spin's focus), so it is no child of its own.
class SpinReading : public QAccessibleWidget,
                    public QAccessibleTextInterface,
                    public QAccessibleEditableTextInterface,
                    public QAccessibleValueInterface {
public:
    SpinReading(QAbstractSpinBox* spin, bool number)
        : QAccessibleWidget(spin, QAccessible::SpinBox), number_(number) {}

    // The casts matter: the bases lie at different addresses within the object, and the void
    // pointer must be that of the base asked for. A spin not read as a number gives null for the
    // value interface, so a tool finds no value there at all.
    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        case QAccessible::ValueInterface:
            return number_ ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return line() ? line()->text() : QString();
        }
        return QAccessibleWidget::text(t);
    }

    // The count, the lookup and the index come from the same filtered list, so they agree on a
    // numbering that leaves the typing line out.
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> all = children();
        return index >= 0 && index < all.size() ? all.at(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return int(children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

    // The text of the typing line. Qt gives the line of a spin no reading of its own, so
    // it is read here, from the line itself.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        QLineEdit* l = line();
        // A line edit has one selection at most, so only index 0 can name one; offsets 0 and 0
        // stand for none.
        if (l && selectionIndex == 0 && l->hasSelectedText()) {
            *startOffset = int(l->selectionStart());
            *endOffset = *startOffset + int(l->selectionLength());
        }
    }
    int selectionCount() const override { return line() && line()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (QLineEdit* l = line(); l && selectionIndex == 0) {
            l->deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (QLineEdit* l = line(); l && selectionIndex == 0) {
            // The line edit wants a length, not an end: offsets 2 and 5 select 3 characters from
            // 2.
            l->setSelection(startOffset, endOffset - startOffset);
        }
    }
    int cursorPosition() const override { return line() ? int(line()->cursorPosition()) : 0; }
    void setCursorPosition(int position) override {
        if (QLineEdit* l = line()) {
            l->setCursorPosition(position);
        }
    }
    QString text(int startOffset, int endOffset) const override {
        // Reversed offsets are turned away because mid() takes a negative length as everything up
        // to the end. With "12:30", offsets 0 and 2 give "12".
        if (startOffset > endOffset || !line()) {
            return {};
        }
        return line()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return line() ? int(line()->text().size()) : 0; }
    QRect characterRect(int offset) const override {
        QLineEdit* l = line();
        if (!l || offset < 0 || offset >= l->text().size()) {
            return {};
        }
        const QFontMetrics metrics(l->font());
        const QRect inside = l->contentsRect().marginsRemoved(l->textMargins());
        // A character starts where the text before it ends, so the width of that text is added to
        // the inner left edge; offset 0 adds nothing.
        const int x = inside.x() + metrics.horizontalAdvance(l->text().left(offset));
        const QRect glyph(x, inside.y() + (inside.height() - metrics.height()) / 2,
                          metrics.horizontalAdvance(l->text().at(offset)), metrics.height());
        // Accessibility works in screen coordinates, the line in its own.
        return QRect(l->mapToGlobal(glyph.topLeft()), glyph.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return line() ? int(line()->cursorPositionAt(line()->mapFromGlobal(point))) : -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        if (QLineEdit* l = line()) {
            // The line scrolls to keep its cursor in sight. The start is set last, so the cursor
            // ends there and the start stays visible when the whole range does not fit.
            l->setCursorPosition(endIndex);
            l->setCursorPosition(startIndex);
        }
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        // The whole text is one run without attributes, whatever the offset.
        static_cast<void>(offset);
        return {};
    }

    // Edited as typing edits it: the control takes the text as typed input.
    void deleteText(int startOffset, int endOffset) override {
        if (QLineEdit* l = line(); l && !l->isReadOnly()) {
            l->setSelection(startOffset, endOffset - startOffset);
            l->del();
        }
    }
    void insertText(int offset, const QString& text) override {
        if (QLineEdit* l = line(); l && !l->isReadOnly()) {
            // Placing the cursor drops a selection, which insert() would otherwise replace.
            l->setCursorPosition(offset);
            l->insert(text);
        }
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (QLineEdit* l = line(); l && !l->isReadOnly()) {
            // insert() puts the text in place of what is selected, so selecting the range first
            // makes this a replacement.
            l->setSelection(startOffset, endOffset - startOffset);
            l->insert(text);
        }
    }

    // A number only while one is shown: an empty spin has no value.
    QVariant currentValue() const override {
        // ok stays false without a line and for text that is no whole number: " 42 " gives 42,
        // while "" and "12:30" give an invalid variant.
        bool ok = false;
        const qlonglong shown = line() ? line()->text().trimmed().toLongLong(&ok) : 0;
        return ok ? QVariant(shown) : QVariant();
    }
    void setCurrentValue(const QVariant& value) override {
        // The spin's value is the control's, set by typing or stepping: not from outside.
        static_cast<void>(value);
    }
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return {}; }
    QVariant minimumStepSize() const override { return 1; }

private:
    // Looked up at each call and null once the spin is gone or when it has no line edit of its
    // own, so callers check the result.
    QLineEdit* line() const {
        auto* spin = qobject_cast<QAbstractSpinBox*>(object());
        return spin ? spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }
    QList<QAccessibleInterface*> children() const {
        QList<QAccessibleInterface*> all;
        const QObject* typing = line();
        // The base class is named on purpose: the overrides of childCount() and child() call this
        // method, and an unqualified call would recurse without end.
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* c = QAccessibleWidget::child(i);
            if (c && c->object() != typing) {
                all << c;
            }
        }
        return all;
    }

    // Fixed when the interface is made; a later change of the spin's property does not reach it.
    bool number_;
};

// Asked first for the spin's own class (Qt's factory answers for QAbstractSpinBox).
QAccessibleInterface* spinInterface(const QString& className, QObject* object) {
    static_cast<void>(className);
    auto* spin = qobject_cast<QAbstractSpinBox*>(object);
    if (!spin) {
        return nullptr;
    }
    const QString reading = spin->property(ReadingProperty).toString();
    // No mark means the spin is not for this factory; null lets Qt go on to its other factories.
    if (reading.isEmpty()) {
        return nullptr;
    }
    // Qt takes over the new interface and deletes it.
    return new SpinReading(spin, reading == QLatin1String("number"));
}

} // namespace

void readSpinAsShown(QAbstractSpinBox* spin, bool number) {
    // The static's initialiser runs once per process, so the factory is installed once however
    // many spins are marked.
    static const bool installed = [] {
        QAccessible::installFactory(&spinInterface);
        return true;
    }();
    static_cast<void>(installed);
    spin->setProperty(ReadingProperty, number ? QStringLiteral("number") : QStringLiteral("text"));
}

} // namespace vocalert::runtime
