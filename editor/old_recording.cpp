#include "editor/old_recording.h"

#include "core/folder_file.h"
#include "core/plain_file.h"

#include <QDir>
#include <QFile>

namespace vocalert::editor {

namespace {

QString inCurrentDirectory(const QString& name) {
    return QDir::current().filePath(name);
}

} // namespace

void OldRecording::take(const QString& name) {
    core::copyFile(name, BackupWaveFile);
    keep(name);
}

void OldRecording::keep(const QString& name) {
    name_ = name;
    taken_ = true;
    QFile file(inCurrentDirectory(name));
    existed_ = file.open(QIODevice::ReadOnly);
    contents_ = existed_ ? file.readAll() : QByteArray();
    if (existed_ && file.error() != QFileDevice::NoError) {
        // A copy that could not be read completely cannot be put back; the file is then
        // left as the form leaves it.
        taken_ = false;
    }
}

void OldRecording::putBack() const {
    if (!taken_) {
        return;
    }
    if (!existed_) {
        core::removeFile(name_);
        return;
    }
    // Replaced in one step: a write that fails half-way leaves the file as it was, and a
    // name that became a symbolic link is replaced in the folder, not followed.
    core::replaceFolderFile(inCurrentDirectory(name_), contents_);
}

} // namespace vocalert::editor
