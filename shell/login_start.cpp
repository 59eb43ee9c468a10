#include "shell/login_start.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vocalert::shell {

QString loginStartEntryPath() {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(configHome)) {
        const QString home = qEnvironmentVariable("HOME");
        if (!QDir::isAbsolutePath(home)) {
            return {};
        }
        configHome = home + QStringLiteral("/.config");
    }
    // The menu entry's name: a desktop that lists autostart entries shows the same program.
    return QDir::cleanPath(configHome + QStringLiteral("/autostart/org.vocalert.Vocalert.desktop"));
}

bool startsAtLogin() {
    const QString path = loginStartEntryPath();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QByteArray loginStartEntryText() {
    return QByteArrayLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Vocalert\n"
                             "GenericName=Spoken Reminders\n"
                             "Comment=Record spoken reminders and hear them at their date and "
                             "time\n"
                             "Icon=org.vocalert.Vocalert\n"
                             "Exec=vocalert-desktop\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n");
}

bool setStartAtLogin(bool on) {
    const QString path = loginStartEntryPath();
    if (path.isEmpty()) {
        return false;
    }
    if (!on) {
        // A link of the entry's name is removed, not followed.
        const QFileInfo info(path);
        return !(info.exists() || info.isSymLink()) || QFile::remove(path);
    }
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return false;
    }
    // Written beside its place and renamed over it: the desktop never reads half an entry.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(loginStartEntryText());
    return file.commit();
}

} // namespace vocalert::shell
