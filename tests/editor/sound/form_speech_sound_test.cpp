// Speak in the form with the test sound server: what it spoke is heard at once at the
// speaker, and the status bar says where the sound came from, also for a new reminder that
// Save spoke because nothing was recorded.
#include "tests/editor/sound/form_sound_fixture.h"

using namespace vocalert;
using namespace vocalert::testing;
using namespace vocalert::editor;
using core::Request;
using core::Response;

namespace {

class FormSpeechHeard : public FormSoundTest {
protected:
    QString path(const QString& name) const { return folder.file(name); }
};

} // namespace

TEST_F(FormSpeechHeard, WhatSpeakSpokeIsHeardAtOnce) {
    startForm(Request::Insert);
    enterText(FieldWord, QStringLiteral("Feed the cat"));
    SpeakerCapture speaker;
    ASSERT_TRUE(speaker.start());
    click(FieldSpeak);
    ASSERT_TRUE(spinUntil([&] { return zone2() == QStringLiteral("Spoken from the text"); }))
        << zone2().toStdString();
    const WaveContents spoken = readWave(path(QStringLiteral("REM00001.WAV")));
    EXPECT_EQ(spoken.samplesPerSecond, 11025);
    EXPECT_GT(rms(spoken.samples), 0.05) << "the file is silent";
    ASSERT_TRUE(speaker.waitForMore(spoken.seconds() + 0.5));
    EXPECT_GT(rms(speaker.stop()), 0.03) << "what was spoken was not played back";
    EXPECT_TRUE(boxes.soundErrors().isEmpty()) << boxes.soundErrors().join(u'\n').toStdString();
    click(FieldCancel);
    ASSERT_TRUE(formEnds());
}

TEST_F(FormSpeechHeard, SaveWithNothingRecordedSpeaksTheTextAndSaysSo) {
    startForm(Request::Insert);
    enterText(FieldWord, QStringLiteral("Water the plants"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    EXPECT_EQ(zone2(), QStringLiteral("Spoken from the text"));
    const WaveContents spoken = readWave(path(QStringLiteral("REM00001.WAV")));
    EXPECT_GT(spoken.seconds(), 0.5);
    EXPECT_GT(rms(spoken.samples), 0.05);
}
