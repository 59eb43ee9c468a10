#pragma once
// Synthesised speech (signed 16-bit samples at the synthesiser's rate) made into the
// recording format: unsigned 8-bit mono at 11025 samples per second. The rate is changed by
// libsamplerate's band-limited converter, not by dropping samples, which would fold the
// upper half of the voice's spectrum back into it as a hiss.

#include <QByteArray>
#include <QtGlobal>

#include <span>

namespace vocalert::speech {

QByteArray toRecordingFormat(std::span<const qint16> samples, int samplesPerSecond);

// The largest distance from silence (128) among unsigned 8-bit samples.
int peakDistance(const QByteArray& samples);

} // namespace vocalert::speech
