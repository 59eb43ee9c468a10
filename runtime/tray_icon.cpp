/*
 * Shows the tray icon and passes clicks and menu choices to the frame as Accepted events. The
 * constructor builds and connects the menu, shows the icon and records it in a file-wide pointer,
 * through which noteTrayPlay() finds it. The frame is held weakly and checked before each use, as
 * it may be gone before the icon.
 */
#include "runtime/tray_icon.h"

#include "runtime/images.h"
#include "runtime/window.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace vocalert::runtime {

namespace {

constexpr int MarkSize = 32;

TrayIcon* shownIcon = nullptr; // the program shows one icon at most

// The plain icon with a red dot in its lower right quarter, drawn once.
QIcon markedIcon(const QIcon& plain) {
    QPixmap picture = plain.pixmap(MarkSize, MarkSize);
    // An icon without a picture gives a null pixmap, which cannot be painted on; a new pixmap has
    // undefined contents until filled.
    if (picture.isNull()) {
        picture = QPixmap(MarkSize, MarkSize);
        picture.fill(Qt::transparent);
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(220, 0, 0));
    // For a picture 32 wide the dot is 16 across and starts at 15, so it ends at 31 and leaves one
    // pixel for the outer half of its white rim.
    const int d = picture.width() / 2;
    painter.drawEllipse(picture.width() - d - 1, picture.height() - d - 1, d, d);
    painter.end();
    return QIcon(picture);
}

} // namespace

bool systemTrayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

// plain_ must be declared before withMark_, which is drawn from it.
TrayIcon::TrayIcon(Window& frame, const QString& iconName,
                   const std::vector<MenuItemDescription>& items, FieldId clickField,
                   FieldId doubleClickField)
    : frame_(&frame), menu_(std::make_unique<QMenu>()), icon_(std::make_unique<QSystemTrayIcon>()),
      plain_(iconFor(iconName)), withMark_(markedIcon(plain_)) {
    menu_->setAccessibleName(QStringLiteral("Vocalert tray menu"));
    for (const MenuItemDescription& item : items) {
        if (item.separator) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(item.text);
        // setItemEnabled() finds the item by this property.
        action->setProperty("field", item.field.number());
        action->setStatusTip(item.statusMessage);
        action->setToolTip(item.statusMessage);
        // Copied because the handler outlives the caller's list.
        const FieldId field = item.field;
        QObject::connect(action, &QAction::triggered, action, [this, field] {
            if (frame_) {
                frame_->userEvent({EventKind::Accepted, field});
            }
        });
    }
    // Opening the menu is looking at the program: the mark has been seen.
    QObject::connect(menu_.get(), &QMenu::aboutToShow, menu_.get(), [this] {
        setMarked(false);
        // Looked up as the menu opens, so it may be set after construction; calling an empty
        // function would throw.
        if (beforeMenu_) {
            beforeMenu_();
        }
    });
    QObject::connect(
        icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
        [this, clickField, doubleClickField](QSystemTrayIcon::ActivationReason reason) {
            if (!frame_) {
                return;
            }
            // Other reasons, such as a middle click, send nothing.
            if (reason == QSystemTrayIcon::Trigger) {
                frame_->userEvent({EventKind::Accepted, clickField});
            } else if (reason == QSystemTrayIcon::DoubleClick) {
                frame_->userEvent({EventKind::Accepted, doubleClickField});
            }
        });
    icon_->setIcon(plain_);
    icon_->setToolTip(QStringLiteral("Vocalert"));
    // The icon does not own the menu; menu_ is declared before icon_, so it is destroyed after it.
    icon_->setContextMenu(menu_.get());
    icon_->show();
    shownIcon = this;
}

TrayIcon::~TrayIcon() {
    // Only the recorded icon clears the pointer, so a newer one stays recorded.
    if (shownIcon == this) {
        shownIcon = nullptr;
    }
    icon_->hide();
}

void TrayIcon::setBeforeMenu(std::function<void()> beforeMenu) {
    beforeMenu_ = std::move(beforeMenu);
}

void noteTrayPlay() {
    if (shownIcon && shownIcon->frame_ && shownIcon->frame_->isHidden()) {
        shownIcon->setMarked(true);
    }
}

void TrayIcon::setToolTip(const QString& text) {
    if (icon_->toolTip() != text) {
        icon_->setToolTip(text);
    }
}

QString TrayIcon::toolTip() const {
    return icon_->toolTip();
}

void TrayIcon::showMessage(const QString& title, const QString& text) {
    icon_->showMessage(title, text, plain_);
}

void TrayIcon::setItemEnabled(FieldId field, bool enabled) {
    for (QAction* action : menu_->actions()) {
        // A separator lacks the property and reads as 0.
        if (action->property("field").toInt() == field) {
            action->setEnabled(enabled);
        }
    }
}

void TrayIcon::setMarked(bool marked) {
    // Keeps marked_ and the picture shown in step, and leaves the icon alone when nothing changes.
    if (marked_ != marked) {
        marked_ = marked;
        icon_->setIcon(marked ? withMark_ : plain_);
    }
}

} // namespace vocalert::runtime
