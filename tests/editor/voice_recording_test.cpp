// The recording side of the form, watched through what it needs of the form: the command
// strings it sends, in their order among the button changes, and the box of each failure.
// No sound device here: every command that needs one fails, so every box shows.
#include "editor/voice_recording.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_boxes.h"

#include <gtest/gtest.h>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

// Stands in for the form: writes down what the recording does to it.
class FormLog : public editor::RecordingControls {
public:
    void showRecordButton(const QString& text, const QString& icon) override {
        log << QStringLiteral("button %1 %2").arg(text, icon);
    }
    void redisplay() override { log << QStringLiteral("redisplay"); }
    void focusSave() override { log << QStringLiteral("focus Save"); }
    runtime::Window* boxParent() override { return nullptr; }
    // Kept apart from log, so the exact comparisons of commands and button changes are not
    // disturbed by status texts.
    void showRecordingStatus(const QString& text) override { status << text; }

    QStringList log;
    QStringList status;
};

// Commands go into the same log as the changes to the form, so one list proves the order between
// the two. Their return values go into results in the order sent. Tests clear the log between
// steps but not results, so an index into results counts from the first command of the test.
class VoiceRecordingTest : public ::testing::Test {
protected:
    VoiceRecordingTest() {
        recording.onCommandSent = [this](const QString& command, quint32 result) {
            form.log << command;
            results.push_back(result);
        };
    }
    QStringList boxLines() const {
        QStringList out;
        for (const auto& box : boxes.shown()) {
            out << box.caption + QLatin1Char('|') + box.text;
        }
        return out;
    }

    ScratchFolder folder;
    ScriptedBoxes boxes;
    FormLog form;
    // Built on form, so form has to be declared above it.
    editor::VoiceRecording recording{form};
    std::vector<quint32> results;
};

// Gives a box as boxLines() writes it: error(12, "0MCI Error") is "Error #12|0MCI Error". Tests
// pass the number the command really returned, so they don't depend on which error this machine
// gives.
QString error(quint32 number, const char* label) {
    return QStringLiteral("Error #%1|%2").arg(number).arg(QLatin1String(label));
}

} // namespace

TEST_F(VoiceRecordingTest, PreparingSetsTheLimitOnceAndOpensTheDevice) {
    runTask(recording.prepare());
    EXPECT_EQ(recording.recordTime, 10u);
    // The limit is the record time in milliseconds: 10 * 1000 = 10000.
    EXPECT_EQ(recording.recordLimitMs(), 10000u);
    EXPECT_FALSE(recording.isRecording());
    EXPECT_EQ(form.log,
              QStringList{QStringLiteral("Open new type waveaudio alias newsound buffer 6")});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(boxLines(), QStringList{error(results[0], "0MCI Error")});
    EXPECT_EQ(boxes.last().icon, runtime::BoxIcon::Exclamation);

    // The field shows 3 now; the limit stays.
    recording.recordTime = 3;
    form.log.clear();
    runTask(recording.recordPressed(QStringLiteral("REM00042.WAV"), false));
    // A limit worked out again at this point would be 3 * 1000 = 3000.
    EXPECT_EQ(form.log.last(), QStringLiteral("record newsound to  10000"));
}

TEST_F(VoiceRecordingTest, RecordAndStopSendTheirCommandsInOrder) {
    runTask(recording.prepare());
    form.log.clear();
    runTask(recording.recordPressed(QStringLiteral("REM00042.WAV"), false));
    // The state follows the press and not the device, so the next press stops even though both
    // commands failed.
    EXPECT_TRUE(recording.isRecording()) << "recording, whether or not the commands succeeded";
    EXPECT_EQ(form.log,
              (QStringList{QStringLiteral("button &Stop ~trffc14.ico"),
                           QStringLiteral("Set newsound time format ms bitspersample 8 channels 1 "
                                          "samplespersec 11025"),
                           QStringLiteral("record newsound to  10000")}));

    form.log.clear();
    // The same call as before; because a recording is running, it now stops, saves, closes and
    // plays. The last command opens the device again, ready for another recording.
    runTask(recording.recordPressed(QStringLiteral("REM00042.WAV"), false));
    EXPECT_FALSE(recording.isRecording());
    EXPECT_EQ(
        form.log,
        (QStringList{QStringLiteral("stop newsound"), QStringLiteral("save newsound REM00042.WAV"),
                     QStringLiteral("close newsound"), QStringLiteral("button &Record ~RCDNG.ICO"),
                     QStringLiteral("play REM00042.WAV"), QStringLiteral("redisplay"),
                     QStringLiteral("focus Save"),
                     QStringLiteral("Open new type waveaudio alias newsound buffer 6")}));

    form.log.clear();
    runTask(recording.playPressed(QStringLiteral("REM00042.WAV")));
    runTask(recording.closeAll());
    EXPECT_EQ(form.log,
              (QStringList{QStringLiteral("play REM00042.WAV"), QStringLiteral("close all")}));

    // One command from prepare, two from the first press, five from the second, one from Play and
    // one from closeAll make 10. The button changes, redisplay and focus entries are in the log
    // but have no result.
    ASSERT_EQ(results.size(), 10u);
    // The labels number the steps from 0 to 7, and Play's own box has no number. The tenth command
    // succeeds and so adds no box.
    EXPECT_EQ(boxLines(),
              (QStringList{error(results[0], "0MCI Error"), error(results[1], "1MCI Error"),
                           error(results[2], "2MCI Error"), error(results[3], "3MCI Error"),
                           error(results[4], "4MCI Error"), error(results[5], "5MCI Error"),
                           error(results[6], "6MCI Error"), error(results[7], "7MCI Error"),
                           error(results[8], "MCI Error")}));
    EXPECT_EQ(results[9], 0u) << "closing devices that never opened succeeds";
}

TEST_F(VoiceRecordingTest, RecordInADeletePlaysTheErrorSoundAndWarns) {
    runTask(recording.prepare());
    form.log.clear();
    boxes.clear();
    // The second argument says that the reminder is being deleted. The press then leaves the
    // button and the recording state as they were and sends no record command.
    runTask(recording.recordPressed(QStringLiteral("REM00042.WAV"), true));
    EXPECT_EQ(form.log, QStringList{QStringLiteral("play wrong.wav")});
    EXPECT_FALSE(recording.isRecording());
    // One box for the error sound that could not be played, then the warning.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxLines().last(),
              QStringLiteral("Warning!|Cannot record a reminder that is being deleted."));
}

TEST_F(VoiceRecordingTest, ACommandLongerThanEightyCharactersIsCut) {
    runTask(recording.prepare());
    form.log.clear();
    const QString longName = QString(70, QLatin1Char('A')) + QStringLiteral(".WAV");
    runTask(recording.playPressed(longName));
    ASSERT_EQ(form.log.size(), 1);
    EXPECT_EQ(form.log[0], QString(QStringLiteral("play ") + longName).left(80));
}
