#pragma once
// Known wave files made on the spot, in the program's recording format: 8-bit unsigned
// mono PCM, 11025 samples a second unless told.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace vocalert::testing {

inline constexpr int RecordingRate = 11025;

// The whole file: the RIFF header, the format chunk and the data chunk.
QByteArray eightBitWave(const std::vector<quint8>& samples, int samplesPerSecond = RecordingRate);
// Writes it to `path`; false when the file cannot be written.
bool writeEightBitWave(const QString& path, const std::vector<quint8>& samples,
                       int samplesPerSecond = RecordingRate);

// `milliseconds` of silence (the 8-bit middle value).
std::vector<quint8> eightBitSilence(int milliseconds, int samplesPerSecond = RecordingRate);
// `seconds` of a sine at `hz` with peak `amplitude` (0..1).
std::vector<quint8> eightBitSine(double hz, double seconds, double amplitude,
                                 int samplesPerSecond = RecordingRate);

} // namespace vocalert::testing
