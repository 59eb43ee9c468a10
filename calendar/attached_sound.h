#pragma once
// A sound attached to a calendar alarm, made into a recording: a WAV file that libsndfile
// reads, kept byte for byte when it is in the recording format already (8-bit mono at
// 11025 samples per second, what this program records and exports), else converted to it.

#include <QByteArray>
#include <QString>

#include <optional>

namespace vocalert::calendar {

struct AttachedSound {
    std::optional<QByteArray> wave; // the recording's WAV file; nothing when not kept
    QString note;                   // what was done, or why the sound was not kept
};

AttachedSound recordingFromAttachment(const QByteArray& bytes);

} // namespace vocalert::calendar
