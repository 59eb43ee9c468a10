#include "runtime/desktop_notification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

namespace vocalert::runtime {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString ApplicationName = QStringLiteral("Vocalert");
const QString ActionsCapability = QStringLiteral("actions");
// Let the service decide how long the notification stays.
constexpr qint32 ServiceDefaultTimeout = -1;
// How many notifications with buttons are remembered at most: a service that keeps its
// notifications and never says one closed must not make the list grow without end.
constexpr std::size_t MaxRemembered = 64;

// Whether the session has a bus to use. Without one, libdbus would try to start a bus of
// its own ("autolaunch"), which a notification is no reason for.
bool sessionHasBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

QDBusMessage notifyCall(const QString& summary, const QString& body, const QStringList& actions) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    call << ApplicationName << quint32(0) << QString() << summary << notificationBody(body)
         << actions << QVariantMap() << ServiceDefaultTimeout;
    return call;
}

// The notifications with buttons that this program has on the screen, by the service's
// id, and what each of their buttons does. The service tells every client of every
// action chosen and every notification closed; only ids this program got are its own.
class ActionListener : public QObject {
    Q_OBJECT
public:
    explicit ActionListener(QDBusConnection bus) : QObject(QCoreApplication::instance()) {
        bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(actionInvoked(uint, QString)));
        bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                    SLOT(notificationClosed(uint, uint)));
        // Another service numbers its notifications anew: the ids held stand for nothing.
        auto* watcher =
            new QDBusServiceWatcher(Service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this] { shown_.clear(); });
    }

    void remember(uint id, NotificationActionHandler handler) {
        if (shown_.size() >= MaxRemembered) {
            shown_.pop_front();
        }
        shown_.emplace_back(id, std::move(handler));
    }

public slots:
    void actionInvoked(uint id, const QString& key) {
        NotificationActionHandler handler = take(id);
        if (!handler) {
            return;
        }
        // Chosen once: the notification has done its work.
        QDBusConnection::sessionBus().send(
            QDBusMessage::createMethodCall(Service, Path, Interface,
                                           QStringLiteral("CloseNotification"))
            << id);
        handler(key);
    }

    void notificationClosed(uint id, uint /*reason*/) { (void)take(id); }

private:
    NotificationActionHandler take(uint id) {
        const auto it = std::find_if(shown_.begin(), shown_.end(),
                                     [id](const auto& entry) { return entry.first == id; });
        if (it == shown_.end()) {
            return {};
        }
        NotificationActionHandler handler = std::move(it->second);
        shown_.erase(it);
        return handler;
    }

    std::deque<std::pair<uint, NotificationActionHandler>> shown_;
};

ActionListener& listener(QDBusConnection& bus) {
    static QPointer<ActionListener> instance;
    if (instance.isNull()) {
        instance = new ActionListener(bus);
    }
    return *instance;
}

// Whether the bus is there to send on; the session bus once connected, or nothing.
std::optional<QDBusConnection> connectedBus() {
    if (!sessionHasBus()) {
        return std::nullopt;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    return bus;
}

void send(const QString& summary, const QString& body) {
    std::optional<QDBusConnection> bus = connectedBus();
    if (!bus) {
        return;
    }
    // Sent without waiting for the answer: when no service is there, the bus answers
    // with an error that nobody needs to read.
    bus->send(notifyCall(summary, body, {}));
}

// Sends the notification with its buttons and remembers the id the service gives it.
void sendWithActions(QDBusConnection bus, const QString& summary, const QString& body,
                     const QStringList& actions, NotificationActionHandler onAction) {
    ActionListener& actionListener = listener(bus);
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(notifyCall(summary, body, actions)),
                                               &actionListener);
    QObject::connect(
        answer, &QDBusPendingCallWatcher::finished, &actionListener,
        [&actionListener, onAction = std::move(onAction)](QDBusPendingCallWatcher* call) mutable {
            const QDBusPendingReply<uint> reply = *call;
            if (!reply.isError()) {
                actionListener.remember(reply.value(), std::move(onAction));
            }
            call->deleteLater();
        });
}

// Asks the service whether it shows buttons, then sends the notification with them or
// without.
void ask(const QString& summary, const QString& body, const QStringList& actions,
         NotificationActionHandler onAction) {
    std::optional<QDBusConnection> bus = connectedBus();
    if (!bus) {
        return;
    }
    ActionListener& actionListener = listener(*bus);
    auto* answer = new QDBusPendingCallWatcher(
        bus->asyncCall(QDBusMessage::createMethodCall(Service, Path, Interface,
                                                      QStringLiteral("GetCapabilities"))),
        &actionListener);
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, &actionListener,
                     [bus = *bus, summary, body, actions,
                      onAction = std::move(onAction)](QDBusPendingCallWatcher* call) mutable {
                         const QDBusPendingReply<QStringList> reply = *call;
                         call->deleteLater();
                         if (reply.isError()) {
                             return; // no service: nothing to show
                         }
                         if (reply.value().contains(ActionsCapability)) {
                             sendWithActions(bus, summary, body, actions, std::move(onAction));
                         } else {
                             bus.send(notifyCall(summary, body, {}));
                         }
                     });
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

void showDesktopNotification(const QString& summary, const QString& body,
                             const std::vector<NotificationAction>& actions,
                             NotificationActionHandler onAction) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return;
    }
    if (actions.empty() || !onAction) {
        showDesktopNotification(summary, body);
        return;
    }
    // Key, label, key, label: the form the service takes them in.
    QStringList pairs;
    for (const NotificationAction& action : actions) {
        pairs << action.key << action.label;
    }
    QMetaObject::invokeMethod(
        app,
        [summary, body, pairs, onAction = std::move(onAction)]() mutable {
            ask(summary, body, pairs, std::move(onAction));
        },
        Qt::QueuedConnection);
}

} // namespace vocalert::runtime

#include "desktop_notification.moc"
