/*
 * Shows a row of tabs numbered from 1, while QTabWidget counts from 0. A pick by the user or
 * through choose raises events; setCurrentTab moves the sheet silently.
 */
#include "runtime/control.h"

#include <QSignalBlocker>
#include <QTabWidget>

namespace vocalert::runtime {

namespace {
QTabWidget* tabsOf(const Control& control) {
    return static_cast<QTabWidget*>(control.widget());
}
} // namespace

void TabSheetControl::build(QWidget* parent) {
    auto* tabs = new QTabWidget(parent);
    // Filled before the signal is connected: the first tab added becomes current, which would
    // raise events during the build.
    for (const QString& text : description_.items) {
        tabs->addTab(new QWidget, text); // the controls over the sheet are the window's
    }
    // Only the user's picks come through: setCurrentTab blocks the signal.
    QObject::connect(tabs, &QTabWidget::currentChanged, context(), [this](int) {
        // The tab has already switched when both events go out.
        raise(EventKind::TabChanging);
        raise(EventKind::NewSelection);
    });
    setWidget(tabs);
}

int TabSheetControl::currentTab() const {
    // With no tabs the index is -1, so this gives 0, as without a widget.
    return tabsOf(*this) ? tabsOf(*this)->currentIndex() + 1 : 0;
}

void TabSheetControl::setCurrentTab(int tab) {
    QTabWidget* tabs = tabsOf(*this);
    if (!tabs || tab < 1 || tab > tabs->count()) {
        return;
    }
    const QSignalBlocker quiet(tabs);
    tabs->setCurrentIndex(tab - 1);
}

void TabSheetControl::choose(int tab) {
    QTabWidget* tabs = tabsOf(*this);
    if (tabs && tabs->isEnabled() && tab >= 1 && tab <= tabs->count()) {
        tabs->setCurrentIndex(tab - 1);
    }
}

int TabSheetControl::tabCount() const {
    return tabsOf(*this) ? tabsOf(*this)->count() : 0;
}

} // namespace vocalert::runtime
