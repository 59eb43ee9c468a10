/*
 * Passes recordings between the working folder and the current store, comparing copies by
 * modification time. Sharing sends the local file and stamps it with the time the store gives
 * back; refreshing asks for a recording kept after that stamp and replaces the local copy when
 * there is one. Names are checked before any path or store is touched.
 */
#include "store/recordings.h"

#include "core/error_state.h"
#include "store/current_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vocalert::store {

namespace {

Status fileError() {
    runtime::setError(runtime::ErrorCode::AccessDenied);
    return Status::fromCurrentError();
}

// Gives the copy the time the store kept the recording (a file's times are set only on an
// open file).
void stampKept(const QString& waveFile, const QDateTime& kept) {
    // Opened without truncating, so the sound stays, and only if it exists, so no empty file is
    // made.
    QFile file(waveFile);
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        file.setFileTime(kept, QFileDevice::FileModificationTime);
    }
}

} // namespace

// A name such as a.wav passes, while ../a.wav and .a.wav are refused.
bool isRecordingName(const QString& waveFile) {
    return !waveFile.isEmpty() && !waveFile.startsWith(QLatin1Char('.')) &&
           !waveFile.contains(QLatin1Char('/')) && !waveFile.contains(QLatin1Char('\\')) &&
           !waveFile.contains(QChar(0));
}

Status shareRecording(const QString& waveFile) {
    if (!isRecordingName(waveFile)) {
        return fileError();
    }
    QFile file(waveFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return fileError();
    }
    const QByteArray sound = file.readAll();
    file.close();
    Result<QDateTime> kept = currentBackend().keepRecording(waveFile, sound);
    if (!kept.ok()) {
        return kept.status();
    }
    // An invalid time means the store has none to give, and the file keeps its own. Otherwise the
    // stamp matters: if this station's clock wrote 12:05 for a recording kept at 12:00, one kept
    // by another station at 12:03 would look older and not be fetched.
    if (kept.value().isValid()) {
        stampKept(waveFile, kept.value());
    }
    runtime::clearError();
    return {};
}

Status forgetRecording(const QString& waveFile) {
    if (!isRecordingName(waveFile)) {
        return fileError();
    }
    return currentBackend().forgetRecording(waveFile);
}

Status refreshRecording(const QString& waveFile) {
    if (!isRecordingName(waveFile)) {
        return fileError();
    }
    const QFileInfo local(waveFile);
    // With no local copy the time stays invalid, which asks for whatever the store holds.
    const QDateTime since = local.exists() ? local.lastModified() : QDateTime();
    Result<std::optional<ReminderBackend::KeptRecording>> newer =
        currentBackend().recordingAfter(waveFile, since);
    if (!newer.ok()) {
        return newer.status();
    }
    if (!newer.value()) {
        runtime::clearError();
        return {};
    }
    // Written whole beside the old copy and renamed over it: a play never meets half a file.
    QSaveFile copy(waveFile);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(newer.value()->sound) < 0 ||
        !copy.commit()) {
        return fileError();
    }
    // Done after the commit, since the rename puts a new file in place. The next refresh then asks
    // only for recordings later than this one.
    stampKept(waveFile, newer.value()->kept);
    runtime::clearError();
    return {};
}

} // namespace vocalert::store
