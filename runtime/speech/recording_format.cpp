/*
 * Resamples mono 16-bit speech to SpokenSamplesPerSecond and stores it as unsigned 8-bit samples
 * around 128. An empty result stands for empty input, an invalid rate or a failed conversion.
 */
#include "runtime/speech/recording_format.h"

#include "runtime/speech/text_to_speech.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vocalert::speech {

QByteArray toRecordingFormat(std::span<const qint16> samples, int samplesPerSecond) {
    if (samples.empty() || samplesPerSecond <= 0) {
        return {};
    }
    std::vector<float> in(samples.size());
    src_short_to_float_array(samples.data(), in.data(), static_cast<int>(in.size()));

    const double ratio = double(SpokenSamplesPerSecond) / samplesPerSecond;
    // The 16 spare frames leave room beyond the rounded-up estimate; output_frames_gen later tells
    // how many were really made.
    std::vector<float> out(
        static_cast<std::size_t>(std::ceil(static_cast<double>(in.size()) * ratio)) + 16);
    SRC_DATA data{};
    data.data_in = in.data();
    data.input_frames = static_cast<long>(in.size());
    data.data_out = out.data();
    data.output_frames = static_cast<long>(out.size());
    data.src_ratio = ratio;
    if (src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 1) != 0) {
        return {};
    }

    QByteArray result(data.output_frames_gen, Qt::Uninitialized);
    char* to = result.data();
    for (qsizetype i = 0; i < result.size(); ++i) {
        // 0.5 becomes 64 + 128 = 192, and -1 becomes 1. Resampling can overshoot full scale, and
        // without the clamp such a peak would wrap to the opposite extreme.
        const long value = std::lround(out[static_cast<std::size_t>(i)] * 127.0F) + 128;
        to[i] = static_cast<char>(static_cast<unsigned char>(std::clamp(value, 0L, 255L)));
    }
    return result;
}

int peakDistance(const QByteArray& samples) {
    int peak = 0;
    for (const char sample : samples) {
        peak = std::max(peak, std::abs(int(static_cast<unsigned char>(sample)) - 128));
    }
    return peak;
}

} // namespace vocalert::speech
