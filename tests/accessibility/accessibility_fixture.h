#pragma once
// Reading a window as assistive tools do, through Qt's accessibility interface.

#include <QAccessible>
#include <QString>
#include <QStringList>

class QWidget;

namespace vocalert::testing {

// Every control shown in the window under `top` that has no name, as "role objectName
// (class)": whatever a user can reach by the keyboard or the pointer, also the parts of a
// composite control that take no focus of their own (a date spin's calendar button). The
// cells of lists are read by their values and are not counted; the list itself is. Texts,
// panes and groupings are not controls; the windows are read by their titles elsewhere.
QStringList unnamedControls(QWidget* top);

// The interface of a widget, or nullptr.
QAccessibleInterface* accessibleOf(QWidget* widget);
QString accessibleName(QWidget* widget);
QString accessibleDescription(QWidget* widget);

} // namespace vocalert::testing
