#include "shell/login_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace vocalert::shell {

namespace {

const QString LauncherName = QStringLiteral("vocalert-desktop");

// An absolute path, links resolved where the file is there.
QString resolved(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isWithin(const QString& path, const QString& root) {
    if (root.isEmpty()) {
        return false;
    }
    const QString cleanRoot = resolved(root);
    return path == cleanRoot || path.startsWith(cleanRoot + QLatin1Char('/'));
}

// The data folder that the launcher starts the program in (see vocalert-desktop).
QString launcherFolder() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(dataHome)) {
        const QString home = qEnvironmentVariable("HOME");
        if (!QDir::isAbsolutePath(home)) {
            return {};
        }
        dataHome = home + QStringLiteral("/.local/share");
    }
    return resolved(dataHome + QStringLiteral("/vocalert"));
}

// One argument of Exec, quoted as the desktop entry specification says: in double quotes,
// with `"`, "`", `$` and `\` escaped by a backslash; `%` doubled, as field codes begin with it.
QString quotedArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        } else if (c == QLatin1Char('%')) {
            quoted += QLatin1Char('%');
        }
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// A value of the type string: backslash, line breaks and tabs escaped.
QString escapedValue(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\')) {
            escaped += QStringLiteral("\\\\");
        } else if (c == QLatin1Char('\n')) {
            escaped += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\t')) {
            escaped += QStringLiteral("\\t");
        } else if (c == QLatin1Char('\r')) {
            escaped += QStringLiteral("\\r");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

LoginStart loginStartFor(const QString& program, const QString& folder,
                         const QStringList& temporaryRoots) {
    const QString exec = resolved(program);
    const QString where = resolved(folder);
    for (const QString& root : temporaryRoots) {
        for (const QString& path : {where, exec}) {
            if (isWithin(path, root)) {
                return {.refusal =
                            QStringLiteral("Vocalert was started from %1, in a temporary folder "
                                           "that may be gone at the next login, so no login "
                                           "entry was written. Start Vocalert from a folder "
                                           "that is kept and choose Start at Login again.")
                                .arg(QDir::toNativeSeparators(path))};
            }
        }
    }
    const QString launcher = QFileInfo(exec).dir().filePath(LauncherName);
    if (QFileInfo(launcher).isExecutable() && where == launcherFolder()) {
        return {.exec = launcher};
    }
    return {.exec = exec, .folder = where};
}

LoginStart loginStartOfThisProgram() {
    QStringList roots{QStringLiteral("/tmp"), QDir::tempPath()};
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtimeDir)) {
        roots << runtimeDir;
    }
    return loginStartFor(QCoreApplication::applicationFilePath(), QDir::currentPath(), roots);
}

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

QByteArray loginStartEntryText(const LoginStart& start) {
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Vocalert\n"
                                  "GenericName=Spoken Reminders\n"
                                  "Comment=Record spoken reminders and hear them at their date "
                                  "and time\n"
                                  "Icon=org.vocalert.Vocalert\n");
    // Straight into the tray: at login the program reminds without a window in the way (it
    // shows its frame where the desktop has no tray).
    text += QStringLiteral("Exec=") + escapedValue(quotedArgument(start.exec)) + QLatin1Char(' ') +
            TrayOption + QLatin1Char('\n');
    if (!start.folder.isEmpty()) {
        text += QStringLiteral("Path=") + escapedValue(start.folder) + QLatin1Char('\n');
    }
    text += QStringLiteral("Terminal=false\n"
                           "X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

bool setStartAtLogin(bool on, const LoginStart& start) {
    const QString path = loginStartEntryPath();
    if (path.isEmpty()) {
        return false;
    }
    if (!on) {
        // A link of the entry's name is removed, not followed.
        const QFileInfo info(path);
        return !(info.exists() || info.isSymLink()) || QFile::remove(path);
    }
    if (!start.refusal.isEmpty() || start.exec.isEmpty() ||
        !QDir().mkpath(QFileInfo(path).path())) {
        return false;
    }
    // Written beside its place and renamed over it: the desktop never reads half an entry.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(loginStartEntryText(start));
    return file.commit();
}

} // namespace vocalert::shell
