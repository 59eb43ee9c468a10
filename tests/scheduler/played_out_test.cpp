// Which listed reminders will not play again (drawn grey in the list): none left to play,
// or dated and past; a reminder due in the present minute, a daily one and one whose
// repeats ran past midnight into a day still to come are not.
#include "core/date_time.h"
#include "scheduler/played_out.h"

#include <gtest/gtest.h>

namespace vocalert::scheduler {
namespace {

qint32 day(int y, int m, int d) {
    return core::dayNumber(QDate(y, m, d));
}
qint32 at(int h, int m, int s = 0) {
    return core::timeValue(QTime(h, m, s));
}

struct Row {
    const char* name;
    qint32 date;
    qint32 time;
    int repeats;
    bool playedOut;
};

class PlayedOut : public ::testing::TestWithParam<Row> {};

// "Now" is 22 December 2026, 10:15:30.
TEST_P(PlayedOut, IsTheReminderThatWillNotPlayAgain) {
    const Row& r = GetParam();
    EXPECT_EQ(isPlayedOut(r.date, r.time, r.repeats, day(2026, 12, 22), at(10, 15, 30)),
              r.playedOut);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PlayedOut,
    ::testing::Values(Row{"NoPlaysLeft", day(2026, 12, 30), at(9, 0), 0, true},
                      Row{"DailyWithNoPlaysLeft", 0, at(9, 0), 0, true},
                      Row{"DatedYesterday", day(2026, 12, 21), at(23, 59), 1, true},
                      Row{"DatedEarlierToday", day(2026, 12, 22), at(10, 14), 3, true},
                      Row{"DueThisVeryMinute", day(2026, 12, 22), at(10, 15), 1, false},
                      Row{"LaterToday", day(2026, 12, 22), at(10, 16), 1, false},
                      Row{"Tomorrow", day(2026, 12, 23), at(8, 0), 1, false},
                      Row{"DailyEarlierToday", 0, at(9, 0), 1, false},
                      Row{"DatedWithoutATimeYet", day(2026, 12, 1), 0, 1, false},
                      // Yesterday's repeats pushed past midnight into today, still to come.
                      Row{"RunIntoTodayStillToCome", day(2026, 12, 21),
                          core::TimeUnitsPerDay + at(11, 0), 2, false},
                      Row{"RunIntoTodayAndPast", day(2026, 12, 21),
                          core::TimeUnitsPerDay + at(9, 0), 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vocalert::scheduler
