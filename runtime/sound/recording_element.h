#pragma once
// A waveaudio element without a file ("open new type waveaudio"): it records from the
// default sound input into memory and saves what it holds as a wave file. Recording
// runs in the background on the event loop and stops by itself at its limit.

#include "runtime/sound/audio_stream.h"
#include "runtime/sound/mci_error.h"
#include "runtime/sound/wave_format.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QAudioSource;
class QIODevice;

namespace vocalert::runtime {

class RecordingElement : public QObject {
    Q_OBJECT
public:
    RecordingElement();
    ~RecordingElement() override;

    const WaveFormat& format() const { return format_; }
    // A different format drops what the element holds: frames of two formats do not mix.
    MciError setFormat(const WaveFormat& format);

    // Records on from the end of what the element holds, up to `toMs` milliseconds of
    // sound in all (no limit without it). While recording, a new limit replaces the old.
    MciError record(std::optional<quint32> toMs);
    // Ends a recording. DeviceFailed when the sound server ended it before; what arrived
    // until then is kept.
    MciError stop();
    MciError save(const QString& path) const;

    bool isRecording() const { return source_ && !full_; }
    qint64 lengthMs() const;

    // How loud the last `ms` milliseconds held are: the largest distance of a sample from
    // silence, from 0 (silence) to 1 (full scale). 0 while nothing is held. A user watches
    // this while speaking, to tell a working microphone from a dead one.
    double recentLevel(qint64 ms) const;
    // Whether every sample held lies within `tolerance` steps of silence, counted in steps
    // of 8-bit sound (around the midpoint 128; for 16-bit sound 256 times as many): what a
    // microphone that is off, muted or unplugged delivers. True while nothing is held.
    bool holdsOnlySilence(int tolerance = 4) const;

private:
    void takeInput();
    void onStateChanged();
    void finishRecording();
    void finishLater();

    WaveFormat format_;
    QByteArray samples_;
    std::optional<qsizetype> limitBytes_;
    bool full_ = false;
    bool failed_ = false;
    AudioStreamPtr<QAudioSource> source_;
    // Push mode: the source hands out this device and deletes it itself when the server
    // goes away.
    QPointer<QIODevice> input_;
};

} // namespace vocalert::runtime
