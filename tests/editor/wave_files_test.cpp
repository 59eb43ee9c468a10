// A reminder's wave file while a form changes or deletes it: the backup "twave.wav", the
// form's own copy of the old recording that a change which does not complete puts back,
// and wave-file names from the shared file that would reach outside the current folder.
#include "tests/editor/form_fixture.h"
#include "tests/support/outside_file.h"

#include <QDir>
#include <QFile>

using namespace vocalert;
using namespace vocalert::testing;
using namespace vocalert::editor;
using core::Request;
using core::Response;

namespace {

const QByteArray OldMessage("the old recording");
const QByteArray NewMessage("what the form recorded");
const QByteArray OtherMessage("another reminder's recording");

class WaveFiles : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        addReminder({.id = 5, .text = QStringLiteral("Has a recording")});
        addReminder({.id = 6, .text = QStringLiteral("Never recorded")});
        writeBytes(path(QStringLiteral("REM00005.WAV")), OldMessage);
    }
    QString path(const QString& name) const { return folder.file(name); }
    // Stands in for a recording saved by the form (the sound tests record for real).
    void recordInTheForm(const QString& name) {
        form();
        writeBytes(path(name), NewMessage);
    }
};

} // namespace

TEST_F(WaveFiles, ACancelledChangePutsTheOldRecordingBack) {
    startForm(Request::Change, 5);
    recordInTheForm(QStringLiteral("REM00005.WAV"));
    EXPECT_EQ(fileBytes(path(QStringLiteral("twave.wav"))), OldMessage);
    click(FieldCancel);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(fileBytes(path(QStringLiteral("REM00005.WAV"))), OldMessage);
}

TEST_F(WaveFiles, ASavedChangeKeepsTheNewRecordingAndTheOldOneInTheBackup) {
    startForm(Request::Change, 5);
    recordInTheForm(QStringLiteral("REM00005.WAV"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    EXPECT_EQ(fileBytes(path(QStringLiteral("REM00005.WAV"))), NewMessage);
    EXPECT_EQ(fileBytes(path(QStringLiteral("twave.wav"))), OldMessage);
}

TEST_F(WaveFiles, ACancelledChangeOfAReminderWithoutRecordingRemovesWhatWasRecorded) {
    // "twave.wav" holds another reminder's message from an earlier change; it must not
    // become this reminder's.
    writeBytes(path(QStringLiteral("twave.wav")), OtherMessage);
    startForm(Request::Change, 6);
    recordInTheForm(QStringLiteral("REM00006.WAV"));
    click(FieldCancel);
    ASSERT_TRUE(formEnds());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("REM00006.WAV"))));
    EXPECT_EQ(fileBytes(path(QStringLiteral("twave.wav"))), OtherMessage);
}

TEST_F(WaveFiles, TwoChangesAtOnceEachPutBackTheirOwnRecording) {
    writeBytes(path(QStringLiteral("REM00006.WAV")), OtherMessage);
    startForm(Request::Change, 5);
    runtime::Window& first = form();
    startForm(Request::Change, 6, &secondThread);
    form();
    // The second form's backup overwrote the first one's "twave.wav".
    EXPECT_EQ(fileBytes(path(QStringLiteral("twave.wav"))), OtherMessage);
    writeBytes(path(QStringLiteral("REM00005.WAV")), NewMessage);
    first.button(FieldCancel)->click();
    ASSERT_TRUE(spinUntil([&] { return formWindow(&thread) == nullptr; }));
    EXPECT_EQ(fileBytes(path(QStringLiteral("REM00005.WAV"))), OldMessage);
    click(FieldCancel);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(fileBytes(path(QStringLiteral("REM00006.WAV"))), OtherMessage);
}

TEST_F(WaveFiles, ANameThatReachesOutsideTheFolderIsRefusedNotRemoved) {
    QDir(folder.path()).mkdir(QStringLiteral("inner"));
    ASSERT_TRUE(QDir::setCurrent(folder.file(QStringLiteral("inner"))));
    writeBytes(path(QStringLiteral("outside.wav")), OldMessage);
    addReminder({.id = 7,
                 .text = QStringLiteral("Named by a stranger"),
                 .waveFile = QStringLiteral("../outside.wav")});
    startForm(Request::Delete, 7);
    form();
    click(FieldPlay);
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    EXPECT_EQ(response(), Response::Completed);
    EXPECT_FALSE(stored(7).has_value());
    EXPECT_EQ(fileBytes(path(QStringLiteral("outside.wav"))), OldMessage);
    // Play and the removal are both refused with the sound error box.
    EXPECT_EQ(boxes.soundErrors().filter(QStringLiteral("Error #304|MCI Error")).size(), 2)
        << boxes.soundErrors().join(u'\n').toStdString();
}

// `ln -s OUTSIDE twave.wav` in the shared folder, then Change a reminder and Cancel: the
// backup is written into the folder, never into the file the link points to.
TEST_F(WaveFiles, ABackupNamedByALinkIsWrittenInTheFolder) {
    const OutsideFile outside;
    ASSERT_TRUE(outside.linkFrom(path(QStringLiteral("twave.wav"))));
    const QByteArray before = outside.checksum();
    startForm(Request::Change, 5);
    recordInTheForm(QStringLiteral("REM00005.WAV"));
    click(FieldCancel);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(outside.checksum(), before);
    EXPECT_TRUE(isPlainFile(path(QStringLiteral("twave.wav"))));
    EXPECT_EQ(fileBytes(path(QStringLiteral("twave.wav"))), OldMessage);
    EXPECT_EQ(fileBytes(path(QStringLiteral("REM00005.WAV"))), OldMessage);
}
