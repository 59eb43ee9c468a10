// Figures of speech from the text: the first call (espeak-ng starting and loading its
// voice), a 30-character reminder text spoken into the recording format beside the length
// of the sound it made, and the resampling alone on a sound of that length.
#include "bench/figures.h"
#include "runtime/speech/recording_format.h"
#include "runtime/speech/text_to_speech.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace vocalert;

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The longest text a reminder holds.
const QString Text30 = QStringLiteral("Feed the cat and water plants.");
constexpr int Runs = 21;
constexpr int SynthesisRate = 22050; // espeak-ng's own rate

} // namespace

VOCALERT_FIGURES(speech) {
    Q_UNUSED(folder);
    QElapsedTimer timer;
    timer.start();
    speech::SpokenText spoken = speech::speak(Text30, QStringLiteral("en"));
    bench::printFigure("speak_first_call_ms", double(timer.nsecsElapsed()) / 1e6, "ms");
    if (spoken.error != speech::SpeechError::None) {
        bench::printFigure("speak_failed", 1, "");
        return;
    }

    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        timer.restart();
        spoken = speech::speak(Text30, QStringLiteral("en"));
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double soundMs = double(spoken.samples.size()) * 1000 / speech::SpokenSamplesPerSecond;
    bench::printFigure("speak_30_chars_ms", median(times), "ms");
    bench::printFigure("speak_30_chars_sound_ms", soundMs, "ms");

    // The same length of sound at the synthesiser's rate, resampled alone.
    std::vector<qint16> input(std::size_t(soundMs * SynthesisRate / 1000));
    for (std::size_t i = 0; i < input.size(); ++i) {
        input[i] = qint16(8000 * std::sin(2 * std::numbers::pi * 440 * double(i) / SynthesisRate));
    }
    times.clear();
    for (int i = 0; i < Runs; ++i) {
        timer.restart();
        const QByteArray out = speech::toRecordingFormat(input, SynthesisRate);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (out.isEmpty()) {
            bench::printFigure("resample_failed", 1, "");
            return;
        }
    }
    bench::printFigure("resample_30_chars_ms", median(times), "ms");
}
