// Reminders exported and imported again are the same: text, date, time, plays, rule and
// recording, byte for byte; in either store.
#include "calendar/calendar_export.h"
#include "calendar/calendar_import.h"
#include "calendar/calendar_reading.h"
#include "calendar/calendar_writing.h"
#include "core/date_time.h"
#include "core/folder_file.h"
#include "store/recordings.h"
#include "store/recurrence_rule.h"
#include "store/recurrences.h"
#include "store/reminder_file.h"
#include "tests/stations/backend_fixture.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vocalert::testing {
namespace {

// Sends reminders out of a store and back into it, then compares what collectReminders gives
// before and after. The path is make, collectReminders, writeCalendar, removeAll, readCalendar,
// ImportReminders and collectReminders again; the store is emptied in between, so that what comes
// back can only stem from the calendar bytes. Writer and reader get this same moment, which keeps
// the next occurrence of a rule the same on both sides. The suite runs once for each of the two
// backends.
const QDateTime Now(QDate(2027, 1, 6), QTime(12, 0));

// A file that cannot be opened gives an empty array, which make would take as a reminder without
// recording; the EXPECT marks the test as failed in that case.
QByteArray fixtureBytes(const char* name) {
    QFile file(QStringLiteral(VOCALERT_CALENDAR_FIXTURES "/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A rule as the store keeps it: as libical writes it back.
QByteArray ruleText(const char* text) {
    // Rules are compared as text after the import, so the spelling stored at the start must
    // already be the one that parsing and writing produce.
    const std::optional<store::RecurrenceRule> rule =
        store::RecurrenceRule::parse(QString::fromUtf8(text));
    EXPECT_TRUE(rule.has_value()) << text;
    return rule ? rule->text().toUtf8() : QByteArray();
}

// Uses EXPECT throughout, so one run reports every field that differs. The word id is compared
// too: the import has to give the reminders the same numbers again.
void expectSame(const calendar::ExportedReminder& a, const calendar::ExportedReminder& b) {
    SCOPED_TRACE(qPrintable(a.text));
    EXPECT_EQ(a.wordId, b.wordId);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.plays, b.plays);
    EXPECT_EQ(a.rule, b.rule);
    EXPECT_EQ(a.seriesStart, b.seriesStart);
    EXPECT_EQ(a.sound, b.sound);
}

class CalendarRoundTripTest : public BackendTest {
protected:
    // A reminder as the form makes one: its record, its rule, its recording.
    void make(std::uint32_t id, const QString& text, const QDate& date, const QTime& time,
              int plays, const QByteArray& sound = {}, const store::Recurrence* rule = nullptr) {
        store::ReminderFile file(thread);
        file.clear();
        file.record().wordId = id;
        store::setWordText(file.record(), text);
        // The number is padded with zeros to five digits: id 1 gives REM00001.WAV.
        const QString waveFile = QStringLiteral("REM%1.WAV").arg(id, 5, 10, QLatin1Char('0'));
        store::setWaveFileText(file.record(), waveFile);
        // 0 stands for no date. It cannot clash with a real one, as day numbers start at 1 for
        // 1801-01-01; time values likewise start at 1 for midnight.
        file.record().date = date.isValid() ? core::dayNumber(date) : 0;
        file.record().time = time.isValid() ? core::timeValue(time) : 0;
        // Narrowed to one byte, so plays must not go above 255.
        file.record().repeatNum = std::uint8_t(plays);
        file.record().mirroredRepeatNum = std::uint8_t(plays);
        // The mirrored fields copy the record's own, so date and time have to be set before this.
        file.record().mirroredDate = file.record().date;
        file.record().mirroredTime = file.record().time;
        const std::optional<store::Status> added = runTaskFor(file.add());
        // Fails both when no status came back and when the status is an error. A fatal failure
        // leaves only this helper, not the test that called it.
        ASSERT_TRUE(added && added->ok());
        // The rule carries its own word id, which must be the id given to make, as with 2 for
        // "Gym".
        if (rule != nullptr) {
            ASSERT_TRUE(store::writeRecurrence(*store_, *rule).ok());
        }
        if (!sound.isEmpty()) {
            // The bytes go into the folder first, because shareRecording is handed only the file's
            // name.
            ASSERT_TRUE(core::replaceFolderFile(waveFile, sound));
            ASSERT_TRUE(store::shareRecording(*store_, waveFile).ok());
        }
    }

    void removeAll() {
        store::ReminderFile file(thread);
        // The ids are gathered once, before the loop, so removing records does not disturb the
        // walk.
        for (const std::uint32_t id : idsForwards(std::nullopt)) {
            ASSERT_TRUE(readById(id));
            // The name is taken before the record is removed. readById is called without this file
            // object, so the code relies on both using the record that belongs to the thread.
            const QString waveFile = store::waveFileText(file.record());
            const std::optional<store::Status> removed = runTaskFor(file.remove());
            ASSERT_TRUE(removed && removed->ok());
            // Called for reminders without a rule as well, so having nothing to remove must count
            // as success.
            ASSERT_TRUE(store::removeRecurrence(*store_, id).ok());
            ASSERT_TRUE(store::forgetRecording(*store_, waveFile).ok());
            // The result is ignored, since reminders made without a recording have no file.
            QFile::remove(waveFile);
        }
        ASSERT_TRUE(idsForwards(std::nullopt).empty());
    }
};

TEST_P(CalendarRoundTripTest, ExportedRemindersComeBackTheSame) {
    const QByteArray tiny = fixtureBytes("tiny_recording.wav");
    QByteArray other = tiny;
    other[60] = char(0x10); // another recording, of the same format
    make(1, QStringLiteral("Dentist"), QDate(2027, 3, 10), QTime(14, 0, 30), 2, tiny);
    // The series starts on Monday, 4 January, while the reminder stands at its next occurrence,
    // Thursday the 7th. The two dates differ on purpose of the comparison: each must come back as
    // itself.
    const store::Recurrence gym{2, ruleText("FREQ=WEEKLY;BYDAY=MO,TH"),
                                core::dayNumber(QDate(2027, 1, 4)), core::timeValue(QTime(9, 15))};
    make(2, QStringLiteral("Gym"), QDate(2027, 1, 7), QTime(9, 15), 1, other, &gym);
    make(3, QStringLiteral("Every morning"), QDate(), QTime(7, 30), 3, tiny);
    // Has letters outside ASCII and no time, which makes it the one reminder allowed to come back
    // with notes.
    make(4, QStringLiteral("Caf\u00e9 \u20ac5, na\u00efve"), QDate(2027, 2, 1), QTime(), 1);
    // With a COUNT the start of the series matters: the first of the 12 occurrences is 15 December
    // 2026, so counting from the reminder's own date in January would end the series a month late.
    const store::Recurrence monthly{5, ruleText("FREQ=MONTHLY;BYMONTHDAY=15;COUNT=12"),
                                    core::dayNumber(QDate(2026, 12, 15)),
                                    core::timeValue(QTime(18, 0))};
    make(5, QStringLiteral("Pay the rent"), QDate(2027, 1, 15), QTime(18, 0), 1, {}, &monthly);
    // In the summer half of the year, where the zone's offset is another.
    make(6, QStringLiteral("Summer"), QDate(2027, 7, 1), QTime(23, 30), 1);

    const store::Result<std::vector<calendar::ExportedReminder>> before =
        calendar::collectReminders(thread);
    ASSERT_TRUE(before.ok());
    ASSERT_EQ(before.value().size(), 6U);
    const QByteArray written = calendar::writeCalendar(before.value(), Now);
    ASSERT_FALSE(written.isEmpty());
    // Holds only where the local time zone is Europe/Berlin.
    EXPECT_TRUE(written.contains("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin"));
    // The seconds are written as well: 14:00:30 becomes T140030.
    EXPECT_TRUE(written.contains("DTSTART;TZID=Europe/Berlin:20270310T140030"));

    removeAll();
    const calendar::ReadResult read = calendar::readCalendar(written, Now);
    ASSERT_EQ(read.refusal, calendar::Refusal::None) << qPrintable(read.message);
    ASSERT_EQ(read.plan.reminders.size(), 6U);
    for (const calendar::PlannedReminder& planned : read.plan.reminders) {
        // The program's own file changes nothing of its reminders, but for the one without time.
        if (planned.time.isValid()) {
            EXPECT_TRUE(planned.notes.isEmpty())
                << qPrintable(planned.notes.join(QLatin1Char('|')));
        }
    }
    const std::optional<calendar::ImportOutcome> outcome =
        runTaskFor(calendar::ImportReminders(thread, read.plan, QStringLiteral("en")));
    ASSERT_TRUE(outcome.has_value());
    ASSERT_EQ(outcome->failure, calendar::ImportFailure::None) << qPrintable(outcome->message);
    // Reminders 4, 5 and 6 were made without a recording, so three texts are spoken.
    EXPECT_EQ(outcome->spoken, 3) << qPrintable(outcome->notes.join(QLatin1Char('|')));

    const store::Result<std::vector<calendar::ExportedReminder>> after =
        calendar::collectReminders(thread);
    ASSERT_TRUE(after.ok());
    ASSERT_EQ(after.value().size(), 6U);
    for (std::size_t i = 0; i < after.value().size(); ++i) {
        if (!before.value()[i].sound) {
            // Where there was no recording the text is spoken now.
            EXPECT_TRUE(after.value()[i].sound.has_value())
                << qPrintable(QDir::current().entryList().join(QLatin1Char(' ')));
            calendar::ExportedReminder spoken = after.value()[i];
            // The new recording is taken out of the copy, so the remaining fields can be compared
            // with the original, which had none.
            spoken.sound.reset();
            expectSame(before.value()[i], spoken);
        } else {
            expectSame(before.value()[i], after.value()[i]);
        }
    }
}

TEST_P(CalendarRoundTripTest, SelectionExportsOnlyItsReminders) {
    make(1, QStringLiteral("One"), QDate(2027, 3, 10), QTime(14, 0), 1);
    make(2, QStringLiteral("Two"), QDate(2027, 3, 11), QTime(14, 0), 1);
    make(3, QStringLiteral("Three"), QDate(2027, 3, 12), QTime(14, 0), 1);
    // The set leaves out id 2 from the middle, so a selection treated as a range would show.
    const auto chosen = calendar::collectReminders(thread, std::set<std::uint32_t>{1, 3});
    ASSERT_TRUE(chosen.ok());
    ASSERT_EQ(chosen.value().size(), 2U);
    EXPECT_EQ(chosen.value()[0].text, QStringLiteral("One"));
    EXPECT_EQ(chosen.value()[1].text, QStringLiteral("Three"));
}

INSTANTIATE_TEST_SUITE_P(Stores, CalendarRoundTripTest,
                         ::testing::Values(Backend::File, Backend::Server),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return std::string(info.param == Backend::File ? "File" : "Server");
                         });

} // namespace
} // namespace vocalert::testing
