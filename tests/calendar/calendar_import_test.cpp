// Making an import plan's reminders in either store: all of them in one transaction, with
// their rules and recordings, or none of them.
#include "calendar/calendar_import.h"
#include "calendar/calendar_reading.h"
#include "core/date_time.h"
#include "store/recurrences.h"
#include "store/reminder_file.h"
#include "tests/stations/backend_fixture.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace vocalert::testing {
namespace {

using calendar::ImportFailure;
using calendar::ImportOutcome;
using calendar::ImportPlan;

// Reads fixture calendars into a plan, runs `ImportReminders` on it and then checks the store, the
// recurrence rules and the wave files in the current folder. `planOf` joins the fixtures in the
// order given, and that order decides the ids and so the `REM` file names that the tests look for.
// The tests run against both the file store and the server store; with the server, two of them
// also check the recordings it keeps. `Now` is fixed, as the next occurrence of a repeating
// reminder depends on it.
const QDateTime Now(QDate(2027, 1, 6), QTime(12, 0));
const QString Voice = QStringLiteral("en");

// A fixture that cannot be opened fails the test, but the function still returns, with empty
// bytes.
QByteArray fixtureBytes(const char* name) {
    QFile file(QStringLiteral(VOCALERT_CALENDAR_FIXTURES "/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The reminders of several fixtures as one plan.
ImportPlan planOf(std::initializer_list<const char*> names) {
    ImportPlan plan;
    for (const char* name : names) {
        const calendar::ReadResult read = calendar::readCalendar(fixtureBytes(name), Now);
        EXPECT_EQ(read.refusal, calendar::Refusal::None) << qPrintable(read.message);
        for (const calendar::PlannedReminder& planned : read.plan.reminders) {
            // Only the reminders are joined, with no check for duplicates; anything else in a
            // fixture's own plan is left behind.
            plan.reminders.push_back(planned);
        }
    }
    return plan;
}

// Gives empty bytes for a file that is missing or cannot be opened, so callers compare the content
// and need no separate check that it exists.
QByteArray folderFile(const QString& name) {
    QFile file(QDir::current().filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CalendarImportTest : public BackendTest {
protected:
    // Drives the import coroutine to its end from ordinary test code. When no outcome comes back
    // the test is marked as failed here, and a default outcome lets the caller go on without
    // reading an empty optional.
    ImportOutcome import(const ImportPlan& plan) {
        const std::optional<ImportOutcome> outcome =
            runTaskFor(calendar::ImportReminders(thread, plan, Voice));
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(ImportOutcome{});
    }
};

TEST_P(CalendarImportTest, MakesEveryReminderWithItsRuleAndRecording) {
    // Takes id 5 and the text "Dentist" beforehand, so the import must number from 6 and meets a
    // text that is already in use.
    ASSERT_EQ(add(5, QStringLiteral("Dentist"), core::dayNumber(QDate(2027, 2, 1)), 1), 0);
    const ImportOutcome outcome =
        import(planOf({"rrule.ics", "audio_inline.ics", "plain_alarm.ics"}));
    ASSERT_EQ(outcome.failure, ImportFailure::None) << qPrintable(outcome.message);
    EXPECT_EQ(outcome.made, 3);
    // The fixture with the inline sound is the one attached; the other two reminders have their
    // texts spoken into wave files, which makes 1 + 2 = 3.
    EXPECT_EQ(outcome.attached, 1);
    EXPECT_EQ(outcome.spoken, 2);
    EXPECT_EQ(idsForwards(store::ReminderKey::Key1), (std::vector<std::uint32_t>{5, 6, 7, 8}));

    // `readById` makes the record current, and `file` shows the current one: the later reads of 7
    // and 8 change what `file.record()` gives without a new `ReminderFile`.
    ASSERT_TRUE(readById(6));
    store::ReminderFile file(thread);
    EXPECT_EQ(store::wordText(file.record()), QStringLiteral("Gym"));
    // The rule repeats on Mondays and Thursdays from Monday 4 January. `Now` is Wednesday 6
    // January, so the reminder is set to the next occurrence, Thursday 7 January at 9:15.
    EXPECT_EQ(file.record().date, core::dayNumber(QDate(2027, 1, 7)));
    EXPECT_EQ(file.record().time, core::timeValue(QTime(9, 15)));
    EXPECT_EQ(file.record().repeatNum, 1);
    EXPECT_EQ(store::waveFileText(file.record()), QStringLiteral("REM00006.WAV"));
    const store::Result<std::optional<store::Recurrence>> rule = store::readRecurrence(*store_, 6);
    ASSERT_TRUE(rule.ok());
    ASSERT_TRUE(rule.value().has_value());
    EXPECT_EQ(rule.value()->rule, QByteArray("FREQ=WEEKLY;BYDAY=MO,TH"));
    // The stored rule keeps its original start of 4 January, although the reminder's own date has
    // moved on to the 7th.
    EXPECT_EQ(rule.value()->startDate, core::dayNumber(QDate(2027, 1, 4)));
    EXPECT_EQ(rule.value()->startTime, core::timeValue(QTime(9, 15)));
    EXPECT_TRUE(folderFile(QStringLiteral("REM00006.WAV")).startsWith("RIFF")); // spoken

    ASSERT_TRUE(readById(7));
    EXPECT_EQ(store::wordText(file.record()), QStringLiteral("Take the pills"));
    // An attached sound is stored byte for byte, not converted or spoken anew.
    EXPECT_EQ(folderFile(QStringLiteral("REM00007.WAV")), fixtureBytes("tiny_recording.wav"));
    const store::Result<std::optional<store::Recurrence>> none = store::readRecurrence(*store_, 7);
    // Having no rule is not an error: the read succeeds and its value is an empty optional.
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value().has_value());

    // The store's own reminder keeps its text; the new one is told apart from it.
    ASSERT_TRUE(readById(8));
    // Texts are told apart by a number in brackets, and the outcome's notes mention the clash.
    EXPECT_EQ(store::wordText(file.record()), QStringLiteral("Dentist (2)"));
    EXPECT_TRUE(outcome.notes.join(QLatin1Char('|')).contains(QStringLiteral("exists already")));

    if (GetParam() == Backend::Server) {
        // The other stations fetch the recording from the server.
        const auto kept = store_->recordingAfter(QStringLiteral("REM00007.WAV"), QDateTime());
        ASSERT_TRUE(kept.ok());
        ASSERT_TRUE(kept.value().has_value());
        EXPECT_EQ(kept.value()->sound, fixtureBytes("tiny_recording.wav"));
    }
}

TEST_P(CalendarImportTest, RecordingThatCannotBeWrittenUndoesEverything) {
    // A folder where the second reminder's wave file would go.
    ASSERT_TRUE(QDir::current().mkdir(QStringLiteral("REM00002.WAV")));
    // In the empty store the ids begin at 1, so `audio_inline.ics` gets REM00001.WAV and
    // `plain_alarm.ics` gets REM00002.WAV, whose name the folder now blocks.
    const ImportOutcome outcome = import(planOf({"audio_inline.ics", "plain_alarm.ics"}));
    EXPECT_EQ(outcome.failure, ImportFailure::RecordingFailed);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("REM00002.WAV")));
    EXPECT_TRUE(idsForwards(std::nullopt).empty());
    // The first reminder's recording had nothing in its way, yet it must not stay behind when the
    // second one fails.
    EXPECT_FALSE(QFile::exists(QStringLiteral("REM00001.WAV")));
    const store::Result<std::vector<store::Recurrence>> rules = store::readRecurrences(*store_);
    ASSERT_TRUE(rules.ok());
    EXPECT_TRUE(rules.value().empty());
    if (GetParam() == Backend::Server) {
        // The server keeps its own copy of recordings, so the undoing has to reach that as well as
        // the folder.
        const auto kept = store_->recordingAfter(QStringLiteral("REM00001.WAV"), QDateTime());
        ASSERT_TRUE(kept.ok());
        EXPECT_FALSE(kept.value().has_value());
    }
}

TEST_P(CalendarImportTest, WaitsForAnotherStationsLockAndWritesNothingWithoutIt) {
    std::unique_ptr<store::ReminderBackend> other = openAnother();
    const store::LockOwner owner;
    // The second connection holds the lock under its own owner throughout the import, so the
    // import has to give up with `Locked` instead of waiting for ever.
    ASSERT_TRUE(other->tryBegin(owner).ok());
    const ImportOutcome outcome = import(planOf({"plain_alarm.ics"}));
    EXPECT_EQ(outcome.failure, ImportFailure::Locked) << qPrintable(outcome.message);
    // Must come before the second import below, which needs the lock free.
    other->rollback(owner);
    EXPECT_TRUE(idsForwards(std::nullopt).empty());
    EXPECT_FALSE(QFile::exists(QStringLiteral("REM00001.WAV")));
    // Once the lock is gone the same import goes through.
    EXPECT_EQ(import(planOf({"plain_alarm.ics"})).failure, ImportFailure::None);
    // The new reminder gets id 1, so the attempt that failed used up no number.
    EXPECT_EQ(idsForwards(std::nullopt), (std::vector<std::uint32_t>{1}));
    other->close();
}

// Speaking a long calendar's texts takes a while: the other windows go on meanwhile.
TEST_P(CalendarImportTest, EventLoopRunsWhileTextsAreSpoken) {
    ImportPlan plan = planOf({"plain_alarm.ics"});
    const calendar::PlannedReminder first = plan.reminders.front();
    plan.reminders.clear();
    for (int i = 0; i < 200; ++i) {
        calendar::PlannedReminder one = first;
        // Each copy gets its own text, "Reminder number 0" to "Reminder number 199", so there are
        // 200 different texts to speak and no clash of names.
        one.text = QStringLiteral("Reminder number %1").arg(i);
        plan.reminders.push_back(one);
    }
    // Turns of the event loop counted by a timer, up to the end of the speaking.
    int turns = 0;
    // Stays at -1 if the progress callback never reports the last reminder, and the final check
    // for more than 0 then fails.
    int turnsWhileSpeaking = -1;
    QTimer ticks;
    // A timer fires only when the event loop gets its turn, so `turns` stays at 0 if the speaking
    // blocks the thread.
    QObject::connect(&ticks, &QTimer::timeout, [&turns] { ++turns; });
    ticks.start(1);
    const int count = int(plan.reminders.size());
    const std::optional<ImportOutcome> outcome =
        runTaskFor(calendar::ImportReminders(thread, plan, Voice, [&](int done, int) {
            // The count is taken when the last text is done, so turns made afterwards, while the
            // reminders are stored, do not hide a blocked loop.
            if (done == count) {
                turnsWhileSpeaking = turns;
            }
        }));
    ASSERT_TRUE(outcome.has_value());
    ASSERT_EQ(outcome->failure, ImportFailure::None) << qPrintable(outcome->message);
    EXPECT_EQ(outcome->spoken, 200);
    EXPECT_GT(turnsWhileSpeaking, 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, CalendarImportTest,
                         ::testing::Values(Backend::File, Backend::Server),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             // Ends each test's name with the store's kind, so a failure shows at
                             // once which of the two it concerns.
                             return std::string(info.param == Backend::File ? "File" : "Server");
                         });

} // namespace
} // namespace vocalert::testing
