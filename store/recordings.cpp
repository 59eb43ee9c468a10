#include "store/recordings.h"

#include "core/error_state.h"
#include "core/folder_file.h"

#include <QFile>
#include <QFileInfo>

namespace vocalert::store {

namespace {

Status fileError() {
    return Status(core::ErrorCode::AccessDenied);
}

} // namespace

// A name such as a.wav passes, while ../a.wav and .a.wav are refused.
bool isRecordingName(const QString& waveFile) {
    return !waveFile.isEmpty() && !waveFile.startsWith(QLatin1Char('.')) &&
           !waveFile.contains(QLatin1Char('/')) && !waveFile.contains(QLatin1Char('\\')) &&
           !waveFile.contains(QChar(0));
}

Status shareRecording(ReminderBackend& store, const QString& waveFile) {
    if (!isRecordingName(waveFile)) {
        return fileError();
    }
    QFile file(waveFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return fileError();
    }
    const QByteArray sound = file.readAll();
    file.close();
    Result<QDateTime> kept = store.keepRecording(waveFile, sound);
    if (!kept.ok()) {
        return kept.status();
    }
    if (kept.value().isValid()) {
        // The copy carries the time the store kept it; a link in its place gets the time
        // itself, and the file it points to is left alone.
        core::setFolderFileTime(waveFile, kept.value());
    }
    core::clearError();
    return {};
}

Status forgetRecording(ReminderBackend& store, const QString& waveFile) {
    if (!isRecordingName(waveFile)) {
        return fileError();
    }
    return store.forgetRecording(waveFile);
}

Status refreshRecording(ReminderBackend& store, const QString& waveFile) {
    if (!isRecordingName(waveFile)) {
        return fileError();
    }
    const QFileInfo local(waveFile);
    const QDateTime since = local.exists() ? local.lastModified() : QDateTime();
    Result<std::optional<ReminderBackend::KeptRecording>> newer =
        store.recordingAfter(waveFile, since);
    if (!newer.ok()) {
        return newer.status();
    }
    if (!newer.value()) {
        core::clearError();
        return {};
    }
    // Written whole beside the old copy and renamed over it: a play never meets half a file,
    // and a symbolic link of the name is replaced in the folder, never written through.
    core::FolderFile copy(waveFile);
    if (!copy.open() || !copy.write(newer.value()->sound) ||
        (newer.value()->kept.isValid() && !copy.setModificationTime(newer.value()->kept)) ||
        !copy.commit()) {
        return fileError();
    }
    core::clearError();
    return {};
}

} // namespace vocalert::store
