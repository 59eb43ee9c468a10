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
