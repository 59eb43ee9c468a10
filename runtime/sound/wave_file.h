#pragma once
// Wave files through libsndfile: a recording is written as PCM in its own format, and
// any sound file libsndfile can read is played, read as 16-bit frames in its own rate
// and channel count.

#include "runtime/sound/mci_error.h"
#include "runtime/sound/wave_format.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <variant>

namespace vocalert::runtime {

// Writes `samples` (whole frames of `format`, as recorded) as a WAV file at `path`,
// replacing the file only once the new one is complete. False when it cannot be written.
bool writeWaveFile(const QString& path, const WaveFormat& format, const QByteArray& samples);

// The bytes of the WAV file writeWaveFile writes for `samples`; empty when libsndfile failed.
QByteArray waveFileBytes(const WaveFormat& format, const QByteArray& samples);

// A sound file opened for reading, offered as a device of interleaved 16-bit frames.
class WaveFileDevice : public QIODevice {
public:
    // FileNotFound when `path` names nothing, InvalidFile when it is not a regular file
    // libsndfile can read.
    static std::variant<MciError, std::unique_ptr<WaveFileDevice>> open(const QString& path);
    ~WaveFileDevice() override;

    int channels() const { return channels_; }
    int samplesPerSecond() const { return samplesPerSecond_; }
    qint64 frames() const { return frames_; }
    qint64 durationUsecs() const;

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

    // Whether every frame has been read (by the sink that plays the file).
    bool allRead() const { return pos() >= size(); }
    // Never true. Qt 6.4's PulseAudio sink asks it from the sound server's own thread
    // when its stream runs dry, and at the end asks the server to drain the stream with
    // a callback to the sink itself; a sink deleted before that reply comes (a sound that
    // ends or is stopped while the machine is busy) is then used after it is gone, and
    // the program crashes. Without it the server still plays out all it was given; the
    // play element watches the played position instead (play_element.h).
    bool atEnd() const override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Closer {
        void operator()(void* file) const;
    };
    WaveFileDevice(void* file, int channels, int samplesPerSecond, qint64 frames);
    qint64 bytesPerFrame() const { return qint64(channels_) * 2; }

    std::unique_ptr<void, Closer> file_;
    int channels_;
    int samplesPerSecond_;
    qint64 frames_;
};

} // namespace vocalert::runtime
