#pragma once
// What the sound tests share: known wave files made on the spot (by the kit's writer),
// the sound read back from a wave file, a recording of what reaches the test server's
// speaker (its null sink's monitor, recorded by parec), a feed into its microphone (paplay
// into "micfeed"), and tone detection.

#include "runtime/sound/mci_session.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace vocalert::testing {

inline constexpr int CaptureRate = 11025;

// A file of `seconds` of a sine at `hz` with peak `amplitude` (0..1).
struct SineTone {
    double hz = 440;
    double seconds = 1;
    double amplitude = 0.4;
    int samplesPerSecond = 11025;
    int channels = 1;
    bool eightBit = false; // 8-bit unsigned instead of 16-bit signed
};
void writeTone(const QString& path, const SineTone& tone);

// A sweep from `fromHz` to `toHz` in `seconds`, `repeats` times one after the other: within
// one sweep its correlation with a delayed copy of itself has one sharp peak, so a
// recording of it can be matched against it.
void writeSweep(const QString& path, double fromHz, double toHz, double seconds, int repeats = 1);

struct WaveContents {
    int format = 0; // libsndfile's SF_FORMAT_* word
    int channels = 0;
    int samplesPerSecond = 0;
    std::vector<double> samples; // first channel, -1..1
    double seconds() const { return double(samples.size()) / samplesPerSecond; }
};
WaveContents readWave(const QString& path);

double rms(const std::vector<double>& samples);

// The amplitude of the `hz` component of samples[begin, begin + count), at CaptureRate.
double toneAmplitude(const std::vector<double>& samples, size_t begin, size_t count, double hz);

// How many seconds of `samples` (at CaptureRate) carry a tone at `hz`, in 50 ms blocks.
double secondsWithTone(const std::vector<double>& samples, double hz);
// Seconds in which both tones sound at once.
double secondsWithBoth(const std::vector<double>& samples, double hz1, double hz2);

// The best normalised correlation of the whole of `recorded` with a stretch of `reference`
// as long, beginning at any of its first `maxOffsetSamples` + 1 samples: near 1 when every
// sample recorded is the reference from some point on. 0 when `reference` is too short.
double bestStretchCorrelation(const std::vector<double>& recorded,
                              const std::vector<double>& reference, size_t maxOffsetSamples);

// Records the speaker's monitor, 16-bit mono at CaptureRate, while the test runs.
class SpeakerCapture {
public:
    SpeakerCapture();
    ~SpeakerCapture();
    // Starts parec and waits until its data flows; false when it does not.
    bool start();
    // Waits until `seconds` more of the speaker's sound than it holds now have arrived
    // (however long a busy machine takes to deliver them); false when they do not come.
    bool waitForMore(double seconds);
    // What has arrived so far, without stopping.
    std::vector<double> heard() const;
    std::vector<double> stop();

private:
    QProcess parec_;
    QByteArray bytes_;
};

// Plays a file into the microphone's feed.
class MicrophoneFeed {
public:
    ~MicrophoneFeed();
    bool start(const QString& path);
    // Waits until the microphone carries the feed's sound (a recording of it holds a
    // sample louder than a tenth of full scale); false when it does not come. A recording
    // started afterwards holds nothing from before the feed.
    bool waitUntilHeard();

private:
    QProcess paplay_;
};

// Sends a command with an 81-byte reply buffer, as the program does; returns the result.
quint32 send(runtime::MciSession& session, const QString& command, QString* reply = nullptr);

// Tests that need the server fail at once, with a clear message, when it is not there.
class SoundServerTest : public ::testing::Test {
protected:
    void SetUp() override;
};

} // namespace vocalert::testing
