/*
 * Checks file names, and copies or removes the files they name in the current directory. copyFile
 * and removeFile put each name through isBareFileName before they join it to that directory or
 * touch the disk; that order must stay, because the join itself checks nothing.
 */
#include "core/plain_file.h"

#include "core/folder_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vocalert::core {

namespace {

bool isForbiddenCharacter(QChar c) {
    if (c.isSpace() || c.category() == QChar::Other_Control) {
        return true;
    }
    switch (c.unicode()) {
    case u'/':
    case u'\\':
    case u':':
    case u'"':
    case u'*':
    case u'<':
    case u'>':
    case u'?':
    case u'|':
        return true;
    default:
        return false;
    }
}

QString inCurrentDirectory(const QString& name) {
    return QDir::current().filePath(name);
}

} // namespace

bool isBareFileName(const QString& name) {
    // "." would name the directory itself. ".." is refused anywhere, so "a..b" fails too, while
    // "a.wav" passes.
    if (name.isEmpty() || name == u"." || name.contains(u"..")) {
        return false;
    }
    for (QChar c : name) {
        if (isForbiddenCharacter(c)) {
            return false;
        }
    }
    return true;
}

PlainFileResult copyFile(const QString& source, const QString& target) {
    if (!isBareFileName(source) || !isBareFileName(target)) {
        return PlainFileResult::InvalidName;
    }
    QFile from(inCurrentDirectory(source));
    // isFile is false for a directory as well, so a source that names one gives NotFound.
    if (!QFileInfo(from).isFile()) {
        return PlainFileResult::NotFound;
    }
    if (!from.open(QIODevice::ReadOnly)) {
        return PlainFileResult::Failed;
    }
    // Written beside the target and renamed over it: readers of the old file (a sound
    // still playing it) keep what they opened, and a target that is a symbolic link is
    // replaced in the folder instead of followed.
    FolderFile to(inCurrentDirectory(target));
    if (!to.open()) {
        return PlainFileResult::Failed;
    }
    constexpr qint64 chunk = 64 * 1024;
    while (!from.atEnd()) {
        const QByteArray bytes = from.read(chunk);
        // An empty block counts as a failure only when the source reports an error; the partial
        // copy is then dropped before commit could put it over the target.
        if (bytes.isEmpty() && from.error() != QFileDevice::NoError) {
            to.cancel();
            return PlainFileResult::Failed;
        }
        if (!to.write(bytes)) {
            to.cancel();
            return PlainFileResult::Failed;
        }
    }
    return to.commit() ? PlainFileResult::Done : PlainFileResult::Failed;
}

PlainFileResult removeFile(const QString& name) {
    if (!isBareFileName(name)) {
        return PlainFileResult::InvalidName;
    }
    QFile file(inCurrentDirectory(name));
    const QFileInfo info(file);
    // exists() follows a link, so one whose target is gone looks missing; the isSymLink test keeps
    // such a link removable.
    if (!info.exists() && !info.isSymLink()) {
        return PlainFileResult::NotFound;
    }
    if (info.isDir()) {
        return PlainFileResult::Failed;
    }
    return file.remove() ? PlainFileResult::Done : PlainFileResult::Failed;
}

} // namespace vocalert::core
