// The tray's "Next: ..." on a real REMINDER file at the test clock: the first reminder to
// come with plays left, an every-day one at its time today or tomorrow, and nothing when
// nothing is to come.
#include "scheduler/next_reminder.h"

#include "core/testing/test_clock.h"
#include "tests/scan/scan_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

// One row of the table: the reminders to put in the file, and the whole text that must come back
// for them.
struct NextCase {
    // Becomes the last part of the test's name, so GoogleTest needs it unique and made of letters,
    // digits and underscores only.
    std::string name;
    std::vector<ReminderSpec> reminders;
    // Empty when no reminder is to come.
    QString expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NextCase; without it a failure would show the row as raw bytes.
void PrintTo(const NextCase& c, std::ostream* out) {
    *out << c.name;
}

// ScanTest already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NextReminderTest : public ScanTest, public ::testing::WithParamInterface<NextCase> {};

// The clock stands at 4 January 2027, 18:30:20.
TEST_P(NextReminderTest, NamesTheNextOneToCome) {
    for (const ReminderSpec& spec : GetParam().reminders) {
        add(spec);
    }
    // The clock stands still, so the answer cannot change while the test runs. At 20 seconds past
    // 18:30, a reminder for 18:31 is still ahead.
    core::setTestClock(local(2027, 1, 4, 18, 30, 20), false);
    EXPECT_EQ(scheduler::nextReminderText(reminders), GetParam().expected);
}

// Must stay the day the test sets the clock to: the expected texts leave out the date for this day
// only.
const std::int32_t Today = dayOf(2027, 1, 4);
const std::int32_t Tomorrow = dayOf(2027, 1, 5);

// Date 0 means every day: at 18:30 the 8:00 one has passed and is named with tomorrow's date,
// while the 19:00 one is still ahead and comes before the dated one at 20:00, though added after
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextReminderTest,
    ::testing::Values(
        NextCase{"Empty", {}, QString()},
        NextCase{"LaterToday",
                 {{.id = 1,
                   .word = QStringLiteral("Call the dentist"),
                   .date = Today,
                   .time = timeAt(18, 37)},
                  {.id = 2,
                   .word = QStringLiteral("Feed the cat"),
                   .date = Today,
                   .time = timeAt(19, 0)}},
                 QStringLiteral("Next: 6:37PM Call the dentist")},
        NextCase{
            "PastOnesAndPlayedOutOnesPassedOver",
            {{.id = 1, .word = QStringLiteral("Gone by"), .date = Today, .time = timeAt(18, 0)},
             {.id = 2,
              .word = QStringLiteral("Played out"),
              .date = Today,
              .time = timeAt(18, 40),
              .repeats = 0},
             {.id = 3,
              .word = QStringLiteral("Feed the cat"),
              .date = Today,
              .time = timeAt(19, 0)}},
            QStringLiteral("Next: 7:00PM Feed the cat")},
        NextCase{"ThisMinuteStillToCome",
                 {{.id = 1, .word = QStringLiteral("Now"), .date = Today, .time = timeAt(18, 31)}},
                 QStringLiteral("Next: 6:31PM Now")},
        NextCase{"EveryDayBeforeADatedOne",
                 {{.id = 1, .word = QStringLiteral("Dated"), .date = Today, .time = timeAt(20, 0)},
                  {.id = 2, .word = QStringLiteral("Every day"), .date = 0, .time = timeAt(19, 0)}},
                 QStringLiteral("Next: 7:00PM Every day")},
        NextCase{"EveryDayPassedIsTomorrow",
                 {{.id = 1, .word = QStringLiteral("Every day"), .date = 0, .time = timeAt(8, 0)}},
                 QStringLiteral("Next: 01/05/27 8:00AM Every day")},
        NextCase{"TomorrowWithItsDate",
                 {{.id = 1,
                   .word = QStringLiteral("Tomorrow"),
                   .date = Tomorrow,
                   .time = timeAt(9, 15)}},
                 QStringLiteral("Next: 01/05/27 9:15AM Tomorrow")}),
    [](const ::testing::TestParamInfo<NextCase>& info) { return info.param.name; });

} // namespace
