// Playing through the test server's speaker, whose monitor the tests record: "play"
// returns at once, the sound arrives whole, several sounds play together, and
// "close all" stops them.

#include "sound_fixture.h"

#include "runtime/sound/mci_session.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

#include <QElapsedTimer>

using namespace vocalert::runtime;
using namespace vocalert::testing;

namespace {

constexpr quint32 Ok = 0;

// Each test listens for a frequency of its own, so that tests running side by side on
// the one test server do not take each other's sounds for their own.
class PlayTest : public SoundServerTest {
protected:
    void SetUp() override {
        SoundServerTest::SetUp();
        ASSERT_TRUE(capture.start()) << "parec does not record the speaker's monitor";
    }

    ScratchFolder folder;
    MciSession session;
    SpeakerCapture capture;
};

TEST_F(PlayTest, ReturnsAtOnceAndTheWholeSoundArrives) {
    // An 8-bit mono file in the recording format.
    writeTone(folder.file(QStringLiteral("REM00001.WAV")),
              {.hz = 700, .seconds = 1.5, .eightBit = true});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(send(session, QStringLiteral("play REM00001.WAV")), Ok);
    // Returned while the sound still plays: the call did not wait for it.
    EXPECT_EQ(session.playingCount(), 1) << "the call waited for the sound";

    ASSERT_TRUE(spinUntil([&] { return session.playingCount() == 0; }));
    // The element is released only once the end has been played, not when the last
    // bytes went to the server (that comes about 100 ms earlier and cuts the end).
    EXPECT_GE(clock.elapsed(), 1480);
    ASSERT_TRUE(capture.waitForMore(0.3)); // the end of the sound, through the monitor
    const std::vector<double> heard = capture.stop();
    // 50 ms blocks: a whole 1.5 s tone covers 30 or 31 of them.
    EXPECT_GE(secondsWithTone(heard, 700), 1.45);
    EXPECT_LE(secondsWithTone(heard, 700), 1.7);
}

TEST_F(PlayTest, TwoSoundsPlayAtOnce) {
    writeTone(folder.file(QStringLiteral("low.wav")), {.hz = 500, .seconds = 1.5});
    // Any PCM wave file plays: this one is 16-bit stereo at 22050 Hz.
    writeTone(folder.file(QStringLiteral("high.wav")),
              {.hz = 1300, .seconds = 1.5, .samplesPerSecond = 22050, .channels = 2});
    EXPECT_EQ(send(session, QStringLiteral("play low.wav")), Ok);
    EXPECT_EQ(send(session, QStringLiteral("PLAY high.wav")), Ok);
    EXPECT_EQ(session.playingCount(), 2);
    ASSERT_TRUE(spinUntil([&] { return session.playingCount() == 0; }));
    ASSERT_TRUE(capture.waitForMore(0.3));
    const std::vector<double> heard = capture.stop();
    EXPECT_GT(secondsWithTone(heard, 500), 1.3);
    EXPECT_GT(secondsWithTone(heard, 1300), 1.3);
    EXPECT_GT(secondsWithBoth(heard, 500, 1300), 1.2);
}

TEST_F(PlayTest, CloseAllStopsAPlayingSound) {
    writeTone(folder.file(QStringLiteral("long.wav")), {.hz = 900, .seconds = 4});
    EXPECT_EQ(send(session, QStringLiteral("play long.wav")), Ok);
    // Once the sound is heard, half a second of it.
    ASSERT_TRUE(spinUntil([&] { return secondsWithTone(capture.heard(), 900) >= 0.5; }))
        << "the sound never arrived";
    EXPECT_EQ(send(session, QStringLiteral("close all")), Ok);
    EXPECT_EQ(session.playingCount(), 0);
    ASSERT_TRUE(capture.waitForMore(1.0)); // what follows the stop
    const std::vector<double> heard = capture.stop();
    const double played = secondsWithTone(heard, 900);
    EXPECT_GT(played, 0.4) << "the sound never arrived";
    EXPECT_LT(played, 1.5) << "the sound went on after close all";
    const size_t lastHalfSecond = 11025 / 2;
    ASSERT_GT(heard.size(), lastHalfSecond);
    EXPECT_LT(toneAmplitude(heard, heard.size() - lastHalfSecond, lastHalfSecond, 900), 0.02);
}

} // namespace
