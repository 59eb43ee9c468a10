#include "runtime/window_role.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace vocalert::runtime {

namespace {

constexpr const char* DialogProperty = "vocalertReadAsDialog";

// Consulted before Qt's own interfaces for every object read: it answers only for a
// marked window and leaves everything else to Qt. The plain widget's interface with the
// dialog's role: its name (the title), states and children stay Qt's.
QAccessibleInterface* dialogInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || className != QLatin1String("QWidget") || !widget->isWindow() ||
        !widget->property(DialogProperty).toBool()) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Dialog);
}

} // namespace

void readAsDialog(QWidget* window) {
    static const bool installed = [] {
        QAccessible::installFactory(&dialogInterface);
        return true;
    }();
    static_cast<void>(installed);
    window->setProperty(DialogProperty, true);
}

} // namespace vocalert::runtime
