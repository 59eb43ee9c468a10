/*
 * Captures the default sound input into one growing byte array, then measures it or saves it.
 * record() opens a source whose readyRead signal feeds takeInput(); reaching the byte limit or a
 * server error posts finishRecording(), while stop() calls it directly. full_ marks a recording
 * that has its last byte but whose source still waits to be deleted, so isRecording() is already
 * false then. The samples outlive the source, and a later record() appends to them.
 */
#include "runtime/sound/recording_element.h"

#include "runtime/sound/wave_file.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace vocalert::runtime {

namespace {

QAudioFormat audioFormat(const WaveFormat& format) {
    QAudioFormat audio;
    audio.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    audio.setChannelCount(format.channels);
    audio.setSampleRate(format.samplesPerSecond);
    return audio;
}

} // namespace

RecordingElement::RecordingElement() = default;

RecordingElement::~RecordingElement() = default;

MciError RecordingElement::setFormat(const WaveFormat& format) {
    if (isRecording()) {
        return MciError::DeviceBusy;
    }
    if (format != format_) {
        samples_.clear();
        format_ = format;
    }
    return MciError::None;
}

// The limit covers all sound held, not just the new part. For 8-bit mono at 11025, toMs 500 gives
// 5512 bytes, so an element already holding that many returns None without opening a device. If a
// recording is running below the new limit, only limitBytes_ changes.
MciError RecordingElement::record(std::optional<quint32> toMs) {
    limitBytes_.reset();
    if (toMs) {
        limitBytes_ = format_.framesIn(*toMs) * format_.bytesPerFrame();
    }
    const bool reached = limitBytes_ && samples_.size() >= *limitBytes_;
    // A recording that has reached its old limit is about to end: end it now, so that
    // it can start again with the new one.
    if (source_ && (full_ || reached)) {
        finishRecording();
    }
    if (reached) {
        return MciError::None;
    }
    if (source_) {
        return MciError::None;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        return MciError::NoRecordingDevice;
    }
    source_.reset(new QAudioSource(device, audioFormat(format_)));
    // Connected, and the flags cleared, before start(), so that a state change raised inside
    // start() is neither missed nor wiped.
    connect(source_.get(), &QAudioSource::stateChanged, this, &RecordingElement::onStateChanged);
    full_ = false;
    failed_ = false;
    input_ = source_->start();
    if (!input_ || source_->error() != QAudio::NoError) {
        source_.reset();
        return MciError::DeviceFailed;
    }
    connect(input_, &QIODevice::readyRead, this, &RecordingElement::takeInput);
    return MciError::None;
}

void RecordingElement::takeInput() {
    if (!input_ || full_) {
        return;
    }
    QByteArray bytes = input_->readAll();
    if (limitBytes_) {
        const qsizetype room = *limitBytes_ - samples_.size();
        // With a limit of 11025 and 10000 bytes held, a chunk of 2048 is cut to 1025. An exact fit
        // also counts as full.
        if (bytes.size() >= room) {
            bytes.truncate(room);
            full_ = true;
        }
    }
    samples_ += bytes;
    if (full_) {
        // Called from the input device's own signal: the source is stopped (which
        // deletes that device) once this signal has returned.
        finishLater();
    }
}

// A stop without an error is ignored here; failed_ stays set until stop() reports it or the next
// source is opened.
void RecordingElement::onStateChanged() {
    if (source_ && source_->state() == QAudio::StoppedState &&
        source_->error() != QAudio::NoError) {
        failed_ = true;
        finishLater();
    }
}

void RecordingElement::finishLater() {
    // With this object as context, the pending call is dropped if the element is destroyed first.
    QTimer::singleShot(0, this, &RecordingElement::finishRecording);
}

void RecordingElement::finishRecording() {
    if (!source_) {
        return;
    }
    // Sound still waiting in the input device must be fetched before the source goes, because the
    // device goes with it.
    takeInput();
    source_.reset();
}

MciError RecordingElement::stop() {
    finishRecording();
    const bool failed = failed_;
    failed_ = false;
    return failed ? MciError::DeviceFailed : MciError::None;
}

MciError RecordingElement::save(const QString& path) const {
    if (isRecording()) {
        return MciError::DeviceBusy;
    }
    // Drops a trailing partial frame: 4102 bytes of 16-bit stereo are saved as 4100.
    const qsizetype whole = samples_.size() - samples_.size() % format_.bytesPerFrame();
    return writeWaveFile(path, format_, samples_.left(whole)) ? MciError::None
                                                              : MciError::CannotSave;
}

qint64 RecordingElement::lengthMs() const {
    // Both conversions round down, so the 5512 frames of a 500 ms limit read back as 499.
    return format_.millisecondsIn(samples_.size() / format_.bytesPerFrame());
}

namespace {

// The largest distance from silence among `bytes`, in units of the sample format: 8-bit
// samples are unsigned around 128, 16-bit samples signed little-endian around 0.
int peakDistance(QByteArrayView bytes, int bitsPerSample) {
    int peak = 0;
    if (bitsPerSample == 8) {
        for (const char byte : bytes) {
            peak = std::max(peak, std::abs(int(static_cast<unsigned char>(byte)) - 128));
        }
    } else {
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const auto low = static_cast<unsigned char>(bytes[i]);
            const auto high = static_cast<unsigned char>(bytes[i + 1]);
            const auto sample = static_cast<qint16>(quint16(low | (high << 8)));
            peak = std::max(peak, std::abs(int(sample)));
        }
    }
    return peak;
}

int fullScale(int bitsPerSample) {
    return bitsPerSample == 8 ? 128 : 32768;
}

} // namespace

double RecordingElement::recentLevel(qint64 ms) const {
    const qsizetype frame = format_.bytesPerFrame();
    // At least one frame is examined, even when `ms` is too short to hold one.
    const qsizetype wanted = std::max<qint64>(1, format_.framesIn(ms)) * frame;
    const qsizetype whole = samples_.size() - samples_.size() % frame;
    const qsizetype count = std::min(wanted, whole);
    const QByteArrayView recent(samples_.constData() + whole - count, count);
    // The scale is the distance of the lowest sample, so 8-bit 0 gives exactly 1 and 255 gives
    // 127/128.
    return double(peakDistance(recent, format_.bitsPerSample)) / fullScale(format_.bitsPerSample);
}

bool RecordingElement::holdsOnlySilence(int tolerance) const {
    const int steps = format_.bitsPerSample == 8 ? tolerance : tolerance * 256;
    return peakDistance(samples_, format_.bitsPerSample) <= steps;
}

} // namespace vocalert::runtime
