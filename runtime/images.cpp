/*
 * Finds a linked picture by the name a description gives it and loads it as an icon or a pixmap,
 * giving a null one when nothing matches.
 */
#include "runtime/images.h"

#include <QFile>
#include <QFileInfo>

namespace vocalert::runtime {

QString imagePath(const QString& name) {
    QString base = name.trimmed();
    if (base.startsWith(QLatin1Char('~'))) {
        base.remove(0, 1);
    }
    // Drops folder and extension: "~RCDN2.ICO" becomes "rcdn2". Resource paths are case-sensitive,
    // hence the lower case.
    base = QFileInfo(base).completeBaseName().toLower();
    if (base.isEmpty()) {
        return {};
    }
    // The first match wins: icons before images, and svg before png within each.
    for (const char* folder : {"icons", "images"}) {
        for (const char* ext : {"svg", "png"}) {
            const QString path = QStringLiteral(":/vocalert/%1/%2.%3")
                                     .arg(QLatin1String(folder), base, QLatin1String(ext));
            if (QFile::exists(path)) {
                return path;
            }
        }
    }
    return {};
}

QIcon iconFor(const QString& name) {
    const QString path = imagePath(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QPixmap pictureFor(const QString& name) {
    const QString path = imagePath(name);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

} // namespace vocalert::runtime
