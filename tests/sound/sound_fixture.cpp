/*
 * Makes the known sounds the tests play and record, and measures what comes back. Tones and sweeps
 * are computed as samples between -1 and 1 and written as wave files, while recordings return to
 * that same form, from a file through libsndfile or from the raw output of a parec process. The
 * measuring functions work on those samples at CaptureRate, block by block for tones and by
 * correlation for sweeps. Captured bytes pile up as Qt delivers the process's output, so a capture
 * must be started and events must run before there is anything to measure.
 */
#include "sound_fixture.h"

#include "runtime/sound/mci_send_string.h"
#include "tests/support/kit/wave_file.h"
#include "tests/support/run_task.h"

#include <QFile>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vocalert::testing {

namespace {

// The integer division gives 551 samples, a little under 50 ms.
constexpr size_t BlockSamples = CaptureRate / 20; // 50 ms
// Low enough to count blocks the tone only partly fills: a tone of amplitude 0.4 passes once it
// covers about an eighth of a block. That is why a tone can measure one block longer than it is.
constexpr double ToneThreshold = 0.05;
constexpr double HeardLevel = 0.1;
// A piece of a recording that finds its place in a sweep to within a few hundred samples.
constexpr size_t ProbeSamples = 2048;
// The second search covers this many offsets on each side of the rough place.
constexpr size_t ProbeSlack = 512;

// The normalised correlation of recorded[0, count) with reference[offset, offset + count).
double correlationAt(const std::vector<double>& recorded, size_t count,
                     const std::vector<double>& reference, size_t offset) {
    // Nothing is checked against the bounds here: the caller keeps offset + count within the
    // reference. A silent stretch has no energy and yields 0 instead of a division by zero.
    double cross = 0;
    double energyRecorded = 0;
    double energyReference = 0;
    for (size_t i = 0; i < count; ++i) {
        const double r = recorded[i];
        const double f = reference[offset + i];
        cross += r * f;
        energyRecorded += r * r;
        energyReference += f * f;
    }
    return energyRecorded > 0 && energyReference > 0
               ? cross / std::sqrt(energyRecorded * energyReference)
               : 0;
}

// Halving the size leaves out an odd last byte, so a capture cut in the middle of a sample is
// still readable.
std::vector<double> samplesOf(const QByteArray& s16) {
    std::vector<double> samples(static_cast<size_t>(s16.size()) / 2);
    const auto* raw = reinterpret_cast<const qint16*>(s16.constData());
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = raw[i] / 32768.0;
    }
    return samples;
}

} // namespace

// A failed write ends only this function; the calling test is marked failed but runs on.
void writeTone(const QString& path, const SineTone& tone) {
    const auto n = static_cast<size_t>(tone.seconds * tone.samplesPerSecond);
    std::vector<double> mono(n);
    for (size_t i = 0; i < n; ++i) {
        mono[i] = tone.amplitude *
                  std::sin(2 * std::numbers::pi * tone.hz * double(i) / tone.samplesPerSecond);
    }
    ASSERT_TRUE(writePcmWave(path, mono,
                             {.samplesPerSecond = tone.samplesPerSecond,
                              .channels = tone.channels,
                              .bitsPerSample = tone.eightBit ? 8 : 16}))
        << qPrintable(path);
}

// The phase is the integral of a frequency rising by `rate` each second, hence the half. From 300
// to 2500 Hz in 4 s the rate is 550, and a sweep ends after 300 * 4 + 550 * 16 / 2 = 5600 whole
// cycles, so the next one joins without a jump.
void writeSweep(const QString& path, double fromHz, double toHz, double seconds, int repeats) {
    const auto n = static_cast<size_t>(seconds * CaptureRate);
    std::vector<double> mono(n * static_cast<size_t>(repeats));
    const double rate = (toHz - fromHz) / seconds;
    for (size_t i = 0; i < mono.size(); ++i) {
        const double t = double(i % n) / CaptureRate;
        mono[i] = 0.5 * std::sin(2 * std::numbers::pi * (fromHz * t + rate * t * t / 2));
    }
    ASSERT_TRUE(writePcmWave(path, mono, {.samplesPerSecond = CaptureRate, .bitsPerSample = 16}))
        << qPrintable(path);
}

WaveContents readWave(const QString& path) {
    WaveContents contents;
    // libsndfile wants the format field zero when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    // EXPECT, because ASSERT cannot be used in a function that returns a value; the early return
    // then hands back empty contents.
    EXPECT_NE(file, nullptr) << qPrintable(path) << ": " << sf_strerror(nullptr);
    if (!file) {
        return contents;
    }
    contents.format = info.format;
    contents.channels = info.channels;
    contents.samplesPerSecond = info.samplerate;
    std::vector<double> frames(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_double(file, frames.data(), info.frames);
    sf_close(file);
    // Frames are interleaved, so stepping by the channel count picks the first channel.
    for (size_t i = 0; i < frames.size(); i += info.channels) {
        contents.samples.push_back(frames[i]);
    }
    return contents;
}

double rms(const std::vector<double>& samples) {
    if (samples.empty()) {
        return 0;
    }
    double sum = 0;
    for (double s : samples) {
        sum += s * s;
    }
    return std::sqrt(sum / double(samples.size()));
}

double toneAmplitude(const std::vector<double>& samples, size_t begin, size_t count, double hz) {
    // Goertzel: the one DFT bin at hz.
    const double w = 2 * std::numbers::pi * hz / CaptureRate;
    const double coefficient = 2 * std::cos(w);
    double s1 = 0;
    double s2 = 0;
    // A stretch reaching past the end is shortened, and one beginning there yields 0.
    const size_t end = std::min(samples.size(), begin + count);
    for (size_t i = begin; i < end; ++i) {
        const double s0 = samples[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // A sine of amplitude A over N samples gives a bin of magnitude A * N / 2, which the factor 2
    // / N turns back into A. Rounding can leave the power just below zero, hence the max before
    // the root.
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return end > begin ? 2 * std::sqrt(std::max(power, 0.0)) / double(end - begin) : 0;
}

// Only full blocks count, so up to 550 samples at the end are ignored. Thirty blocks make 1.499 s
// and 31 make 1.549 s.
double secondsWithTone(const std::vector<double>& samples, double hz) {
    size_t blocks = 0;
    for (size_t at = 0; at + BlockSamples <= samples.size(); at += BlockSamples) {
        blocks += toneAmplitude(samples, at, BlockSamples, hz) > ToneThreshold ? 1 : 0;
    }
    return double(blocks * BlockSamples) / CaptureRate;
}

double secondsWithBoth(const std::vector<double>& samples, double hz1, double hz2) {
    size_t blocks = 0;
    for (size_t at = 0; at + BlockSamples <= samples.size(); at += BlockSamples) {
        blocks += toneAmplitude(samples, at, BlockSamples, hz1) > ToneThreshold &&
                          toneAmplitude(samples, at, BlockSamples, hz2) > ToneThreshold
                      ? 1
                      : 0;
    }
    return double(blocks * BlockSamples) / CaptureRate;
}

double bestStretchCorrelation(const std::vector<double>& recorded,
                              const std::vector<double>& reference, size_t maxOffsetSamples) {
    if (recorded.empty() || reference.size() < recorded.size()) {
        return 0;
    }
    // The check above keeps this subtraction from wrapping, and the limit keeps every offset tried
    // inside the reference.
    const size_t lastOffset = std::min(maxOffsetSamples, reference.size() - recorded.size());
    // The start of the recording alone places it roughly, at little cost; the whole of it
    // then decides among the offsets near there.
    const size_t probe = std::min(recorded.size(), ProbeSamples);
    size_t rough = 0;
    double roughBest = -1;
    for (size_t offset = 0; offset <= lastOffset; ++offset) {
        const double c = correlationAt(recorded, probe, reference, offset);
        if (c > roughBest) {
            roughBest = c;
            rough = offset;
        }
    }
    // Starting from 0 means a stretch that only correlates negatively is reported as 0.
    double best = 0;
    // The sizes are unsigned: a rough place of 300 must give 0 here, not wrap round to a huge
    // offset.
    const size_t from = rough > ProbeSlack ? rough - ProbeSlack : 0;
    const size_t to = std::min(lastOffset, rough + ProbeSlack);
    for (size_t offset = from; offset <= to; ++offset) {
        best = std::max(best, correlationAt(recorded, recorded.size(), reference, offset));
    }
    return best;
}

SpeakerCapture::SpeakerCapture() {
    QObject::connect(&parec_, &QProcess::readyReadStandardOutput,
                     [this] { bytes_ += parec_.readAllStandardOutput(); });
}

SpeakerCapture::~SpeakerCapture() {
    // The process is ended while `bytes_` still exists: members are destroyed in reverse order,
    // and the output handler appends to it.
    if (parec_.state() != QProcess::NotRunning) {
        parec_.kill();
        parec_.waitForFinished(2000);
    }
}

bool SpeakerCapture::start() {
    parec_.start(QStringLiteral("parec"),
                 {QStringLiteral("-d"), QStringLiteral("spk.monitor"),
                  QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(CaptureRate),
                  QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=50")});
    if (!parec_.waitForStarted(3000)) {
        return false;
    }
    // A started process may not be recording yet; the first bytes show that it is.
    return spinUntil([this] { return bytes_.size() > 0; }, 3000);
}

bool SpeakerCapture::waitForMore(double seconds) {
    // Two bytes a sample, multiplied after the cast so that the target is whole samples: 0.3 s is
    // 3307 samples, 6614 bytes.
    const qsizetype target = bytes_.size() + qsizetype(seconds * CaptureRate) * 2;
    return spinUntil([&] { return bytes_.size() >= target; });
}

std::vector<double> SpeakerCapture::heard() const {
    return samplesOf(bytes_);
}

std::vector<double> SpeakerCapture::stop() {
    bytes_ += parec_.readAllStandardOutput();
    parec_.kill();
    parec_.waitForFinished(2000);
    return heard();
}

MicrophoneFeed::~MicrophoneFeed() {
    if (paplay_.state() != QProcess::NotRunning) {
        paplay_.kill();
        paplay_.waitForFinished(2000);
    }
}

bool MicrophoneFeed::start(const QString& path) {
    // A second of buffer: paplay kept off the processor for a while on a busy machine
    // must not leave a gap of silence in the middle of the feed. The feed still starts at
    // once, as the buffer is filled from the file before it plays.
    paplay_.start(QStringLiteral("paplay"), {QStringLiteral("-d"), QStringLiteral("micfeed"),
                                             QStringLiteral("--latency-msec=1000"), path});
    // True means only that paplay runs; waitUntilHeard() tells when its sound has arrived.
    return paplay_.waitForStarted(3000);
}

bool MicrophoneFeed::waitUntilHeard() {
    QProcess parec;
    parec.start(QStringLiteral("parec"),
                {QStringLiteral("-d"), QStringLiteral("mic"), QStringLiteral("--format=s16le"),
                 QStringLiteral("--rate=%1").arg(CaptureRate), QStringLiteral("--channels=1"),
                 QStringLiteral("--latency-msec=50")});
    if (!parec.waitForStarted(HangMs)) {
        return false;
    }
    QByteArray pending; // an odd byte waits for its sample's other half
    const bool heard = spinUntil([&] {
        pending += parec.readAllStandardOutput();
        const std::vector<double> samples = samplesOf(pending);
        // Samples already examined are dropped, so each round looks only at new ones: of 5 bytes,
        // 4 go and 1 stays.
        pending.remove(0, qsizetype(samples.size()) * 2);
        return std::any_of(samples.begin(), samples.end(),
                           [](double s) { return std::abs(s) > HeardLevel; });
    });
    parec.kill();
    parec.waitForFinished(HangMs);
    return heard;
}

quint32 send(runtime::MciSession& session, const QString& command, QString* reply) {
    QString answer;
    // The reply is copied out whatever the result, so the caller must check the result before
    // relying on it.
    const quint32 result = runtime::mciSendString(session, command, &answer, 81);
    if (reply) {
        *reply = answer;
    }
    return result;
}

void SoundServerTest::SetUp() {
    // ctest starts the server in the build folder; the same server serves a run of the
    // test program by hand after `scripts/sound-server.sh start`. Qt reads the variables
    // when it first looks for audio devices, which no test does before this point.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        const QByteArray dir = VOCALERT_SOUND_SERVER_DIR;
        // Set in this process's own environment, which pactl, parec and paplay inherit, so they
        // all reach the same server.
        qputenv("XDG_RUNTIME_DIR", dir + "/run");
        qputenv("PULSE_SERVER", "unix:" + dir + "/run/native");
    }
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    const bool answered = pactl.waitForFinished(5000) && pactl.exitCode() == 0;
    // A fatal failure in SetUp makes GoogleTest skip the test's body.
    ASSERT_TRUE(answered) << "no sound server at PULSE_SERVER="
                          << qgetenv("PULSE_SERVER").constData()
                          << "; run these tests through ctest, which starts one";
}

} // namespace vocalert::testing
