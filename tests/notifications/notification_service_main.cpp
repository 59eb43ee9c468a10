// A small desktop notification service for the tests: it takes the name
// org.freedesktop.Notifications on the session bus and appends every notification it gets
// to a file, one JSON object a line ({"id", "app_name", "summary", "body", "actions",
// "expire_timeout"}), and every notification a client closes as {"closed": id}, so that a
// test can see what the program sent.
//
// It offers buttons (the "actions" capability) unless the client asked it not to, and it
// takes orders from the tests on an interface of its own, org.vocalert.TestNotifications
// at /org/vocalert/TestNotifications:
//   OfferActions(bool)          whether GetCapabilities names "actions" to the caller
//                               (each client asks for itself: tests run side by side)
//   InvokeAction(uint, string)  does what a user's click on a button does: ActionInvoked
//                               with the id and key, then NotificationClosed (reason 2,
//                               dismissed by the user), as services close a notification
//                               whose button was used; an error for an id never given
//
//   notification_test_service FILE
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

namespace {

constexpr uint ReasonDismissed = 2;
constexpr uint ReasonClosedByCall = 3;

} // namespace

class Notifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit Notifications(QString logPath) : logPath_(std::move(logPath)) {}

    void setOffersActions(const QString& client, bool offers) {
        if (offers) {
            withoutActions_.remove(client);
        } else {
            withoutActions_.insert(client);
        }
    }

    bool gave(uint id) const { return id >= 1 && id <= lastId_; }

    void invoke(uint id, const QString& key) {
        emit ActionInvoked(id, key);
        emit NotificationClosed(id, ReasonDismissed);
    }

public slots:
    QStringList GetCapabilities() {
        QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup")};
        if (!withoutActions_.contains(message().service())) {
            capabilities << QStringLiteral("actions");
        }
        return capabilities;
    }

    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("Vocalert tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("notification_test_service");
    }

    uint Notify(const QString& appName, uint /*replacesId*/, const QString& /*appIcon*/,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& /*hints*/, int expireTimeout) {
        QJsonObject line;
        line[QStringLiteral("id")] = qint64(++lastId_);
        line[QStringLiteral("app_name")] = appName;
        line[QStringLiteral("summary")] = summary;
        line[QStringLiteral("body")] = body;
        line[QStringLiteral("actions")] = QJsonArray::fromStringList(actions);
        line[QStringLiteral("expire_timeout")] = expireTimeout;
        log(line);
        return lastId_;
    }

    void CloseNotification(uint id) {
        log(QJsonObject{{QStringLiteral("closed"), qint64(id)}});
        emit NotificationClosed(id, ReasonClosedByCall);
    }

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    void log(const QJsonObject& line) {
        QFile file(logPath_);
        if (file.open(QIODevice::Append)) {
            file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        }
    }

    QString logPath_;
    uint lastId_ = 0;
    QSet<QString> withoutActions_; // the clients that asked for no buttons
};

class Control : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vocalert.TestNotifications")
public:
    explicit Control(Notifications& notifications) : notifications_(notifications) {}

public slots:
    void OfferActions(bool offer) { notifications_.setOffersActions(message().service(), offer); }

    void InvokeAction(uint id, const QString& key) {
        if (!notifications_.gave(id)) {
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no notification %1").arg(id));
            return;
        }
        notifications_.invoke(id, key);
    }

private:
    Notifications& notifications_;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: notification_test_service FILE\n");
        return 2;
    }
    Notifications notifications(app.arguments()[1]);
    Control control(notifications);
    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals;
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                            exported) ||
        !bus.registerObject(QStringLiteral("/org/vocalert/TestNotifications"), &control,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "cannot serve notifications: %s\n",
                     qPrintable(bus.lastError().message()));
        return 2;
    }
    return app.exec();
}

#include "notification_service_main.moc"
