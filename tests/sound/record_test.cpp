// Recording through the test server's microphone, which is fed from a known file: the
// saved wave file has the recording format, the length recorded and the sound fed in.

#include "sound_fixture.h"

#include "runtime/sound/mci_error.h"
#include "runtime/sound/mci_session.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

#include <sndfile.h>

using namespace vocalert::runtime;
using namespace vocalert::testing;

namespace {

constexpr quint32 Ok = 0;
const QString OpenCommand = QStringLiteral("Open new type waveaudio alias newsound buffer 6");
const QString SetCommand =
    QStringLiteral("Set newsound time format ms bitspersample 8 channels 1 samplespersec 11025");
constexpr int SweepSeconds = 4;

class RecordTest : public SoundServerTest {
protected:
    void openRecorder() {
        ASSERT_EQ(send(session, OpenCommand), Ok);
        ASSERT_EQ(send(session, SetCommand), Ok);
    }

    ScratchFolder folder;
    MciSession session;
};

void expectRecordingFormat(const WaveContents& wave) {
    EXPECT_EQ(wave.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.samplesPerSecond, 11025);
}

TEST_F(RecordTest, ThreeSecondsOfWhatTheMicrophoneHears) {
    // Four-second sweeps, one after the other for a minute: the microphone hears the sweep
    // from before the recording starts until well after it ends, however slowly a busy
    // machine gets there. (A feed started just after the recording can still reach the
    // microphone a little before the recording's first sample, as the server mixes a new
    // stream into what its sink has already rendered.)
    writeSweep(folder.file(QStringLiteral("fed.wav")), 300, 2500, SweepSeconds, 15);
    MicrophoneFeed feed;
    ASSERT_TRUE(feed.start(folder.file(QStringLiteral("fed.wav"))));
    ASSERT_TRUE(feed.waitUntilHeard());
    openRecorder();
    // The form's own text: a blank before the limit's five digits.
    ASSERT_EQ(send(session, QStringLiteral("record newsound to  10000")), Ok);
    // Three seconds of sound recorded, however long a busy machine takes to hand them over.
    QString length;
    ASSERT_TRUE(spinUntil([&] {
        return send(session, QStringLiteral("status newsound length"), &length) == Ok &&
               length.toInt() >= 3000;
    }));
    EXPECT_EQ(send(session, QStringLiteral("stop newsound")), Ok);
    EXPECT_EQ(send(session, QStringLiteral("save newsound REM00042.WAV")), Ok);
    EXPECT_EQ(send(session, QStringLiteral("close newsound")), Ok);

    const WaveContents recorded = readWave(folder.file(QStringLiteral("REM00042.WAV")));
    expectRecordingFormat(recorded);
    // What was recorded up to the stop (sound arrives in blocks), not the ten seconds of
    // the limit.
    EXPECT_GE(recorded.seconds(), 3.0);
    EXPECT_LT(recorded.seconds(), 6.0);
    EXPECT_GT(rms(recorded.samples), 0.1) << "the recording is silent";
    // The recording began somewhere in a sweep: from its first sample to its last it must
    // be the sweeps fed, sample for sample, from some point of the first one on.
    const WaveContents fed = readWave(folder.file(QStringLiteral("fed.wav")));
    EXPECT_GT(bestStretchCorrelation(recorded.samples, fed.samples, SweepSeconds * CaptureRate),
              0.9);
}

TEST_F(RecordTest, StopsByItselfAtTheLimit) {
    openRecorder();
    ASSERT_EQ(send(session, QStringLiteral("record newsound to  1500")), Ok);
    QString mode;
    ASSERT_TRUE(spinUntil([&] {
        return send(session, QStringLiteral("status newsound mode"), &mode) == Ok &&
               mode == u"stopped";
    })) << "still "
        << qPrintable(mode);
    spinFor(500); // nothing more may arrive after the limit
    EXPECT_EQ(send(session, QStringLiteral("stop newsound")), Ok);
    EXPECT_EQ(send(session, QStringLiteral("save newsound limit.wav")), Ok);

    const WaveContents recorded = readWave(folder.file(QStringLiteral("limit.wav")));
    expectRecordingFormat(recorded);
    EXPECT_EQ(recorded.samples.size(), 1500u * 11025 / 1000);
}

TEST_F(RecordTest, ClosingDropsARunningRecordingAndLeavesTheFileAlone) {
    writeTone(folder.file(QStringLiteral("REM00007.WAV")), {.hz = 440, .seconds = 0.5});
    const QByteArray before = [&] {
        QFile file(folder.file(QStringLiteral("REM00007.WAV")));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    openRecorder();
    ASSERT_EQ(send(session, QStringLiteral("record newsound to  10000")), Ok);
    QString length;
    ASSERT_TRUE(spinUntil([&] {
        return send(session, QStringLiteral("status newsound length"), &length) == Ok &&
               length.toInt() > 0;
    })); // something recorded, dropped with the device
    EXPECT_EQ(send(session, QStringLiteral("close all")), Ok);
    EXPECT_EQ(send(session, QStringLiteral("save newsound REM00007.WAV")),
              mciErrorNumber(MciError::NoSuchAlias));
    QFile file(folder.file(QStringLiteral("REM00007.WAV")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

} // namespace
