/*
 * Looks up the accessibility interfaces of widgets and walks their tree to list shown controls
 * without a name. The walk goes depth first from the top widget, and each call appends to one
 * shared list, so a parent is reported before its children.
 */
#include "tests/accessibility/accessibility_fixture.h"

#include <QObject>
#include <QWidget>

namespace vocalert::testing {

namespace {

bool isItem(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Cell:
    case QAccessible::TreeItem:
    case QAccessible::ListItem:
    case QAccessible::Row:
    case QAccessible::ColumnHeader:
    case QAccessible::RowHeader:
        return true;
    default:
        return false;
    }
}

// Whether a user works it (the pointer or the keys): a container only holds controls (its
// own are looked at one by one) and a text is its own name.
bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::LayeredPane:
    case QAccessible::MenuBar:
    case QAccessible::ToolBar:
    case QAccessible::StatusBar:
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Window:
    case QAccessible::Dialog:
    case QAccessible::StaticText:
    case QAccessible::Separator:
    case QAccessible::Graphic:
    case QAccessible::Whitespace:
    case QAccessible::Border:
    case QAccessible::NoRole:
        return false;
    // A role not listed above counts as a control, so an unfamiliar one is reported rather than
    // passed over.
    default:
        return true;
    }
}

// Returning at an item skips its whole subtree as well. The depth limit ends the walk should the
// tree be very deep or lead back into itself; the top widget is at depth 0.
void collect(QAccessibleInterface* iface, QStringList& unnamed, int depth) {
    if (!iface || !iface->isValid() || depth > 64 || isItem(iface->role())) {
        return;
    }
    const QAccessible::State state = iface->state();
    if (state.invisible) {
        return; // nor is anything inside it shown
    }
    // Focus alone is enough: a Pane that takes the focus is reported although isControl denies it.
    // A name of blanks counts as none.
    if ((state.focusable || isControl(iface->role())) &&
        iface->text(QAccessible::Name).trimmed().isEmpty()) {
        const QObject* object = iface->object();
        unnamed << QStringLiteral("role %1 %2 (%3)")
                       .arg(int(iface->role()))
                       .arg(object ? object->objectName() : QString(),
                            object ? QString::fromLatin1(object->metaObject()->className())
                                   : QString());
    }
    // Children are visited whether or not their parent has a name.
    for (int i = 0; i < iface->childCount(); ++i) {
        collect(iface->child(i), unnamed, depth + 1);
    }
}

} // namespace

QAccessibleInterface* accessibleOf(QWidget* widget) {
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// An empty result means either no interface or no name.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* iface = accessibleOf(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QString accessibleDescription(QWidget* widget) {
    QAccessibleInterface* iface = accessibleOf(widget);
    return iface ? iface->text(QAccessible::Description) : QString();
}

QStringList unnamedControls(QWidget* top) {
    QStringList unnamed;
    collect(accessibleOf(top), unnamed, 0);
    return unnamed;
}

} // namespace vocalert::testing
