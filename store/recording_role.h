#pragma once
// A store's recording role: the recordings shared with the other stations
// (store/recordings.h). The file shares its folder, and so its recordings, already: it keeps
// none and has none newer.

#include "store/status.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vocalert::store {

class RecordingRole {
public:
    virtual ~RecordingRole() = default;

    // The sound of wave file `name`; gives the time the store kept it at.
    virtual Result<QDateTime> keepRecording(const QString& name, const QByteArray& sound) = 0;
    // The sound of `name` when the store holds one kept after `since` (any, for an invalid
    // `since`), with the time it was kept; nothing when it holds none newer.
    struct KeptRecording {
        QByteArray sound;
        QDateTime kept;
    };
    virtual Result<std::optional<KeptRecording>> recordingAfter(const QString& name,
                                                                const QDateTime& since) = 0;
    // The recording of a deleted reminder is kept no more (none kept is no failure).
    virtual Status forgetRecording(const QString& name) = 0;

protected:
    RecordingRole() = default;
    RecordingRole(const RecordingRole&) = default;
    RecordingRole& operator=(const RecordingRole&) = default;
};

} // namespace vocalert::store
