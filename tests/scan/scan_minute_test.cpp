// Which minutes a tick scans: its own minute when it comes a little early, the clock's
// minute when it comes late, and after the spring jump the wall-clock minutes that never
// happened. Berlin time; 2026's changes are on 29 March and 25 October.
#include "scheduler/scan_minute.h"
#include "tests/scan/scan_fixture.h"

using namespace vocalert;
using namespace vocalert::testing;
using scheduler::WallMinute;

namespace {

// Names a moment without doubt where local time cannot: on 25 October, 02:30 local is both 00:30
// and 01:30 UTC.
QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

WallMinute wall(int year, int month, int day, int hour, int minute) {
    // The minute counts from midnight, so 10:15 is 615.
    return {dayOf(year, month, day), hour * 60 + minute};
}

TEST(WallMinutes, FollowTheLocalClock) {
    // Berlin is two hours ahead in June, so 08:15:30 UTC reads 10:15; the seconds are dropped.
    EXPECT_EQ(scheduler::wallMinuteOf(utc(2026, 6, 10, 8, 15, 30)), wall(2026, 6, 10, 10, 15));
    // Both 02:30s of the autumn change are the same wall-clock minute.
    EXPECT_EQ(scheduler::wallMinuteOf(utc(2026, 10, 25, 0, 30)), wall(2026, 10, 25, 2, 30));
    // An hour later in real time, but the offset has gone from two hours to one, so the wall clock
    // reads the same.
    EXPECT_EQ(scheduler::wallMinuteOf(utc(2026, 10, 25, 1, 30)), wall(2026, 10, 25, 2, 30));
    // The tick's minute and the clock's, in the repeated hour, keep their own offset.
    EXPECT_EQ(scheduler::minuteToScan(QDateTime(), utc(2026, 10, 25, 1, 30, 42, 500)),
              utc(2026, 10, 25, 1, 30));
    // QDateTime compares moments, not clock readings: an answer of 01:30 UTC would also read 02:30
    // in Berlin, yet fail here. The invalid tick minute leaves the choice to the clock, whose 42.5
    // seconds are cut off.
    EXPECT_EQ(scheduler::minuteToScan(QDateTime(), utc(2026, 10, 25, 0, 30, 42, 500)),
              utc(2026, 10, 25, 0, 30));
}

// An invalid tickMinute stands for a tick that carries no minute.
struct TickCase {
    const char* name;
    QDateTime tickMinute;
    QDateTime now;
    QDateTime scanned;
};

class MinuteToScan : public ::testing::TestWithParam<TickCase> {};

TEST_P(MinuteToScan, IsTheTicksOrTheClocks) {
    EXPECT_EQ(scheduler::minuteToScan(GetParam().tickMinute, GetParam().now), GetParam().scanned);
}

// A tick 300 ms early still scans its own 10:15, but one 30 seconds early scans the clock's 10:14;
// the cases do not pin the limit between them. A tick for 10:15 handled at 10:17:10 scans 10:17.
// In the autumn case the tick is 200 ms early in real time although the wall clock goes from
// 02:59:59 back to 02:00, so judging earliness by clock readings would go wrong.
INSTANTIATE_TEST_SUITE_P(
    Ticks, MinuteToScan,
    ::testing::Values(TickCase{"JustAfterItsMinuteBegan", local(2026, 6, 10, 10, 15),
                               local(2026, 6, 10, 10, 15, 0, 40), local(2026, 6, 10, 10, 15)},
                      TickCase{"AFractionOfASecondEarly", local(2026, 6, 10, 10, 15),
                               local(2026, 6, 10, 10, 14, 59, 700), local(2026, 6, 10, 10, 15)},
                      TickCase{"FarTooEarly", local(2026, 6, 10, 10, 15),
                               local(2026, 6, 10, 10, 14, 30), local(2026, 6, 10, 10, 14)},
                      TickCase{"LateWithinItsMinute", local(2026, 6, 10, 10, 15),
                               local(2026, 6, 10, 10, 15, 45), local(2026, 6, 10, 10, 15)},
                      TickCase{"LateIntoALaterMinute", local(2026, 6, 10, 10, 15),
                               local(2026, 6, 10, 10, 17, 10), local(2026, 6, 10, 10, 17)},
                      TickCase{"WithoutAMinute", QDateTime(), local(2026, 6, 10, 10, 15, 20),
                               local(2026, 6, 10, 10, 15)},
                      TickCase{"EarlyForTheRepeatedAutumnHour", utc(2026, 10, 25, 1, 0),
                               utc(2026, 10, 25, 0, 59, 59, 800), utc(2026, 10, 25, 1, 0)}),
    [](const ::testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

// The two moments are scanned minutes, one after the other; the expected list holds just the ends
// of the run, such as 02:00 and 02:59, not all 60 entries.
struct GapCase {
    const char* name;
    QDateTime previous;
    QDateTime current;
    std::vector<WallMinute> jumped; // first and last, or none
};

class MinutesJumpedOver : public ::testing::TestWithParam<GapCase> {};

TEST_P(MinutesJumpedOver, AreTheWallClockMinutesRealTimeNeverPassed) {
    const std::vector<WallMinute> jumped =
        scheduler::minutesJumpedOver(GetParam().previous, GetParam().current);
    // Has to return here, since front() and back() on an empty list are undefined.
    if (GetParam().jumped.empty()) {
        EXPECT_TRUE(jumped.empty());
        return;
    }
    // Stops the test before the ends are read, for the same reason.
    ASSERT_FALSE(jumped.empty());
    EXPECT_EQ(jumped.front(), GetParam().jumped.front());
    EXPECT_EQ(jumped.back(), GetParam().jumped.back());
    // The ends alone would not show a hole. From 02:00 to 02:59 the indexes differ by 59, so 60
    // entries are expected, and a list with one left out fails.
    EXPECT_EQ(jumped.back().index() - jumped.front().index() + 1, qint64(jumped.size()))
        << "the minutes are not one after the other";
}

// What counts is how far the wall clock moved beyond real time. From 01:59 to 03:00 on 29 March
// one real minute passes while the clock moves 61, which leaves 60 jumped. A tick at 03:05 has 6
// against 66, and the suspend from 01:50 to 03:10 has 20 against 80, so both give the same 60. An
// ordinary suspend moves both by 20 and gives none. In autumn the clock moves less than real time,
// 15 minutes against 75 in the last case, so nothing is jumped.
INSTANTIATE_TEST_SUITE_P(
    Gaps, MinutesJumpedOver,
    ::testing::Values(
        GapCase{"TheNextMinute", local(2026, 6, 10, 10, 14), local(2026, 6, 10, 10, 15), {}},
        GapCase{"ASuspend", local(2026, 6, 10, 10, 14), local(2026, 6, 10, 10, 34), {}},
        GapCase{"OverMidnight", local(2026, 6, 10, 23, 59), local(2026, 6, 11, 0, 0), {}},
        GapCase{"TheSpringJump",
                local(2026, 3, 29, 1, 59),
                local(2026, 3, 29, 3, 0),
                {wall(2026, 3, 29, 2, 0), wall(2026, 3, 29, 2, 59)}},
        GapCase{"TheSpringJumpAndALateTick",
                local(2026, 3, 29, 1, 59),
                local(2026, 3, 29, 3, 5),
                {wall(2026, 3, 29, 2, 0), wall(2026, 3, 29, 2, 59)}},
        GapCase{"ASuspendOverTheSpringJump",
                local(2026, 3, 29, 1, 50),
                local(2026, 3, 29, 3, 10),
                {wall(2026, 3, 29, 2, 0), wall(2026, 3, 29, 2, 59)}},
        GapCase{"TheAutumnHourRepeated", utc(2026, 10, 25, 0, 59), utc(2026, 10, 25, 1, 0), {}},
        GapCase{
            "ASuspendOverTheAutumnChange", utc(2026, 10, 25, 0, 30), utc(2026, 10, 25, 1, 45), {}}),
    [](const ::testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

} // namespace
