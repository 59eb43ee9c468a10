// A small desktop notification service for the tests: it takes the name
// org.freedesktop.Notifications on the session bus and appends every notification it gets
// to a file, one JSON object a line ({"app_name", "summary", "body", "expire_timeout"}), so
// that a test can see what the program sent.
//
//   notification_test_service FILE
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusError>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

class Notifications : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    Notifications(QObject* parent, QString logPath)
        : QDBusAbstractAdaptor(parent), logPath_(std::move(logPath)) {}

public slots:
    QStringList GetCapabilities() {
        return {QStringLiteral("body"), QStringLiteral("body-markup")};
    }

    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("Vocalert tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("notification_test_service");
    }

    uint Notify(const QString& appName, uint /*replacesId*/, const QString& /*appIcon*/,
                const QString& summary, const QString& body, const QStringList& /*actions*/,
                const QVariantMap& /*hints*/, int expireTimeout) {
        QJsonObject line;
        line[QStringLiteral("app_name")] = appName;
        line[QStringLiteral("summary")] = summary;
        line[QStringLiteral("body")] = body;
        line[QStringLiteral("expire_timeout")] = expireTimeout;
        QFile log(logPath_);
        if (log.open(QIODevice::Append)) {
            log.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        }
        return ++lastId_;
    }

    void CloseNotification(uint /*id*/) {}

private:
    QString logPath_;
    uint lastId_ = 0;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: notification_test_service FILE\n");
        return 2;
    }
    QObject root;
    new Notifications(&root, app.arguments()[1]);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &root) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "cannot serve notifications: %s\n",
                     qPrintable(bus.lastError().message()));
        return 2;
    }
    return app.exec();
}

#include "notification_service_main.moc"
