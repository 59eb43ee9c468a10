#include "runtime/active_owner.h"

#include <QApplication>
#include <QWidget>

namespace vocalert::runtime {

QWidget* activeOwner() {
    QWidget* owner = QApplication::activeWindow();
    while (owner != nullptr && !owner->isVisible()) {
        QWidget* above = owner->parentWidget();
        owner = above != nullptr ? above->window() : nullptr;
    }
    return owner;
}

} // namespace vocalert::runtime
