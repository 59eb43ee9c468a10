// Recording a reminder's voice message in the form through the test sound server: what
// the file holds, that it is heard at once, the ten-second limit, the old recording of a
// change, a delete's error sound, two forms at once and the status-bar meter.
#include "tests/editor/sound/form_sound_fixture.h"
#include "tests/support/outside_file.h"

#include <QFile>
#include <QWidget>

#include <sndfile.h>

#include <csignal>
#include <sys/resource.h>

using namespace vocalert;
using namespace vocalert::testing;
using namespace vocalert::editor;
using core::Request;
using core::Response;

namespace {

// Shared ground for the recording tests: a sweep to feed the microphone, paths in the test's
// folder, and a helper that makes one complete recording. Tests that must act while a recording
// runs press the button themselves instead of using the helper.
class FormRecording : public FormSoundTest {
protected:
    void SetUp() override {
        FormSoundTest::SetUp();
        // The sweep lasts 12 seconds so that it outlasts the longest recording, the 11.5-second
        // wait of the limit test.
        writeSweep(fedPath(), 300, 2500, 12.0);
    }
    QString fedPath() const { return folder.file(QStringLiteral("fed.wav")); }
    QString path(const QString& name) const { return folder.file(name); }
    // Records for about `ms` milliseconds of what the microphone hears.
    void recordFor(runtime::Window& window, int ms, bool feedMicrophone = true) {
        // The feed is local to this helper, so it lives until after the second press and the
        // microphone has sound for the whole recording. When it is not started, the recording is
        // silent, which the silence tests rely on.
        MicrophoneFeed feed;
        if (feedMicrophone) {
            // A failed ASSERT returns from this helper only; the calling test carries on without a
            // recording and fails at its own checks.
            ASSERT_TRUE(feed.start(fedPath()));
        }
        // The caption passed is the one the button shows after the press: "&Stop" goes with
        // starting a recording, "&Record" with ending it.
        pressRecord(window, QStringLiteral("&Stop"));
        spinFor(ms);
        pressRecord(window, QStringLiteral("&Record"));
    }
    QStringList soundErrors() const { return boxes.soundErrors(); }
};

// Files of this process cannot grow past `bytes` while it lives: a write beyond fails as it
// does on a full disk (EFBIG instead of ENOSPC; the signal that would end the process is
// ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // The signal is ignored before the limit is lowered; the other way round, a write in
        // between could end the process with SIGXFSZ.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // Undone in reverse order: the old limit comes back while the signal is still ignored, so
        // there is no moment with the low limit and the default action.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another limit is
    // meant to be in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// One byte per sample, one channel and 11025 samples a second make 11025 bytes of sound a second,
// which the file size limit further down is measured against.
void expectRecordingFormat(const WaveContents& wave) {
    EXPECT_EQ(wave.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.samplesPerSecond, 11025);
}

} // namespace

TEST_F(FormRecording, ThreeSecondsAreSavedPlayedBackAtOnceAndSaveHasTheFocus) {
    startForm(Request::Insert);
    runtime::Window& window = form();
    enterText(FieldWord, QStringLiteral("Three seconds of sound"));
    MicrophoneFeed feed;
    ASSERT_TRUE(feed.start(fedPath()));
    pressRecord(window, QStringLiteral("&Stop"));
    // The meter: seconds and a lit bar while the sweep sounds.
    EXPECT_TRUE(spinUntil([&] {
        return zone2().startsWith(QStringLiteral("Rec ")) && zone2().contains(QChar(0x25AE));
    })) << zone2().toStdString();
    // The three seconds are counted after the meter has lit, so the recording may run somewhat
    // longer; the bounds of 2.5 and 4.0 seconds below leave room for that.
    spinFor(3000);
    // The capture has to run before the button is pressed, because playback follows the stop at
    // once and its beginning would otherwise be missed.
    SpeakerCapture speaker;
    ASSERT_TRUE(speaker.start());
    pressRecord(window, QStringLiteral("&Record"));
    EXPECT_TRUE(spinUntil([&] { return window.focusedField() == FieldOk; }))
        << "focus on field " << window.focusedField();
    EXPECT_TRUE(zone2().startsWith(QStringLiteral("Recorded "))) << zone2().toStdString();

    const WaveContents recorded = readWave(path(QStringLiteral("REM00001.WAV")));
    expectRecordingFormat(recorded);
    EXPECT_GT(recorded.seconds(), 2.5);
    EXPECT_LT(recorded.seconds(), 4.0);
    EXPECT_GT(rms(recorded.samples), 0.1) << "the recording is silent";
    // Heard at once: the speaker carries sound while nothing else plays.
    spinFor(static_cast<int>(recorded.seconds() * 1000) + 500);
    EXPECT_GT(rms(speaker.stop()), 0.05) << "the recording was not played back";

    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    EXPECT_TRUE(soundErrors().isEmpty()) << soundErrors().join(u'\n').toStdString();
    EXPECT_EQ(zone2(), QString()) << "the form clears what it showed";
}

// `ln -s OUTSIDE REM00006.WAV` (the next insert's name), then Insert and record: the
// recording is saved into the folder and the file the link pointed to stays as it was.
TEST_F(FormRecording, ARecordingNamedByALinkIsSavedInTheFolder) {
    // With identifier 5 taken, the next insert gets 6 and records into REM00006.WAV, the name the
    // link is planted under before the form opens.
    addReminder({.id = 5, .text = QStringLiteral("Already there")});
    const OutsideFile outside;
    ASSERT_TRUE(outside.linkFrom(path(QStringLiteral("REM00006.WAV"))));
    const QByteArray before = outside.checksum();
    startForm(Request::Insert);
    runtime::Window& window = form();
    enterText(FieldWord, QStringLiteral("Saved beside the link"));
    recordFor(window, 1500);
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    EXPECT_EQ(outside.checksum(), before);
    // Opening a path follows a symbolic link, so reading the wave alone would not show whether the
    // name is now a file of its own.
    ASSERT_TRUE(isPlainFile(path(QStringLiteral("REM00006.WAV"))));
    const WaveContents recorded = readWave(path(QStringLiteral("REM00006.WAV")));
    expectRecordingFormat(recorded);
    EXPECT_GT(recorded.seconds(), 1.0);
    EXPECT_TRUE(soundErrors().isEmpty()) << soundErrors().join(u'\n').toStdString();
}

// The folder is full when Stop saves: the boxes of steps 4 and 6 are shown, and the status
// bar says that the recording could not be saved instead of giving its length.
TEST_F(FormRecording, ARecordingThatCannotBeWrittenSaysSoInTheStatusBar) {
    startForm(Request::Insert);
    runtime::Window& window = form();
    enterText(FieldWord, QStringLiteral("Nowhere to put it"));
    MicrophoneFeed feed;
    ASSERT_TRUE(feed.start(fedPath()));
    pressRecord(window, QStringLiteral("&Stop"));
    spinFor(1500);
    {
        // At 11025 bytes a second, 1.5 seconds of sound need about 16,500 bytes, so a limit of
        // 4096 stops the write partway. The limit holds for the whole process, so its scope covers
        // just the press that saves.
        const FileSizeLimit full(4096);
        pressRecord(window, QStringLiteral("&Record"));
    }
    ASSERT_TRUE(spinUntil([&] { return window.focusedField() == FieldOk; }));
    EXPECT_EQ(zone2(), QStringLiteral("Recording could not be saved"));
    // A failed save must leave nothing under the reminder's name, not even the part that fitted
    // below the limit.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("REM00001.WAV"))));
    const QStringList errors = soundErrors();
    // The filter keeps the lines that contain the text, so a size of 1 means that each box
    // appeared, and appeared just once.
    EXPECT_EQ(errors.filter(QStringLiteral("|4MCI Error")).size(), 1)
        << errors.join(u'\n').toStdString();
    EXPECT_EQ(errors.filter(QStringLiteral("|6MCI Error")).size(), 1)
        << errors.join(u'\n').toStdString();
}

TEST_F(FormRecording, WaitingPastTheLimitGivesTenSecondsWhateverTheFieldShows) {
    startForm(Request::Insert);
    runtime::Window& window = form();
    EXPECT_EQ(text(FieldRecordTime).trimmed(), QStringLiteral("10"));
    enterText(FieldWord, QStringLiteral("Ten seconds at most"));
    // The field is set to 3 to show that it does not shorten the recording: the file still comes
    // out at 10 seconds.
    enterText(FieldRecordTime, QStringLiteral("3"));
    MicrophoneFeed feed;
    ASSERT_TRUE(feed.start(fedPath()));
    pressRecord(window, QStringLiteral("&Stop"));
    // Waiting 1.5 seconds past the limit shows that the extra time is not recorded; a device that
    // ran on until Stop would give about 11.5 seconds.
    spinFor(11500);
    // The device stopped by itself at the limit; the form waits for Stop.
    EXPECT_EQ(text(FieldRecord), QStringLiteral("&Stop"));
    EXPECT_EQ(zone2(), QStringLiteral("10.0 s: press Stop"));
    pressRecord(window, QStringLiteral("&Record"));
    const WaveContents recorded = readWave(path(QStringLiteral("REM00001.WAV")));
    expectRecordingFormat(recorded);
    EXPECT_NEAR(recorded.seconds(), 10.0, 0.01);
    EXPECT_TRUE(soundErrors().isEmpty()) << soundErrors().join(u'\n').toStdString();
}

struct ChangeRow {
    const char* name;
    runtime::FieldId button;
    // True when the file must hold the new recording after the button, false when it must hold the
    // old bytes again.
    bool keepsNew;
};

// The parameter comes in through WithParamInterface because FormRecording is already a GoogleTest
// fixture; TestWithParam would add a second Test base.
class ChangedRecording : public FormRecording, public ::testing::WithParamInterface<ChangeRow> {};

TEST_P(ChangedRecording, CancelRestoresTheOldRecordingAndSaveKeepsTheNewOne) {
    writeTone(path(QStringLiteral("REM00005.WAV")),
              SineTone{.hz = 440, .seconds = 2, .eightBit = true});
    // Taken before the form opens, since the recording goes into this same file and overwrites it.
    const QByteArray old = fileBytes(path(QStringLiteral("REM00005.WAV")));
    addReminder({.id = 5, .text = QStringLiteral("Has an old message")});
    startForm(Request::Change, 5);
    runtime::Window& window = form();
    recordFor(window, 2000);
    const QByteArray recorded = fileBytes(path(QStringLiteral("REM00005.WAV")));
    // If the recording had left the file unchanged, Cancel and Save would both seem to work, so
    // the test stops here.
    ASSERT_NE(recorded, old) << "nothing new was recorded";
    click(GetParam().button);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(fileBytes(path(QStringLiteral("REM00005.WAV"))),
              GetParam().keepsNew ? recorded : old);
    // The copy of the old recording is expected in twave.wav after either button; it is not
    // removed when the form ends.
    EXPECT_EQ(fileBytes(path(QStringLiteral("twave.wav"))), old);
}

INSTANTIATE_TEST_SUITE_P(Ends, ChangedRecording,
                         ::testing::Values(ChangeRow{"Cancel", FieldCancel, false},
                                           ChangeRow{"Save", FieldOk, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormRecording, ClosingTheFormWhileItRecordsKeepsTheOldFile) {
    // An earlier insert was cancelled after its recording: the file stays, and the next
    // insert gets the same identifier and so the same file.
    writeTone(path(QStringLiteral("REM00001.WAV")),
              SineTone{.hz = 440, .seconds = 2, .eightBit = true});
    const QByteArray old = fileBytes(path(QStringLiteral("REM00001.WAV")));
    startForm(Request::Insert);
    runtime::Window& window = form();
    enterText(FieldWord, QStringLiteral("Closed while recording"));
    MicrophoneFeed feed;
    ASSERT_TRUE(feed.start(fedPath()));
    pressRecord(window, QStringLiteral("&Stop"));
    spinFor(1500);
    // Closing without a press of Stop means the recording is never saved, so the file must keep
    // its old bytes and no reminder may be stored.
    window.widget()->close();
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Cancelled);
    EXPECT_EQ(fileBytes(path(QStringLiteral("REM00001.WAV"))), old);
    EXPECT_TRUE(storedIds().empty());
}

TEST_F(FormRecording, RecordInADeletePlaysTheErrorSound) {
    // The error sound is played from the test's folder, so the file has to be there before Record
    // is clicked.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VOCALERT_DATA_DIR "/wrong.wav"),
                            path(QStringLiteral("wrong.wav"))));
    addReminder({.id = 3, .text = QStringLiteral("Being deleted")});
    startForm(Request::Delete, 3);
    form();
    // Started before the click, so that the capture covers the sound from its beginning.
    SpeakerCapture speaker;
    ASSERT_TRUE(speaker.start());
    click(FieldRecord);
    ASSERT_TRUE(spinUntil([&] {
        return boxes.lines().contains(
            QStringLiteral("Warning!|Cannot record a reminder that is being deleted."));
    }));
    spinFor(2000);
    const std::vector<double> heard = speaker.stop();
    EXPECT_GT(rms(heard), 0.05) << "wrong.wav was not heard";
    EXPECT_TRUE(soundErrors().isEmpty()) << soundErrors().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("REM00003.WAV"))));
    EXPECT_EQ(text(FieldRecord), QStringLiteral("&Record"));
}

// The second recording lies wholly inside the first. The first form records for 1000 + 1500 + 1000
// ms, about 3.5 seconds, and the second for about 1.5, so the bounds would catch one form's Stop
// ending the other's recording or both sharing one length.
TEST_F(FormRecording, TwoFormsOpenAtOnceEachRecordTheirOwnMessage) {
    startForm(Request::Insert);
    runtime::Window& first = form();
    first.entry(FieldWord)->enter(QStringLiteral("First form"));
    startForm(Request::Insert, 0, &secondThread);
    runtime::Window& second = form();
    second.entry(FieldWord)->enter(QStringLiteral("Second form"));
    // Both identifiers are settled while the forms are open and nothing is saved yet. Each thread
    // has its own current record, and the two numbers give the two recordings separate files.
    ASSERT_EQ(store::ReminderFile(thread).record().wordId, 1u);
    ASSERT_EQ(store::ReminderFile(secondThread).record().wordId, 2u);

    MicrophoneFeed feed;
    ASSERT_TRUE(feed.start(fedPath()));
    pressRecord(first, QStringLiteral("&Stop"));
    spinFor(1000);
    pressRecord(second, QStringLiteral("&Stop"));
    spinFor(1500);
    pressRecord(second, QStringLiteral("&Record"));
    spinFor(1000);
    pressRecord(first, QStringLiteral("&Record"));

    const WaveContents one = readWave(path(QStringLiteral("REM00001.WAV")));
    const WaveContents two = readWave(path(QStringLiteral("REM00002.WAV")));
    EXPECT_GT(one.seconds(), 3.0);
    EXPECT_LT(one.seconds(), 4.5);
    EXPECT_GT(two.seconds(), 1.0);
    EXPECT_LT(two.seconds(), 2.3);
    EXPECT_GT(rms(one.samples), 0.1);
    EXPECT_GT(rms(two.samples), 0.1);
    EXPECT_TRUE(soundErrors().isEmpty()) << soundErrors().join(u'\n').toStdString();
}

// No feed is started, so the microphone hears nothing. The status bar then shows the warning in
// place of the length, but the file is still written.
TEST_F(FormRecording, ASilentRecordingIsPointedOutInTheStatusBar) {
    startForm(Request::Insert);
    runtime::Window& window = form();
    enterText(FieldWord, QStringLiteral("Nobody speaks"));
    recordFor(window, 1500, false);
    EXPECT_EQ(zone2(), QStringLiteral("Silent: check the mic"));
    const WaveContents recorded = readWave(path(QStringLiteral("REM00001.WAV")));
    EXPECT_GT(recorded.seconds(), 1.0) << "a silent recording is saved all the same";
}

// One answer to the question that Save asks about a silent recording, with what must follow from
// it. The two flags are separate because the reminder can be saved with either the silence or the
// spoken text.
struct SilentRow {
    const char* name;
    runtime::Button answer; // to "Silent Recording"
    bool saved;             // the form ends with the reminder saved
    bool spokenText;        // the wave file then holds the spoken text, not the silence
};

class SilentSave : public FormRecording, public ::testing::WithParamInterface<SilentRow> {};

// A recording of nothing but silence plays nothing: Save asks whether to keep it, to speak
// the text instead, or to go back.
TEST_P(SilentSave, AsksBeforeItKeepsARecordingThatPlaysNothing) {
    // The answer is set up before the form starts, so that it is ready when the click on Save
    // brings up the box.
    boxes.answer(QStringLiteral("Silent Recording"), GetParam().answer);
    startForm(Request::Insert);
    runtime::Window& window = form();
    enterText(FieldWord, QStringLiteral("Nobody speaks"));
    enterText(FieldTime, QStringLiteral("9:30AM"));
    recordFor(window, 1500, false);
    ASSERT_EQ(zone2(), QStringLiteral("Silent: check the mic"));
    click(FieldOk);
    ASSERT_TRUE(spinUntil([&] {
        return boxes.lines().join(u'\n').contains(QStringLiteral("Silent Recording|"));
    })) << "Save did not ask: "
        << boxes.lines().join(u'\n').toStdString();
    // The file is read only after the form has ended or has put the focus back on Record, because
    // speaking the text rewrites it during the save. EXPECT is used throughout, since ASSERT
    // cannot be used in a lambda that returns a value.
    const WaveContents wave = [&] {
        if (GetParam().saved) {
            EXPECT_TRUE(formEnds());
            EXPECT_EQ(response(), Response::Completed);
        } else {
            EXPECT_TRUE(spinUntil([&] { return form().focusedField() == FieldRecord; }))
                << "focus is on field " << form().focusedField();
            EXPECT_FALSE(ended());
        }
        return readWave(path(QStringLiteral("REM00001.WAV")));
    }();
    // Comparing the two truth values checks both directions: Keep and GoBack must leave a file at
    // or below 0.01, and SpeakTheText must leave one above it.
    EXPECT_EQ(rms(wave.samples) > 0.01, GetParam().spokenText) << "RMS " << rms(wave.samples);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SilentSave,
    ::testing::Values(SilentRow{"Keep", runtime::Button::Yes, true, false},
                      SilentRow{"SpeakTheText", runtime::Button::No, true, true},
                      SilentRow{"GoBack", runtime::Button::Cancel, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormRecording, PlayWhileARecordingRunsPlaysTheOldMessageAndTheRecordingGoesOn) {
    writeTone(path(QStringLiteral("REM00005.WAV")),
              SineTone{.hz = 440, .seconds = 2, .eightBit = true});
    addReminder({.id = 5, .text = QStringLiteral("Has an old message")});
    startForm(Request::Change, 5);
    runtime::Window& window = form();
    MicrophoneFeed feed;
    ASSERT_TRUE(feed.start(fedPath()));
    pressRecord(window, QStringLiteral("&Stop"));
    spinFor(1000);
    // The capture starts while the recording is already running, so what it hears comes from the
    // click on Play below.
    SpeakerCapture speaker;
    ASSERT_TRUE(speaker.start());
    ASSERT_TRUE(window.control(FieldPlay)->isEnabled()) << "Play is off while recording";
    click(FieldPlay);
    spinFor(1500);
    // The old message was heard, and the recording still runs.
    EXPECT_GT(rms(speaker.stop()), 0.05) << "Play played nothing while recording";
    EXPECT_EQ(window.control(FieldRecord)->text(), QStringLiteral("&Stop"));
    pressRecord(window, QStringLiteral("&Record"));
    const WaveContents recorded = readWave(path(QStringLiteral("REM00005.WAV")));
    // The recording runs for 1000 + 1500 ms, about 2.5 seconds. Had Play ended it, only about 1
    // second would be there, and the old message itself is just 2 seconds long, so a longer file
    // can be neither of these.
    EXPECT_GT(recorded.seconds(), 2.0) << "the recording stopped when Play was pressed";
    EXPECT_GT(rms(recorded.samples), 0.1);
    EXPECT_TRUE(soundErrors().isEmpty()) << soundErrors().join(u'\n').toStdString();
}
