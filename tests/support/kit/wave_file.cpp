#include "tests/support/kit/wave_file.h"

#include <QFile>

#include <cmath>
#include <numbers>

namespace vocalert::testing {

QByteArray eightBitWave(const std::vector<quint8>& samples, int samplesPerSecond) {
    const auto count = quint32(samples.size());
    const auto rate = quint32(samplesPerSecond);
    QByteArray wave;
    auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i) {
            wave.append(char((v >> (8 * i)) & 0xFF));
        }
    };
    auto put16 = [&](quint16 v) {
        wave.append(char(v & 0xFF));
        wave.append(char(v >> 8));
    };
    wave.append("RIFF");
    put32(36 + count);
    wave.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(rate);
    put32(rate); // bytes per second
    put16(1);    // block align
    put16(8);    // bits per sample
    wave.append("data");
    put32(count);
    wave.append(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size()));
    return wave;
}

bool writeEightBitWave(const QString& path, const std::vector<quint8>& samples,
                       int samplesPerSecond) {
    const QByteArray wave = eightBitWave(samples, samplesPerSecond);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wave) == wave.size();
}

std::vector<quint8> eightBitSilence(int milliseconds, int samplesPerSecond) {
    return std::vector<quint8>(
        std::size_t(quint32(samplesPerSecond) * quint32(milliseconds) / 1000), 0x80);
}

std::vector<quint8> eightBitSine(double hz, double seconds, double amplitude,
                                 int samplesPerSecond) {
    const auto count = quint32(seconds * samplesPerSecond);
    std::vector<quint8> samples(count);
    for (quint32 i = 0; i < count; ++i) {
        const double s = amplitude * std::sin(2 * std::numbers::pi * hz * i / samplesPerSecond);
        samples[i] = quint8(std::lround(128 + 127 * s));
    }
    return samples;
}

} // namespace vocalert::testing
