/*
 * Reads recordings from the current directory and puts new ones there in two steps. stage() writes
 * each sound to a file in a temporary folder, and install() later renames them all to their own
 * names, so callers stage everything first and install once the rest has succeeded. The temporary
 * folder goes with the object, along with whatever was not installed. The current directory must
 * stay the same from construction to install().
 */
#include "folder_recordings.h"

#include "store/recordings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace stations_tool {

using vocalert::store::Result;
using vocalert::store::Status;

namespace {

// A file of the folder that could not be read or written: its path and the system's text.
Status fileError(const QString& path, const QString& why) {
    return Status::driver(QString(), QStringLiteral("%1: %2").arg(path, why));
}

} // namespace

Result<std::optional<QByteArray>> readFolderRecording(const QString& name) {
    // A name with a path in it counts as no recording, not as a failure, so nothing outside the
    // folder is read.
    if (!vocalert::store::isRecordingName(name)) {
        return std::optional<QByteArray>();
    }
    const QFileInfo info(name);
    if (!info.exists() || !info.isFile()) {
        return std::optional<QByteArray>();
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return fileError(QDir::current().filePath(name), file.errorString());
    }
    QByteArray sound = file.readAll();
    // readAll() returns what it got even after an error, so only this check tells a short read
    // from a short or empty file.
    if (file.error() != QFileDevice::NoError) {
        return fileError(QDir::current().filePath(name), file.errorString());
    }
    return std::optional<QByteArray>(std::move(sound));
}

StagedRecordings::StagedRecordings()
    : dir_(QDir::current().filePath(QStringLiteral(".vocalert-stations-XXXXXX"))) {}

Status StagedRecordings::stage(const QString& name, const QByteArray& sound,
                               const QDateTime& kept) {
    if (!dir_.isValid()) {
        return fileError(dir_.path(), dir_.errorString());
    }
    // The count so far names the file: the first is "0", the next "1". Staging one name twice
    // therefore makes two files, and the later one wins at install().
    Staged staged{name, dir_.filePath(QString::number(staged_.size()))};
    QFile file(staged.path);
    // The flush brings out a write error, such as a full disk, while it can still be returned.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(sound) != sound.size() || !file.flush()) {
        return fileError(staged.path, file.errorString());
    }
    // Set after the flush, since a later write would change the time again. Without a valid `kept`
    // the file keeps the time of writing.
    if (kept.isValid()) {
        file.setFileTime(kept, QFileDevice::FileModificationTime);
    }
    file.close();
    // Listed only once wholly written, so install() never moves a partial file.
    staged_.push_back(std::move(staged));
    return {};
}

Status StagedRecordings::install() {
    for (const Staged& staged : staged_) {
        // rename() replaces whatever has the name, a symbolic link included, in one step:
        // a station never meets half a recording.
        const QByteArray from = QFile::encodeName(staged.path);
        const QByteArray to = QFile::encodeName(QDir::current().filePath(staged.name));
        if (std::rename(from.constData(), to.constData()) != 0) {
            return fileError(QString::fromLocal8Bit(to),
                             QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    return {};
}

} // namespace stations_tool
