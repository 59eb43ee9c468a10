/*
 * Builds a main window's menus, toolbar and status zones from their descriptions. Menu items and
 * toolbar buttons carry their field number and report it through the `chosen` callback, except
 * menu items with a standard action, which go to FrameActions instead. Sizes are converted to
 * pixels with the frame's font as it is at the time of the call, so the font has to be set first.
 */
#include "runtime/frame_bars.h"

#include "runtime/frame_actions.h"
#include "runtime/images.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace vocalert::runtime {

namespace {

// Scales by unit/divisor and rounds to the nearest pixel by adding half the divisor first: 50
// units at a character width of 7 give (350 + 2) / 4 = 88. Widths count in quarters of the average
// character width, heights in eighths of the font height.
int px(int du, int unit, int divisor) {
    return (du * unit + divisor / 2) / divisor;
}

void buildMenu(QMenu* menu, const std::vector<MenuItemDescription>& items, FrameActions& actions,
               const FieldChosen& chosen) {
    for (const MenuItemDescription& item : items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.text);
        action->setObjectName(item.label);
        action->setProperty("field", item.field.number());
        action->setStatusTip(item.statusMessage);
        action->setCheckable(item.checkable);
        // Copied out of the description, which the connection may outlive.
        const StdAction std = item.action;
        const FieldId field = item.field;
        // With `actions` as the context object, Qt drops the connection when it is destroyed, so
        // the captured reference is not used after that.
        QObject::connect(action, &QAction::triggered, &actions, [&actions, chosen, std, field] {
            if (std != StdAction::None) {
                actions.run(std);
            } else {
                chosen(field);
            }
        });
    }
}

} // namespace

void buildMenuBar(QMainWindow& frame, const std::vector<MenuItemDescription>& menus,
                  FrameActions& actions, const FieldChosen& chosen) {
    // Returns before menuBar() is called, since that call would create an empty bar.
    if (menus.empty()) {
        return;
    }
    QMenuBar* bar = frame.menuBar();
    for (const MenuItemDescription& m : menus) {
        QMenu* menu = bar->addMenu(m.text);
        menu->setObjectName(m.label.isEmpty() ? m.text : m.label);
        menu->menuAction()->setStatusTip(m.statusMessage);
        buildMenu(menu, m.items, actions, chosen);
        // Refilled each time the menu is about to open, so the list matches the document windows
        // open at that moment.
        if (m.action == StdAction::WindowList) {
            QObject::connect(menu, &QMenu::aboutToShow, &actions,
                             [&actions, menu] { actions.fillWindowList(menu); });
        }
    }
}

void buildToolbar(QMainWindow& frame, const ToolbarDescription& toolbar, QObject* context,
                  const FieldChosen& chosen) {
    if (toolbar.controls.empty()) {
        return;
    }
    QToolBar* bar = frame.addToolBar(QStringLiteral("Toolbar"));
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    const QFontMetrics metrics(frame.font());
    // At least 1, so that a font reporting zero metrics cannot shrink every size to nothing.
    const int cw = std::max(1, metrics.averageCharWidth());
    const int ch = std::max(1, metrics.height());
    if (toolbar.height > 0) {
        bar->setFixedHeight(px(toolbar.height, ch, 8));
    }
    for (const ControlDescription& c : toolbar.controls) {
        auto* action = new QAction(iconFor(c.icon), c.text, bar);
        action->setObjectName(c.label);
        action->setProperty("field", c.field.number());
        action->setToolTip(c.tooltip);
        action->setStatusTip(c.statusMessage.isEmpty() ? c.tooltip : c.statusMessage);
        bar->addAction(action);
        // The toolbar creates the button when the action is added, so it can be looked up only
        // after addAction.
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
            button->setObjectName(c.label);
            // An icon says nothing to a screen reader: the description names the button.
            if (!c.accessibleName.isEmpty()) {
                button->setAccessibleName(c.accessibleName);
            }
            button->setAccessibleDescription(action->statusTip());
            if (c.at.width > 0 && c.at.height > 0) {
                // At a character width of 7 and a height of 16, a 16 by 14 control becomes 28 by
                // 28 pixels, with icons of 20 by 20.
                const QSize size(px(c.at.width, cw, 4), px(c.at.height, ch, 8));
                button->setFixedSize(size);
                // The icon size belongs to the whole bar: the last control with a size of its own
                // decides it.
                bar->setIconSize(size - QSize(8, 8));
            }
        }
        const FieldId field = c.field;
        QObject::connect(action, &QAction::triggered, context, [chosen, field] { chosen(field); });
    }
}

// Gives one label per width, in the same order. The status bar owns the labels; the QPointers turn
// null once they are destroyed.
std::vector<QPointer<QLabel>> buildStatusZones(QMainWindow& frame, const std::vector<int>& widths) {
    std::vector<QPointer<QLabel>> zones;
    if (widths.empty()) {
        return zones;
    }
    QStatusBar* bar = frame.statusBar();
    bar->setSizeGripEnabled(true);
    if (auto* grip = bar->findChild<QSizeGrip*>()) {
        grip->setAccessibleName(QStringLiteral("Resize")); // it shows only dots
    }
    const QFontMetrics metrics(frame.font());
    const int cw = std::max(1, metrics.averageCharWidth());
    int zone = 1;
    for (int width : widths) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("zone%1").arg(zone++));
        // Keeps text that looks like markup from being rendered as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A positive width is fixed; zero or less makes the zone stretch, sharing the remaining
        // space equally with other such zones.
        if (width > 0) {
            label->setFixedWidth(px(width, cw, 4));
            bar->addWidget(label, 0);
        } else {
            bar->addWidget(label, 1);
        }
        zones.emplace_back(label);
    }
    return zones;
}

} // namespace vocalert::runtime
