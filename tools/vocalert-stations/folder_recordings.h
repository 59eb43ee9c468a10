#pragma once
// The recordings of the working folder (the current directory): read for an export, and
// written by an import so that they appear only once the reminders are committed.

#include "store/status.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace stations_tool {

// The bytes of wave file `name` in the working folder; nothing when it holds no such file
// (or `name` is not a bare file name); the runtime's file error when it cannot be read.
vocalert::store::Result<std::optional<QByteArray>> readFolderRecording(const QString& name);

// Recordings for the working folder, kept aside in a hidden folder of it (the same file
// system, so that each moves into place with a rename) until install() moves them in. A
// copy that fails never installs them; they go with the hidden folder.
class StagedRecordings {
public:
    StagedRecordings();
    StagedRecordings(const StagedRecordings&) = delete;
    StagedRecordings& operator=(const StagedRecordings&) = delete;

    // Keeps `sound` as wave file `name`, to be dated `kept` (the time the server kept it, so
    // that a station working here finds its copy up to date).
    vocalert::store::Status stage(const QString& name, const QByteArray& sound,
                                  const QDateTime& kept);
    // Moves every staged recording into the working folder, over a file of its name (a
    // symbolic link is replaced, never followed).
    vocalert::store::Status install();
    int count() const { return int(staged_.size()); }

private:
    struct Staged {
        QString name;
        QString path;
    };
    QTemporaryDir dir_;
    std::vector<Staged> staged_;
};

} // namespace stations_tool
