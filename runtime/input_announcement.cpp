#include "runtime/input_announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStatusBar>
#include <QVariant>
#include <QWidget>

namespace vocalert::runtime {

namespace {

constexpr const char* NotificationProperty = "vocalertNotification";
const QString AnnouncementName = QStringLiteral("inputAnnouncement");

// A plain widget marked as the notification reads with that role, named by its message.
QAccessibleInterface* notificationInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || className != QLatin1String("QWidget") ||
        !widget->property(NotificationProperty).toBool()) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Notification);
}

QWidget* makeAnnouncement(QStatusBar* bar) {
    static const bool installed = [] {
        QAccessible::installFactory(&notificationInterface);
        return true;
    }();
    static_cast<void>(installed);
    auto* note = new QWidget(bar);
    note->setObjectName(AnnouncementName);
    note->setProperty(NotificationProperty, true);
    note->setFocusPolicy(Qt::NoFocus);
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setGeometry(0, 0, 0, 0); // nothing to see: zone 1 shows the message
    note->hide();
    return note;
}

} // namespace

QWidget* inputAnnouncement(QWidget* frame) {
    QStatusBar* bar = frame ? frame->findChild<QStatusBar*>() : nullptr;
    return bar ? bar->findChild<QWidget*>(AnnouncementName, Qt::FindDirectChildrenOnly) : nullptr;
}

void announceInputMessage(QWidget* frame, const QString& message) {
    QStatusBar* bar = frame ? frame->findChild<QStatusBar*>() : nullptr;
    if (!bar) {
        return;
    }
    QWidget* note = inputAnnouncement(frame);
    if (message.isEmpty()) {
        if (note) {
            note->hide();
        }
        return;
    }
    if (!note) {
        note = makeAnnouncement(bar);
    }
    // Hidden first: a message that replaces another (or repeats it) shows anew, and is
    // spoken again.
    note->hide();
    note->setAccessibleName(message);
    note->show();
}

} // namespace vocalert::runtime
