#include "runtime/desktop_notification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

namespace vocalert::runtime {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString ApplicationName = QStringLiteral("Vocalert");
// Let the service decide how long the notification stays.
constexpr qint32 ServiceDefaultTimeout = -1;

// Whether the session has a bus to use. Without one, libdbus would try to start a bus of
// its own ("autolaunch"), which a notification is no reason for.
bool sessionHasBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

void send(const QString& summary, const QString& body) {
    if (!sessionHasBus()) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    call << ApplicationName << quint32(0) << QString() << summary << notificationBody(body)
         << QStringList() << QVariantMap() << ServiceDefaultTimeout;
    // Sent without waiting for the answer: when no service is there, the bus answers
    // with an error that nobody needs to read.
    bus.send(call);
}

} // namespace

QString notificationBody(const QString& text) {
    return text.toHtmlEscaped();
}

void showDesktopNotification(const QString& summary, const QString& body) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return;
    }
    // Queued: connecting to the bus the first time takes a round trip, which the caller
    // must not wait for.
    QMetaObject::invokeMethod(
        app, [summary, body] { send(summary, body); }, Qt::QueuedConnection);
}

} // namespace vocalert::runtime
