#pragma once
// Reading a window as assistive tools do, through Qt's accessibility interface.

#include <QAccessible>
#include <QString>
#include <QStringList>

class QWidget;

namespace vocalert::testing {

// Every control of the window under `top` that can take the focus and has no name, as
// "role objectName". The cells of lists are read by their values and are not counted; the
// list itself is.
QStringList unnamedFocusable(QWidget* top);

// The interface of a widget, or nullptr.
QAccessibleInterface* accessibleOf(QWidget* widget);
QString accessibleName(QWidget* widget);
QString accessibleDescription(QWidget* widget);

} // namespace vocalert::testing
