// The minute scan heard through the test sound server: its speaker is a null sink whose
// monitor the tests record. Each test listens for a frequency of its own.
#include "core/date_time.h"
#include "core/error_state.h"
#include "core/testing/test_clock.h"
#include "runtime/sound/mci_send_string.h"
#include "runtime/sound/mci_session.h"
#include "runtime/sound/wave_file.h"
#include "runtime/speech/text_to_speech.h"
#include "scheduler/due_reminder_scan.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_boxes.h"

#include <memory>

using namespace vocalert;
using namespace vocalert::testing;
using scheduler::DueReminderScan;

namespace {

class ScanHeard : public SoundServerTest {
protected:
    void SetUp() override {
        SoundServerTest::SetUp();
        // The result is empty if the task did not finish in time, and may also come back without
        // the file held, so both are checked. Moving it into `use` keeps the file held until
        // TearDown.
        auto acquired = runTaskFor(shell::ReminderFileUse::acquire(thread));
        ASSERT_TRUE(acquired && acquired->held());
        use = std::move(*acquired);
        ASSERT_TRUE(capture.start()) << "parec does not record the speaker's monitor";
    }
    // The scan goes before the file use it works under. The test clock is shared by the whole
    // process and would otherwise carry over into the next test.
    void TearDown() override {
        scan.reset();
        use.release();
        core::resetClock();
    }

    // A reminder due today at `minute`, its wave file a tone.
    void remindAt(const QDateTime& minute, const SineTone& tone) {
        // The name must match the one addReminderAt stores in the record, as that is how the scan
        // finds the sound.
        writeTone(folder.file(QStringLiteral("REM00001.WAV")), tone);
        addReminderAt(minute);
    }
    // Stores only the record, due once on the day and in the minute given. The caller must have
    // written REM00001.WAV itself, as the speech test does with spoken samples.
    void addReminderAt(const QDateTime& minute) {
        store::ReminderFile file(thread);
        file.clear();
        file.record().wordId = 1;
        store::setWordText(file.record(), QStringLiteral("listen"));
        store::setWaveFileText(file.record(), QStringLiteral("REM00001.WAV"));
        file.record().date = core::dayNumber(minute.date());
        file.record().time = core::timeValue(minute.time());
        file.record().repeatNum = 1;
        runTask(file.add());
        // An ASSERT in a helper leaves only the helper, not the test. After a failed add the test
        // runs on and fails again where it expects a play.
        ASSERT_EQ(core::errorCode(), 0);
    }

    // The list window's minute timer: waits until the clock's minute begins, then ticks.
    void tickAt(const QDateTime& minute) {
        // Needs a test clock that runs, set shortly before `minute`. If the minute has already
        // begun, the tick follows at once, only later within it.
        ASSERT_TRUE(spinUntil([&] { return core::clockNow() >= minute; }, 10000));
        // The task is done before the sound has ended, so each test must keep the event loop
        // turning afterwards to record the rest.
        runTask(scan->PlayDueReminders(minute));
    }

    ScratchFolder folder;
    ScriptedBoxes boxes;
    core::Thread thread{1, 0};
    shell::ReminderFileUse use;
    // Held by pointer so that a test can destroy the scan midway, as closing the list window does.
    // It is declared after `thread`, which its initializer uses.
    std::unique_ptr<DueReminderScan> scan = std::make_unique<DueReminderScan>(thread);
    SpeakerCapture capture;
};

TEST_F(ScanHeard, AReminderDueInTheComingMinuteIsHeardInThatMinute) {
    const QDateTime minute = QDateTime(QDate(2026, 6, 10), QTime(10, 15), Qt::LocalTime);
    // The 1.5 s before the minute leave time to write the tone and add the record, so the reminder
    // is in the file when the tick comes.
    core::setTestClock(minute.addMSecs(-1500));
    remindAt(minute, {.hz = 880, .seconds = 1.0, .eightBit = true});
    tickAt(minute);
    ASSERT_EQ(scan->lastReport().plays.size(), 1u);
    EXPECT_EQ(scan->lastReport().plays[0].mciResult, 0u);
    EXPECT_TRUE(boxes.shown().empty());
    // The 1.0 s tone gets 1.6 s to play out and to reach the recording.
    spinFor(1600);
    // The sound ended within the minute it was due in.
    EXPECT_LT(core::clockNow(), minute.addSecs(60));
    const std::vector<double> heard = capture.stop();
    EXPECT_GE(secondsWithTone(heard, 880), 0.9);
}

TEST_F(ScanHeard, AReminderSpokenFromItsTextIsHeardInItsMinute) {
    const QDateTime minute = QDateTime(QDate(2026, 6, 10), QTime(10, 15), Qt::LocalTime);
    core::setTestClock(minute.addMSecs(-1500));
    // The clock is already running while the speech is made. Should that take longer than the 1.5
    // s, the reminder is only played a little later in its minute.
    const speech::SpokenText spoken =
        speech::speak(QStringLiteral("Feed the cat and water the plants"), QStringLiteral("en"));
    ASSERT_EQ(spoken.error, speech::SpeechError::None);
    const double length = double(spoken.samples.size()) / speech::SpokenSamplesPerSecond;
    ASSERT_TRUE(runtime::writeWaveFile(folder.file(QStringLiteral("REM00001.WAV")),
                                       runtime::WaveFormat{}, spoken.samples));
    addReminderAt(minute);
    tickAt(minute);
    ASSERT_EQ(scan->lastReport().plays.size(), 1u);
    EXPECT_EQ(scan->lastReport().plays[0].mciResult, 0u);
    EXPECT_TRUE(boxes.shown().empty());
    // The length of the speech is known only now, so the wait is derived from it: 2.0 s of speech
    // would be given 2.5 s.
    ASSERT_TRUE(capture.waitForMore(length + 0.5));
    EXPECT_LT(core::clockNow(), minute.addSecs(60)) << "heard after its minute";
    const std::vector<double> heard = capture.stop();
    // Speech has pauses between words: most, not all, of its 50 ms blocks carry sound.
    const std::size_t block = CaptureRate / 20;
    int loud = 0;
    // A remainder shorter than a block is left out, and a recording shorter than one block counts
    // no sound at all.
    for (std::size_t at = 0; at + block <= heard.size(); at += block) {
        const std::vector<double> part(heard.begin() + long(at), heard.begin() + long(at + block));
        loud += rms(part) > 0.02 ? 1 : 0;
    }
    // Half the spoken length must be loud: for 2.0 s of speech that is 1.0 s, or 20 blocks.
    EXPECT_GE(loud * 0.05, length * 0.5)
        << "of " << length << " s spoken, " << loud * 0.05 << " s were heard";
    EXPECT_GT(rms(heard), 0.02);
}

TEST_F(ScanHeard, AReminderStillPlayingWhenItsListWindowClosesPlaysToItsEnd) {
    const QDateTime minute = QDateTime(QDate(2026, 6, 10), QTime(10, 15), Qt::LocalTime);
    core::setTestClock(minute.addMSecs(-300));
    remindAt(minute, {.hz = 1100, .seconds = 2.0});
    tickAt(minute);
    spinFor(300);
    scan.reset(); // the list window closes
    spinFor(2300);
    const std::vector<double> heard = capture.stop();
    // The scan was destroyed about 0.3 s into the 2.0 s tone, so a sound that ended with it would
    // stay far below 1.9 s.
    EXPECT_GE(secondsWithTone(heard, 1100), 1.9) << "closing the window cut the reminder off";
}

TEST_F(ScanHeard, AFormsCloseAllStillStopsAReminderOfAClosedWindow) {
    const QDateTime minute = QDateTime(QDate(2026, 6, 10), QTime(10, 15), Qt::LocalTime);
    core::setTestClock(minute.addMSecs(-300));
    remindAt(minute, {.hz = 1300, .seconds = 4.0});
    tickAt(minute);
    scan.reset();
    spinFor(800);
    // A session of its own, unrelated to the scan that started the sound: "close all" must reach
    // sounds whose window is already gone.
    runtime::MciSession form(runtime::MciSession::Kind::Form);
    EXPECT_EQ(send(form, QStringLiteral("close all")), 0u);
    spinFor(1000);
    const std::vector<double> heard = capture.stop();
    const double played = secondsWithTone(heard, 1300);
    EXPECT_GT(played, 0.4) << "the reminder was never heard";
    EXPECT_LT(played, 2.0) << "the reminder went on after close all";
    // The recording ends about 1.8 s after the tick, while the 4.0 s tone would still be sounding.
    // Silence in the last half second is therefore what shows that it stopped.
    const size_t lastHalfSecond = CaptureRate / 2;
    // Keeps the unsigned subtraction below from wrapping round when too little was recorded.
    ASSERT_GT(heard.size(), lastHalfSecond);
    EXPECT_LT(toneAmplitude(heard, heard.size() - lastHalfSecond, lastHalfSecond, 1300), 0.02);
}

} // namespace
