// Each caller has its own MCI devices: two forms record under the same alias at once,
// and "close all" from one form closes its own devices and stops reminder sounds, but
// leaves another form's recording and sounds alone.

#include "sound_fixture.h"

#include "runtime/sound/mci_error.h"
#include "runtime/sound/mci_send_string.h"
#include "runtime/sound/mci_session.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

using namespace vocalert::runtime;
using namespace vocalert::testing;

namespace {

constexpr quint32 Ok = 0;
const QString OpenCommand = QStringLiteral("open new type waveaudio alias newsound buffer 6");

class SessionsTest : public SoundServerTest {
protected:
    void SetUp() override {
        SoundServerTest::SetUp();
        // Three seconds, so that a sound nobody stopped is still playing when the counts are
        // checked.
        writeTone(folder.file(QStringLiteral("sound.wav")), {.hz = 600, .seconds = 3});
    }

    // Turns a failed status command into "closed", because an alias that is gone has no mode to
    // report. Any other failure of the command reads as "closed" too.
    QString mode(MciSession& session) {
        QString reply;
        return send(session, QStringLiteral("status newsound mode"), &reply) == Ok
                   ? reply
                   : QStringLiteral("closed");
    }

    ScratchFolder folder;
};

TEST_F(SessionsTest, CloseAllLeavesAnotherFormsRecording) {
    MciSession first;
    MciSession second;
    ASSERT_EQ(send(first, OpenCommand), Ok);
    // Opening the same alias again succeeds only because each session keeps its own aliases.
    ASSERT_EQ(send(second, OpenCommand), Ok) << "the alias is the first form's only";
    ASSERT_EQ(send(first, QStringLiteral("record newsound to  10000")), Ok);
    ASSERT_EQ(send(second, QStringLiteral("record newsound to  10000")), Ok);

    EXPECT_EQ(send(second, QStringLiteral("close all")), Ok);
    EXPECT_EQ(mode(second), u"closed");
    EXPECT_EQ(mode(first), u"recording");
    // The first form's recording goes on growing.
    QString length;
    // The mode alone would not show that sound still arrives, so this waits for the length to pass
    // 100.
    EXPECT_TRUE(spinUntil([&] {
        return send(first, QStringLiteral("status newsound length"), &length) == Ok &&
               length.toInt() > 100;
    })) << "the first form's recording was dropped";
    EXPECT_EQ(send(first, QStringLiteral("stop newsound")), Ok);
}

TEST_F(SessionsTest, CloseAllStopsReminderSoundsButNotAnotherFormsSound) {
    // The kind is what sets this session apart: "close all" from closingForm ends its sound, while
    // otherForm, built like closingForm, keeps its own.
    MciSession scan(MciSession::Kind::ReminderScan);
    MciSession closingForm;
    MciSession otherForm;
    ASSERT_EQ(send(scan, QStringLiteral("play sound.wav")), Ok);
    ASSERT_EQ(send(otherForm, QStringLiteral("play sound.wav")), Ok);
    ASSERT_EQ(send(closingForm, QStringLiteral("play sound.wav")), Ok);

    EXPECT_EQ(send(closingForm, QStringLiteral("close all")), Ok);
    // The counts are read without a wait, so the sounds must be gone from them by the time "close
    // all" returns.
    EXPECT_EQ(closingForm.playingCount(), 0);
    EXPECT_EQ(scan.playingCount(), 0);
    EXPECT_EQ(otherForm.playingCount(), 1);
}

TEST_F(SessionsTest, ReplyIsCutToTheBufferLength) {
    MciSession session;
    // Starts with text in it, so that the checks below see a reply replaced and not merely left
    // empty.
    QString reply = QStringLiteral("old");
    ASSERT_EQ(mciSendString(session, OpenCommand, &reply, 81), Ok);
    EXPECT_FALSE(reply.isEmpty()) << "open answers the device number";
    // The length includes the terminating null, as in the Windows call: 5 leaves room for four
    // characters, so "stopped" comes back as "stop".
    ASSERT_EQ(mciSendString(session, QStringLiteral("status newsound mode"), &reply, 5), Ok);
    EXPECT_EQ(reply, u"stop");
    // With no room at all the command still succeeds, and the "stop" left from the call before
    // must be cleared.
    ASSERT_EQ(mciSendString(session, QStringLiteral("status newsound mode"), &reply, 0), Ok);
    EXPECT_EQ(reply, u"");
    // A caller that wants no reply passes null, and the length given beside it does no harm.
    EXPECT_EQ(mciSendString(session, QStringLiteral("status newsound mode"), nullptr, 81), Ok);
}

} // namespace
