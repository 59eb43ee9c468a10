#pragma once
// The PCM format of a recording: what "set ... bitspersample channels samplespersec"
// chooses. A new element records 8-bit mono at 11025 samples per second.

#include <QtGlobal>

namespace vocalert::runtime {

struct WaveFormat {
    int bitsPerSample = 8; // 8 (unsigned samples) or 16 (signed little-endian)
    int channels = 1;
    int samplesPerSecond = 11025;

    int bytesPerFrame() const { return bitsPerSample / 8 * channels; }
    // Whole frames in `ms` milliseconds.
    qint64 framesIn(qint64 ms) const { return ms * samplesPerSecond / 1000; }
    qint64 millisecondsIn(qint64 frames) const { return frames * 1000 / samplesPerSecond; }

    friend bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

} // namespace vocalert::runtime
