/*
 * Builds PCM wave files in memory and can store them on disk. Samples first become one block of
 * data bytes, repeated for each channel; waveAround then puts a 44-byte header in front, worked
 * out from the layout and the size of that block. The silence and sine makers return plain 8-bit
 * samples around the middle value 128, ready for eightBitWave. The writers store exactly the bytes
 * that the in-memory builders return.
 */
#include "tests/support/kit/wave_file.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vocalert::testing {

namespace {

void put16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i) {
        out.append(char((v >> (8 * i)) & 0xFF));
    }
}

// The file around `data`, frames already laid out as `layout` says.
QByteArray waveAround(const QByteArray& data, const PcmLayout& layout) {
    // The bytes of one frame, that is one sample for every channel: 16-bit stereo gives 2 * 16 / 8
    // = 4.
    const auto blockAlign = quint16(layout.channels * layout.bitsPerSample / 8);
    const auto count = quint32(data.size());
    QByteArray wave;
    wave.append("RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 4 bytes for WAVE, 24 for the format
    // chunk and 8 for the data chunk's header make 36. With 100 data bytes the field holds 136 and
    // the file has 144 bytes.
    put32(wave, 36 + count);
    wave.append("WAVEfmt ");
    put32(wave, 16);
    put16(wave, 1); // PCM
    put16(wave, quint16(layout.channels));
    put32(wave, quint32(layout.samplesPerSecond));
    put32(wave, quint32(layout.samplesPerSecond) * blockAlign); // bytes per second
    put16(wave, blockAlign);
    put16(wave, quint16(layout.bitsPerSample));
    wave.append("data");
    put32(wave, count);
    wave.append(data);
    return wave;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure too, not only a file that does not open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

quint8 eightBitSample(double s) {
    // Maps -1, 0 and 1 to 1, 128 and 255. The argument must already lie within -1..1, as nothing
    // is clipped here.
    return quint8(std::lround(128 + 127 * s));
}

} // namespace

QByteArray eightBitWave(const std::vector<quint8>& samples, int samplesPerSecond) {
    const QByteArray data(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size()));
    return waveAround(data, {.samplesPerSecond = samplesPerSecond});
}

bool writeEightBitWave(const QString& path, const std::vector<quint8>& samples,
                       int samplesPerSecond) {
    return writeFile(path, eightBitWave(samples, samplesPerSecond));
}

QByteArray pcmWave(const std::vector<double>& samples, const PcmLayout& layout) {
    QByteArray data;
    data.reserve(qsizetype(samples.size()) * layout.channels * layout.bitsPerSample / 8);
    for (double sample : samples) {
        const double s = std::clamp(sample, -1.0, 1.0);
        for (int channel = 0; channel < layout.channels; ++channel) {
            if (layout.bitsPerSample == 8) {
                data.append(char(eightBitSample(s)));
            } else {
                // Scaling by 32767 keeps 1.0 within a signed 16-bit value. The cast to unsigned
                // keeps the two's complement bits, so -1 is stored as FF FF.
                put16(data, quint16(qint16(std::lround(32767 * s))));
            }
        }
    }
    return waveAround(data, layout);
}

bool writePcmWave(const QString& path, const std::vector<double>& samples,
                  const PcmLayout& layout) {
    // Checked before building, because pcmWave writes any depth other than 8 as 16-bit samples
    // while the header carries the depth as given.
    if ((layout.bitsPerSample != 8 && layout.bitsPerSample != 16) || layout.channels < 1 ||
        layout.samplesPerSecond < 1) {
        return false;
    }
    return writeFile(path, pcmWave(samples, layout));
}

std::vector<quint8> eightBitSilence(int milliseconds, int samplesPerSecond) {
    return std::vector<quint8>(
        std::size_t(quint32(samplesPerSecond) * quint32(milliseconds) / 1000), 0x80);
}

std::vector<quint8> eightBitSine(double hz, double seconds, double amplitude,
                                 int samplesPerSecond) {
    // The fraction of a sample is dropped: 0.1 s at 11025 gives 1102 samples, not 1102.5.
    const auto count = quint32(seconds * samplesPerSecond);
    std::vector<quint8> samples(count);
    for (quint32 i = 0; i < count; ++i) {
        samples[i] =
            eightBitSample(amplitude * std::sin(2 * std::numbers::pi * hz * i / samplesPerSecond));
    }
    return samples;
}

} // namespace vocalert::testing
