// Speak in the form: the reminder's text spoken into its wave file in the recording format
// and played back at once; Cancel puts the old recording back as after Record; Save of a new
// reminder with nothing recorded speaks its text (unless VOXNOTE.INI turns that off); the
// button follows Record, but never in a delete or while recording; failures are shown and
// change no file. No sound server here: every play reports its box.
#include "tests/editor/form_fixture.h"

#include "editor/speech_settings.h"

#include <QDir>
#include <QFile>

#include <sndfile.h>

using namespace vocalert;
using namespace vocalert::testing;
using namespace vocalert::editor;
using core::Request;
using core::Response;

namespace {

const QByteArray OldMessage("the old recording");
// A new reminder comes after reminder 5, the one in the file.
constexpr std::uint32_t NewId = 6;

struct WaveHeader {
    int format = 0;
    int channels = 0;
    int samplesPerSecond = 0;
    sf_count_t frames = 0;
};

std::optional<WaveHeader> readHeader(const QString& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) {
        return std::nullopt;
    }
    sf_close(file);
    return WaveHeader{info.format, info.channels, info.samplerate, info.frames};
}

void expectSpokenRecording(const QString& path) {
    const std::optional<WaveHeader> header = readHeader(path);
    ASSERT_TRUE(header) << path.toStdString() << " is no wave file";
    EXPECT_EQ(header->format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    EXPECT_EQ(header->channels, 1);
    EXPECT_EQ(header->samplesPerSecond, 11025);
    EXPECT_GT(header->frames, 11025 / 3) << "less than a third of a second of speech";
}

class FormSpeech : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        addReminder({.id = 5, .text = QStringLiteral("Feed the cat")});
        writeBytes(path(QStringLiteral("REM00005.WAV")), OldMessage);
    }
    QString path(const QString& name) const { return folder.file(name); }
    // Opens the form and forgets the boxes of its opening (no sound server to record with).
    void open(Request request, std::uint32_t id = 0) {
        startForm(request, id);
        form();
        settle();
        boxes.clear();
    }
    void writeIni(const QByteArray& text) { writeBytes(path(QStringLiteral("VOXNOTE.INI")), text); }
    // Speak, and wait until the form has played back what it spoke (here: the box of the
    // play that has no sound server to go to) or shown a box of its own.
    void speak() {
        const std::size_t before = boxes.shown().size();
        click(FieldSpeak);
        ASSERT_TRUE(spinUntil([&] { return boxes.shown().size() > before; }))
            << "Speak ended without a word";
    }
};

} // namespace

TEST_F(FormSpeech, SpeakWritesTheTextIntoTheWaveFileAndPlaysItBackAtOnce) {
    open(Request::Insert);
    enterText(FieldWord, QStringLiteral("Feed the dog"));
    speak();
    expectSpokenRecording(path(QStringLiteral("REM00006.WAV")));
    // Played back at once: the play went out (and, without a server, failed).
    EXPECT_EQ(boxes.soundErrors().last(), QStringLiteral("Error #326|MCI Error"))
        << boxes.lines().join(u'\n').toStdString();
    EXPECT_TRUE(spinUntil([&] { return form().focusedField() == FieldOk; }));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    const auto saved = stored(NewId);
    ASSERT_TRUE(saved);
    EXPECT_EQ(wave(*saved), QStringLiteral("REM00006.WAV"));
    expectSpokenRecording(path(QStringLiteral("REM00006.WAV")));
}

TEST_F(FormSpeech, CancelAfterSpeakPutsTheOldRecordingBack) {
    open(Request::Change, 5);
    speak();
    expectSpokenRecording(path(QStringLiteral("REM00005.WAV")));
    EXPECT_EQ(fileBytes(path(QStringLiteral("twave.wav"))), OldMessage);
    click(FieldCancel);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Cancelled);
    EXPECT_EQ(fileBytes(path(QStringLiteral("REM00005.WAV"))), OldMessage);
}

// What Speak wrote for a new reminder goes with it when the insert is cancelled: no wave
// file stays without a record, and one that was there before is kept as it was.
TEST_F(FormSpeech, CancelAfterSpeakInAnInsertLeavesTheWaveFileAsItWas) {
    for (const bool leftBefore : {false, true}) {
        SCOPED_TRACE(leftBefore ? "a file was there" : "no file was there");
        const QString file = path(QStringLiteral("REM00006.WAV"));
        QFile::remove(file);
        if (leftBefore) {
            writeBytes(file, OldMessage);
        }
        open(Request::Insert);
        enterText(FieldWord, QStringLiteral("Feed the dog"));
        speak();
        expectSpokenRecording(file);
        click(FieldCancel);
        ASSERT_TRUE(formEnds());
        EXPECT_EQ(response(), Response::Cancelled);
        EXPECT_FALSE(stored(NewId).has_value());
        if (leftBefore) {
            EXPECT_EQ(fileBytes(file), OldMessage);
        } else {
            EXPECT_FALSE(QFile::exists(file)) << "Speak left a wave file without a record";
        }
    }
}

TEST_F(FormSpeech, SaveOfANewReminderWithNothingRecordedSpeaksItsText) {
    open(Request::Insert);
    enterText(FieldWord, QStringLiteral("Water the plants"));
    enterText(FieldTime, QStringLiteral("9:30AM")); // a reminder that plays: Save asks nothing
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    expectSpokenRecording(path(QStringLiteral("REM00006.WAV")));
    // Saved without a play: the reminder is heard in its minute.
    EXPECT_TRUE(boxes.lines().isEmpty()) << boxes.lines().join(u'\n').toStdString();
}

struct SaveRow {
    const char* name;
    QByteArray ini;
    bool leftOver; // a wave file of the same name is already there
    bool spoken;
};

void PrintTo(const SaveRow& row, std::ostream* out) {
    *out << row.name;
}

class FormSpeechAtSave : public FormSpeech, public ::testing::WithParamInterface<SaveRow> {};

TEST_P(FormSpeechAtSave, SpeaksOnlyWhenNothingIsThereAndItIsNotTurnedOff) {
    const SaveRow& row = GetParam();
    writeIni(row.ini);
    if (row.leftOver) {
        // Left by a cancelled insert under the same name, and heard through Play.
        writeBytes(path(QStringLiteral("REM00006.WAV")), OldMessage);
    }
    open(Request::Insert);
    enterText(FieldWord, QStringLiteral("Water the plants"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    ASSERT_TRUE(stored(NewId));
    if (row.spoken) {
        expectSpokenRecording(path(QStringLiteral("REM00006.WAV")));
    } else if (row.leftOver) {
        EXPECT_EQ(fileBytes(path(QStringLiteral("REM00006.WAV"))), OldMessage);
    } else {
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("REM00006.WAV"))));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FormSpeechAtSave,
    ::testing::Values(SaveRow{"NoIniFile", "", false, true},
                      SaveRow{"TurnedOn", "[Speech]\nSpeakWhenNotRecorded=1\n", false, true},
                      SaveRow{"TurnedOff", "[Speech]\nSpeakWhenNotRecorded=0\n", false, false},
                      SaveRow{"TurnedOffInOtherCase", "[speech]\nspeakwhennotrecorded = 0\n", false,
                              false},
                      SaveRow{"AWaveFileIsThere", "", true, false}),
    [](const ::testing::TestParamInfo<SaveRow>& info) { return std::string(info.param.name); });

TEST_F(FormSpeech, SpeakFollowsRecordButNeverInADeleteNorWhileRecording) {
    open(Request::Insert);
    EXPECT_FALSE(enabled(FieldSpeak)) << "no text yet";
    enterText(FieldWord, QStringLiteral("Feed the fish"));
    ASSERT_TRUE(spinUntil([&] { return enabled(FieldSpeak); }));
    click(FieldRecord);
    ASSERT_TRUE(spinUntil([&] { return text(FieldRecord) == QStringLiteral("&Stop"); }));
    settle();
    EXPECT_FALSE(enabled(FieldSpeak)) << "enabled while recording";
    click(FieldRecord);
    ASSERT_TRUE(spinUntil([&] { return text(FieldRecord) == QStringLiteral("&Record"); }));
    EXPECT_TRUE(spinUntil([&] { return enabled(FieldSpeak); })) << "not enabled after Stop";
    click(FieldCancel);
    ASSERT_TRUE(formEnds());

    open(Request::Delete, 5);
    EXPECT_TRUE(enabled(FieldRecord));
    EXPECT_FALSE(enabled(FieldSpeak)) << "enabled in a delete";
}

TEST_F(FormSpeech, AVoiceNotInstalledIsNamedInItsBoxAndNothingChanges) {
    writeIni("[Speech]\nVoice=xx-nowhere\n");
    open(Request::Change, 5);
    speak();
    EXPECT_EQ(boxes.lines(),
              QStringList{QStringLiteral("Speech|The speech voice \"xx-nowhere\" is not installed. "
                                         "Choose another voice with File > Speech Voice.")});
    EXPECT_EQ(fileBytes(path(QStringLiteral("REM00005.WAV"))), OldMessage);
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(fileBytes(path(QStringLiteral("REM00005.WAV"))), OldMessage);
}

TEST_F(FormSpeech, AWaveFileThatCannotBeWrittenGivesTheWaveFileBoxAndTheFormGoesOn) {
    // Something that is not a file stands under the reminder's name.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("REM00006.WAV")));
    open(Request::Insert);
    enterText(FieldWord, QStringLiteral("Feed the bird"));
    speak();
    EXPECT_EQ(boxes.lines(), QStringList{QStringLiteral("Error #286|MCI Error")});
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed) << "the reminder itself is saved";
    EXPECT_TRUE(stored(NewId));
}

TEST_F(FormSpeech, TheChosenVoiceIsKeptInTheIniFile) {
    EXPECT_TRUE(setSpeechVoice(QStringLiteral("gmw/de")));
    EXPECT_EQ(speechVoice(), QStringLiteral("gmw/de"));
    EXPECT_TRUE(fileBytes(path(QStringLiteral("VOXNOTE.INI"))).contains("[Speech]"));
    EXPECT_TRUE(fileBytes(path(QStringLiteral("VOXNOTE.INI"))).contains("Voice=gmw/de"));
}

TEST_F(FormSpeech, WithoutAChoiceTheVoiceFollowsLang) {
    const QByteArray lang = qgetenv("LANG");
    qputenv("LANG", "de_DE.UTF-8");
    EXPECT_EQ(speechVoice(), QStringLiteral("gmw/de"));
    qputenv("LANG", "C");
    EXPECT_EQ(speechVoice(), QStringLiteral("gmw/en"));
    qputenv("LANG", lang);
}

TEST_F(FormSpeech, SaveWithAVoiceNotInstalledSaysSoAndStillSavesTheReminder) {
    writeIni("[Speech]\nVoice=xx-nowhere\n");
    open(Request::Insert);
    enterText(FieldWord, QStringLiteral("Water the plants"));
    enterText(FieldTime, QStringLiteral("9:30AM")); // a reminder that plays: Save asks nothing
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    EXPECT_TRUE(stored(NewId));
    EXPECT_EQ(boxes.lines(),
              QStringList{QStringLiteral("Speech|The speech voice \"xx-nowhere\" is not installed. "
                                         "Choose another voice with File > Speech Voice.")});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("REM00006.WAV"))));
}
