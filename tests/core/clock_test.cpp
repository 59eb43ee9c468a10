// The clock that tests can set: frozen, running, advanced and reset.
#include "core/date_time.h"
#include "core/testing/test_clock.h"

#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>

namespace vocalert::core {
namespace {

// Sets, moves and resets the test clock and reads it back through clockNow, today and timeOfDay.
// The clock is shared by the whole process, so TearDown resets it after each test; otherwise the
// next test would start with the time left behind.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { resetClock(); }

    const QDateTime evening{QDate(1996, 10, 31), QTime(17, 30, 15)};
};

TEST_F(ClockTest, FrozenClockStaysPut) {
    setTestClock(evening, false);
    // Gives a clock that wrongly runs the chance to move by a measurable amount.
    QThread::msleep(20);
    EXPECT_EQ(clockNow(), evening);
    EXPECT_EQ(today(), dayNumber(QDate(1996, 10, 31)));
    EXPECT_EQ(timeOfDay(), timeValue(QTime(17, 30, 15)));
}

TEST_F(ClockTest, AdvanceMovesTheFrozenClock) {
    setTestClock(evening, false);
    // 17:30:15 plus 45 seconds is 17:31:00; the minute taken off below shows that negative steps
    // work.
    advanceTestClock(45'000);
    EXPECT_EQ(timeOfDay(), timeValue(QTime(17, 31)));
    advanceTestClock(-60'000);
    EXPECT_EQ(timeOfDay(), timeValue(QTime(17, 30)));
    EXPECT_EQ(today(), dayNumber(QDate(1996, 10, 31)));
}

TEST_F(ClockTest, AdvancePastMidnightIsTheNextDay) {
    setTestClock(QDateTime(QDate(2000, 2, 28), QTime(23, 59, 30)), false);
    // 30 seconds reach midnight and 30 go beyond it. The day after is 29 February, as 2000 is a
    // leap year.
    advanceTestClock(60'000);
    EXPECT_EQ(today(), dayNumber(QDate(2000, 2, 29)));
    EXPECT_EQ(timeOfDay(), timeValue(QTime(0, 0, 30)));
    advanceTestClock(24 * 3600 * 1000LL);
    EXPECT_EQ(today(), dayNumber(QDate(2000, 3, 1)));
}

TEST_F(ClockTest, RunningClockMovesOnWithRealTime) {
    setTestClock(evening, true);
    QThread::msleep(30);
    const qint64 moved = evening.msecsTo(clockNow());
    // The lower bound is what was slept; the upper one is wide, to allow for a slow machine.
    EXPECT_GE(moved, 30);
    EXPECT_LT(moved, 60'000); // nowhere near the real clock's 1996 offset
    advanceTestClock(3'600'000);
    EXPECT_GE(evening.msecsTo(clockNow()), 3'600'030);
}

TEST_F(ClockTest, ResetGoesBackToTheSystemClock) {
    setTestClock(evening, false);
    ASSERT_TRUE(isTestClock());
    resetClock();
    EXPECT_FALSE(isTestClock());
    // The two clocks are read one after the other, hence the tolerance.
    EXPECT_LT(std::abs(QDateTime::currentDateTime().msecsTo(clockNow())), 5'000);
}

TEST_F(ClockTest, AdvanceWithoutATestClockShiftsTheSystemClock) {
    advanceTestClock(2 * 24 * 3600 * 1000LL);
    EXPECT_TRUE(isTestClock());
    const QDateTime expected = QDateTime::currentDateTime().addMSecs(2 * 24 * 3600 * 1000LL);
    EXPECT_LT(std::abs(expected.msecsTo(clockNow())), 5'000);
}

TEST_F(ClockTest, SettingAgainStartsAfresh) {
    setTestClock(evening, false);
    advanceTestClock(10'000);
    const QDateTime morning(QDate(2024, 1, 5), QTime(8, 0));
    setTestClock(morning, false);
    // The 10 seconds advanced before must not carry over.
    EXPECT_EQ(clockNow(), morning);
}

} // namespace
} // namespace vocalert::core
