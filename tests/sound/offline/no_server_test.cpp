// With no sound server reachable (PULSE_SERVER names a socket that does not exist), Qt
// has no audio devices: open, record and play fail at once with their error numbers,
// and the form's whole sequence of commands runs through without a hang.

#include "runtime/sound/mci_error.h"
#include "runtime/sound/mci_send_string.h"
#include "runtime/sound/mci_session.h"
#include "runtime/sound/wave_file.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

using namespace vocalert::runtime;
using vocalert::testing::ScratchFolder;

namespace {

quint32 number(MciError error) {
    return mciErrorNumber(error);
}

class NoServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A valid recording, so that play fails for want of a device, not of a file.
        ASSERT_TRUE(writeWaveFile(folder.file(QStringLiteral("REM00001.WAV")), WaveFormat{},
                                  QByteArray(11025, char(128))));
    }

    quint32 send(const char* command) {
        return mciSendString(session, QString::fromUtf8(command), nullptr, 81);
    }

    ScratchFolder folder;
    MciSession session;
};

TEST_F(NoServerTest, OpenRecordAndPlayFailAtOnce) {
    EXPECT_EQ(send("open new type waveaudio alias newsound buffer 6"),
              number(MciError::NoRecordingDevice));
    // The element was never opened, so recording has nothing to record with.
    EXPECT_EQ(send("record newsound to  10000"), number(MciError::NoSuchAlias));
    EXPECT_EQ(send("play REM00001.WAV"), number(MciError::NoPlaybackDevice));
    EXPECT_EQ(session.playingCount(), 0);
    // A hang on a missing server would not come back at all: the test's time limit
    // catches that, with no bound on how quickly a busy machine answers.
}

TEST_F(NoServerTest, TheFormsSequenceReportsEveryStepAndGoesOn) {
    const std::vector<std::pair<const char*, MciError>> steps{
        {"Open new type waveaudio alias newsound buffer 6", MciError::NoRecordingDevice},
        {"Set newsound time format ms bitspersample 8 channels 1 samplespersec 11025",
         MciError::NoSuchAlias},
        {"record newsound to  10000", MciError::NoSuchAlias},
        {"stop newsound", MciError::NoSuchAlias},
        {"save newsound REM00001.WAV", MciError::NoSuchAlias},
        {"close newsound", MciError::NoSuchAlias},
        {"play REM00001.WAV", MciError::NoPlaybackDevice},
        {"Open new type waveaudio alias newsound buffer 6", MciError::NoRecordingDevice},
        {"play REM00002.WAV", MciError::FileNotFound},
        {"close all", MciError::None},
    };
    for (const auto& [command, expected] : steps) {
        EXPECT_EQ(send(command), number(expected)) << command;
    }
}

} // namespace
