// The table of calendar fixtures: each file shows one case, with the reminders an import
// of it would make and what it says was not kept as the file had it.
#include "calendar/calendar_limits.h"
#include "calendar/calendar_reading.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vocalert::calendar {
namespace {

// Runs calendar fixtures through readCalendarFile at one fixed moment and compares the plan that
// comes back with a row of expectations. The single parameterised test checks the refusal first
// and stops there for a refused file; otherwise it goes through the planned reminders by index, so
// a row must list them in the plan's order. Notes are checked on two levels: those of a reminder
// and those of the whole plan. Nothing is stored here, as only the reading is under test.
enum class Sound { Spoken, AsAttached, Converted };

// Rows fill this by position, so the order of the fields matters and a new one belongs at the end,
// with a default. To set plays, a row has to spell out everything before it, as in {"Wake up",
// "2027-03-24", "07:00", "", Sound::Spoken, "", 3}.
struct Expected {
    const char* text;
    const char* date; // yyyy-MM-dd, empty: every day
    const char* time; // HH:mm, empty: no time
    const char* rule = "";
    Sound sound = Sound::Spoken;
    // Empty is the strict case: the reminder may then have no notes at all. Otherwise a part of
    // the joined notes is enough.
    const char* note = ""; // a note that says what changed
    int plays = 1;
};

struct Row {
    const char* name;
    const char* file;
    Refusal refusal;
    std::vector<Expected> reminders;
    // Checked as a part of the text. For a file that is read, an empty string leaves the plan's
    // notes unchecked.
    const char* planNote = ""; // a note of the plan, or of the refusal
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the raw
// bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The folder macro must expand to a plain string literal, because it is joined with the slash at
// compile time.
QString fixture(const char* name) {
    return QStringLiteral(VOCALERT_CALENDAR_FIXTURES "/") + QString::fromUtf8(name);
}

// EXPECT is used because the ASSERT macros need a function that returns void. After a failed open
// the result is empty, and the caller goes on in a test already marked as failed.
QByteArray fixtureBytes(const char* name) {
    QFile file(fixture(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Wednesday, 6 January 2027, noon.
const QDateTime Now(QDate(2027, 1, 6), QTime(12, 0));

class CalendarFixtureTest : public ::testing::TestWithParam<Row> {};

TEST_P(CalendarFixtureTest, ReadsTheRemindersItHolds) {
    const Row& row = GetParam();
    // Passing the moment in keeps the expected dates stable. With a Wednesday as Now, the rule for
    // Mondays and Thursdays lands on Thursday, 2027-01-07.
    const ReadResult read = readCalendarFile(fixture(row.file), Now);
    ASSERT_EQ(read.refusal, row.refusal) << qPrintable(read.message);
    if (row.refusal != Refusal::None) {
        // A refusal has to come with an empty plan, so that no half-read reminders can reach an
        // import.
        EXPECT_TRUE(read.message.contains(QString::fromUtf8(row.planNote)))
            << qPrintable(read.message);
        EXPECT_TRUE(read.plan.reminders.empty());
        return;
    }
    // Fatal on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(read.plan.reminders.size(), row.reminders.size());
    for (std::size_t i = 0; i < row.reminders.size(); ++i) {
        const Expected& expected = row.reminders[i];
        const PlannedReminder& planned = read.plan.reminders[i];
        const QString notes = planned.notes.join(QStringLiteral(" | "));
        // Names the reminder and its notes in every failure of this pass, which the index alone
        // would not tell.
        SCOPED_TRACE(qPrintable(planned.text + QStringLiteral(": ") + notes));
        EXPECT_EQ(planned.text, QString::fromUtf8(expected.text));
        // An invalid date formats as an empty string, so an empty expectation demands that there
        // is no date. The same holds for the time below.
        EXPECT_EQ(planned.date.toString(QStringLiteral("yyyy-MM-dd")),
                  QString::fromUtf8(expected.date));
        // Compares to the minute only; seconds would go unnoticed here.
        EXPECT_EQ(planned.time.toString(QStringLiteral("HH:mm")), QString::fromUtf8(expected.time));
        // A rule that is not kept leaves the reminder in place: the hourly fixture expects an
        // empty rule and still the date 2027-01-04, which lies before Now.
        EXPECT_EQ(planned.rule, QString::fromUtf8(expected.rule));
        EXPECT_EQ(planned.plays, expected.plays);
        switch (expected.sound) {
        case Sound::Spoken:
            EXPECT_FALSE(planned.sound.has_value());
            break;
        case Sound::AsAttached:
            // Fatal, because the next line dereferences the optional.
            ASSERT_TRUE(planned.sound.has_value());
            EXPECT_EQ(*planned.sound, fixtureBytes("tiny_recording.wav"));
            break;
        case Sound::Converted:
            ASSERT_TRUE(planned.sound.has_value());
            // The recording format's header: mono, 11025 a second, 8 bits.
            EXPECT_EQ(planned.sound->left(4), QByteArray("RIFF"));
            // The length is given because the bytes contain zeros, at which a plain C string would
            // end. Numbers in the header are little-endian, low byte first.
            EXPECT_EQ(planned.sound->mid(22, 2), QByteArray("\x01\x00", 2));
            // 0x2b11 is 43 * 256 + 17 = 11025.
            EXPECT_EQ(planned.sound->mid(24, 4), QByteArray("\x11\x2b\x00\x00", 4));
            EXPECT_EQ(planned.sound->mid(34, 2), QByteArray("\x08\x00", 2));
            break;
        }
        if (*expected.note != '\0') {
            EXPECT_TRUE(notes.contains(QString::fromUtf8(expected.note))) << qPrintable(notes);
        } else {
            EXPECT_TRUE(planned.notes.isEmpty()) << qPrintable(notes);
        }
    }
    // An entry that was left out has no planned reminder to carry its note, so "Someday" is looked
    // for among the notes of the plan.
    if (*row.planNote != '\0') {
        EXPECT_TRUE(
            read.plan.notes.join(QLatin1Char('|')).contains(QString::fromUtf8(row.planNote)))
            << qPrintable(read.plan.notes.join(QLatin1Char('|')));
    }
}

// clang-format off
const Row Rows[] = {
    {"PlainEventWithAlarm", "plain_alarm.ics", Refusal::None,
     {{"Dentist", "2027-03-10", "14:00"}}},
    {"TodoWithDue", "todo_due.ics", Refusal::None,
     {{"Pay the rent", "2027-04-01", "09:00"}}},
    {"AudioAlarmInlineWaveKeptAsItIs", "audio_inline.ics", Refusal::None,
     {{"Take the pills", "2027-03-11", "08:00", "", Sound::AsAttached}}},
    {"AudioAlarmOtherFormatConverted", "audio_converted.ics", Refusal::None,
     {{"Stereo sound", "2027-03-11", "08:15", "", Sound::Converted, "converted to the recording format"}}},
    {"AttachmentByReferenceNotFetched", "audio_uri.ics", Refusal::None,
     {{"Sound by reference", "2027-03-12", "10:00", "", Sound::Spoken, "attachment by reference"}}},
    {"AttachmentNotSound", "not_sound.ics", Refusal::None,
     {{"Text attached", "2027-03-12", "11:00", "", Sound::Spoken, "not a WAV sound"}}},
    {"RelativeTriggerBeforeStart", "relative_trigger.ics", Refusal::None,
     {{"Team meeting", "2027-03-10", "13:45", "", Sound::Spoken, "15 minute(s) before the start"}}},
    {"RelativeTriggerAfterEnd", "trigger_end.ics", Refusal::None,
     {{"Leave the office", "2027-03-10", "17:05", "", Sound::Spoken, "5 minute(s) after the end"}}},
    {"TimeZoneOfAnotherPlace", "other_zone.ics", Refusal::None,
     {{"Call New York", "2027-03-10", "15:00", "", Sound::Spoken, "zone America/New_York converted to local time"}}},
    {"UtcTime", "utc_no_alarm.ics", Refusal::None,
     {{"Evening walk", "2027-03-20", "19:00", "", Sound::Spoken, "zone UTC converted"}}},
    {"WeeklyRuleAtItsNextOccurrence", "rrule.ics", Refusal::None,
     {{"Gym", "2027-01-07", "09:15", "FREQ=WEEKLY;BYDAY=MO,TH"}}},
    {"HourlyRuleNotKept", "rrule_hourly.ics", Refusal::None,
     {{"Drink water", "2027-01-04", "09:15", "", Sound::Spoken, "more often than daily"}}},
    {"AllDayEvent", "all_day.ics", Refusal::None,
     {{"Holiday", "2027-03-15", "", "", Sound::Spoken, "all-day"}}},
    {"EventWithoutAlarm", "no_alarm.ics", Refusal::None,
     {{"Dinner", "2027-03-20", "19:00"}}},
    {"LongTextCut", "long_text.ics", Refusal::None,
     {{"Bring the signed contract to t", "2027-03-21", "10:00", "", Sound::Spoken, "cut to 30 characters"}}},
    {"RepeatedTextNumbered", "repeated_text.ics", Refusal::None,
     {{"Meeting", "2027-03-22", "10:00"},
      {"meeting (2)", "2027-03-23", "10:00", "", Sound::Spoken, "another entry has the text"}}},
    {"AlarmRepeats", "alarm_repeat.ics", Refusal::None,
     {{"Wake up", "2027-03-24", "07:00", "", Sound::Spoken, "", 3}}},
    {"EntryWithoutDateLeftOut", "no_date.ics", Refusal::None,
     {{"Soon", "2027-03-25", "12:00"}}, "\"Someday\" has no date"},
    {"BrokenLineFold", "broken_fold.ics", Refusal::Damaged, {}, "The file is damaged: Got a data line"},
    {"NotACalendar", "not_calendar.ics", Refusal::NotCalendar, {}, "BEGIN:VCALENDAR"},
    {"NotUtf8", "not_utf8.ics", Refusal::NotText, {}, "not UTF-8 text (line 7)"},
    {"Missing", "no_such_file.ics", Refusal::NotAFile, {}, "There is no file"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Fixtures, CalendarFixtureTest, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // The row's name becomes part of the test's name, so it must be
                             // unique and made of letters and digits.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace vocalert::calendar
