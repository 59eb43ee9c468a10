// Day numbers and time values against dates and times.
#include "core/date_time.h"

#include <gtest/gtest.h>

#include <limits>

namespace vocalert::core {
namespace {

// Expected day numbers counted independently (days since 1800-12-31).
struct DayCase {
    QDate date;
    qint32 day;
};

class DayNumberTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayNumberTest, ConvertsBothWays) {
    const auto& c = GetParam();
    // For 29 February 1804: three years of 365 days are 1095, plus 31 for January and 29 for
    // February makes 1155. The pairs around the end of February check that 1900 has no leap day
    // while 2000 has one.
    EXPECT_EQ(dayNumber(c.date), c.day);
    EXPECT_EQ(dateOfDay(c.day), c.date);
}

INSTANTIATE_TEST_SUITE_P(
    Days, DayNumberTest,
    ::testing::Values(DayCase{QDate(1801, 1, 1), 1}, DayCase{QDate(1801, 12, 31), 365},
                      DayCase{QDate(1802, 1, 1), 366}, DayCase{QDate(1804, 2, 29), 1155},
                      DayCase{QDate(1804, 3, 1), 1156}, DayCase{QDate(1900, 2, 28), 36218},
                      DayCase{QDate(1900, 3, 1), 36219}, DayCase{QDate(1996, 10, 31), 71527},
                      DayCase{QDate(2000, 2, 29), 72743}, DayCase{QDate(2000, 3, 1), 72744},
                      DayCase{QDate(2024, 1, 5), 81454}, DayCase{QDate(9999, 12, 31), 2994623}));

TEST(DayNumber, OutsideTheRangeIsNoDate) {
    EXPECT_EQ(dayNumber(QDate()), NoDate);
    // The day just before the first valid one, 1801-01-01, is already outside; 9999-12-31 is the
    // last one inside.
    EXPECT_EQ(dayNumber(QDate(1800, 12, 31)), NoDate);
    EXPECT_EQ(dayNumber(QDate(10000, 1, 1)), NoDate);
    EXPECT_FALSE(dateOfDay(NoDate).isValid());
    EXPECT_FALSE(dateOfDay(-1).isValid());
    EXPECT_FALSE(dateOfDay(lastDayNumber() + 1).isValid());
    // An extreme number must be turned away as well, without overflowing on the way to a date.
    EXPECT_FALSE(dateOfDay(std::numeric_limits<qint64>::max()).isValid());
    EXPECT_EQ(dateOfDay(lastDayNumber()), lastDate());
}

TEST(DayNumber, ConsecutiveNumbersAreConsecutiveDays) {
    // Uneven steps, so that every weekday, month position and leap day comes up.
    for (qint32 day = 1; day < lastDayNumber(); day += 1 + day % 23) {
        // Day 1 is the first date itself, hence the subtraction of one.
        ASSERT_EQ(dateOfDay(day), firstDate().addDays(day - 1)) << day;
        ASSERT_EQ(dayNumber(dateOfDay(day)), day);
        // The loop stops short of the last day, so that day + 1 is still a valid number here.
        ASSERT_EQ(dateOfDay(day).addDays(1), dateOfDay(day + 1)) << day;
    }
}

struct TimeCase {
    QTime time;
    // Hundredths of a second since midnight, plus one. 10:15 is 36900 seconds, so 3690000 + 1 =
    // 3690001; midnight itself is 1.
    qint32 value;
};

class TimeValueTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeValueTest, ConvertsBothWays) {
    const auto& c = GetParam();
    // Thousandths are cut off, not rounded: 19 ms counts as one hundredth and gives 2, and
    // 23:59:59.999 stays at the last value, 8640000, instead of spilling into the next day.
    EXPECT_EQ(timeValue(c.time), c.value);
    // Hundredths are kept, thousandths are not.
    const QTime whole = QTime::fromMSecsSinceStartOfDay(c.time.msecsSinceStartOfDay() / 10 * 10);
    EXPECT_EQ(timeOfValue(c.value), whole);
}

INSTANTIATE_TEST_SUITE_P(
    Times, TimeValueTest,
    ::testing::Values(TimeCase{QTime(0, 0), 1}, TimeCase{QTime(0, 0, 0, 10), 2},
                      TimeCase{QTime(0, 0, 0, 19), 2}, TimeCase{QTime(0, 1), 6001},
                      TimeCase{QTime(10, 15), 3690001}, TimeCase{QTime(12, 0), 4320001},
                      TimeCase{QTime(17, 30, 15), 6301501},
                      TimeCase{QTime(23, 59, 59, 990), 8640000},
                      TimeCase{QTime(23, 59, 59, 999), 8640000}));

TEST(TimeValue, NoTime) {
    EXPECT_EQ(timeValue(QTime()), NoTime);
    EXPECT_FALSE(timeOfValue(NoTime).isValid());
    // Negative values mean no time; they do not wrap backwards into the day before.
    EXPECT_FALSE(timeOfValue(-6000).isValid());
}

TEST(TimeValue, BeyondTheEndOfTheDayWrapsAtMidnight) {
    // One unit after the last value is midnight again, the same as value 1.
    EXPECT_EQ(timeOfValue(LastTime + 1), QTime(0, 0));
    EXPECT_EQ(timeOfValue(LastTime + TimeUnitsPerMinute + 1), QTime(0, 1));
    // A minute's repeats pushed on past midnight: 23:58, 23:59, then 0:00, 0:01.
    const qint32 start = timeValue(QTime(23, 58));
    // 23:58 is 8628001; two minutes of 6000 units make 8640001, one more than the last value,
    // which wraps to 1, or 0:00.
    EXPECT_EQ(timeOfValue(start + 2 * TimeUnitsPerMinute), QTime(0, 0));
    EXPECT_EQ(timeOfValue(start + 3 * TimeUnitsPerMinute), QTime(0, 1));
    // Whole days drop out, however many there are, and the time within the day remains.
    EXPECT_EQ(timeOfValue(3 * qint64{TimeUnitsPerDay} + timeValue(QTime(5, 30))), QTime(5, 30));
}

TEST(TimeValue, HundredthsRoundTrip) {
    // Steps vary from 1 to 13 units, which reaches many different hundredths without trying all
    // 8640000 values.
    for (qint32 value = FirstTime; value <= LastTime; value += 1 + value % 13) {
        ASSERT_EQ(timeValue(timeOfValue(value)), value);
    }
}

} // namespace
} // namespace vocalert::core
