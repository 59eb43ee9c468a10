#pragma once
// Known wave files made on the spot: PCM in the program's recording format (8-bit unsigned
// mono, 11025 samples a second) unless told, or in another layout for the sound layer's
// tests (16-bit, more channels, another rate).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace vocalert::testing {

inline constexpr int RecordingRate = 11025;

// How a PCM wave file holds its samples.
struct PcmLayout {
    int samplesPerSecond = RecordingRate;
    int channels = 1;
    int bitsPerSample = 8; // 8: unsigned; 16: signed, little-endian
};

// The whole file: the RIFF header, the format chunk and the data chunk.
QByteArray eightBitWave(const std::vector<quint8>& samples, int samplesPerSecond = RecordingRate);
// Writes it to `path`; false when the file cannot be written.
bool writeEightBitWave(const QString& path, const std::vector<quint8>& samples,
                       int samplesPerSecond = RecordingRate);

// The whole file of `samples` (-1..1, clipped there) in `layout`, each sample on every
// channel.
QByteArray pcmWave(const std::vector<double>& samples, const PcmLayout& layout);
// Writes it to `path`; false when the file cannot be written or the layout is not one of
// the above.
bool writePcmWave(const QString& path, const std::vector<double>& samples, const PcmLayout& layout);

// `milliseconds` of silence (the 8-bit middle value).
std::vector<quint8> eightBitSilence(int milliseconds, int samplesPerSecond = RecordingRate);
// `seconds` of a sine at `hz` with peak `amplitude` (0..1).
std::vector<quint8> eightBitSine(double hz, double seconds, double amplitude,
                                 int samplesPerSecond = RecordingRate);

} // namespace vocalert::testing
