// Recurrence rules against the occurrences they must give. Each row's occurrences over two
// years (longer for the leap day) are compared, date by date, with a plain test of the
// calendar written beside the row, so a rule that gives one day too many or one too few
// fails at that day. Rows run in the time zone they name, since occurrences are wall-clock
// moments that a daylight-saving change must not move.

#include "store/recurrence_rule.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace vocalert::store {
namespace {

// Sets TZ for as long as it lives and puts the old one back.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> old_;
};

using DayTest = bool (*)(const QDate& date, const QDate& start);

struct RuleRow {
    const char* name;
    const char* zone;
    const char* rule;
    QDate start;
    QTime time;
    QDate last;      // the occurrences are compared up to and including this date
    DayTest matches; // the calendar's own answer for each date from the start on
    int count;       // how many occurrences that makes, counted by hand
};

bool lastDayOfMonth(const QDate& date) {
    return date.day() == date.daysInMonth();
}

// The row's occurrences, one per date, all at the start's time of day.
std::vector<WallMoment> expand(const RecurrenceRule& rule, const RuleRow& row) {
    const WallMoment start{row.start, row.time};
    std::vector<WallMoment> found;
    // The start itself is an occurrence when it matches: look from just before it.
    WallMoment after{row.start.addDays(-1), row.time};
    while (const std::optional<WallMoment> next = rule.nextAfter(start, after)) {
        if (next->date > row.last) {
            break;
        }
        found.push_back(*next);
        after = *next;
    }
    return found;
}

class RecurrenceRuleTable : public testing::TestWithParam<RuleRow> {};

TEST_P(RecurrenceRuleTable, GivesEveryOccurrenceOnceAndNoOther) {
    const RuleRow& row = GetParam();
    const ScopedZone zone(row.zone);
    RuleError error{};
    const std::optional<RecurrenceRule> rule =
        RecurrenceRule::parse(QString::fromLatin1(row.rule), &error);
    ASSERT_TRUE(rule.has_value()) << row.rule << " refused: " << int(error);

    std::vector<WallMoment> expected;
    for (QDate date = row.start; date <= row.last; date = date.addDays(1)) {
        if (row.matches(date, row.start)) {
            expected.push_back({date, row.time});
        }
    }
    ASSERT_EQ(int(expected.size()), row.count) << "the row's own calendar test disagrees";
    const std::vector<WallMoment> found = expand(*rule, row);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].date, expected[i].date) << "occurrence " << i;
        EXPECT_EQ(found[i].time, row.time) << "occurrence " << i;
    }
}

TEST_P(RecurrenceRuleTable, PreviewIsTheNextFive) {
    const RuleRow& row = GetParam();
    const ScopedZone zone(row.zone);
    const std::optional<RecurrenceRule> rule = RecurrenceRule::parse(QString::fromLatin1(row.rule));
    ASSERT_TRUE(rule.has_value());
    const WallMoment start{row.start, row.time};
    const WallMoment after{row.start.addDays(-1), row.time};
    std::vector<WallMoment> oneByOne;
    WallMoment at = after;
    while (oneByOne.size() < 5) {
        const std::optional<WallMoment> next = rule->nextAfter(start, at);
        if (!next) {
            break;
        }
        oneByOne.push_back(*next);
        at = *next;
    }
    EXPECT_EQ(rule->occurrencesAfter(start, after, 5), oneByOne);
}

const QTime NineThirty(9, 30);
const QDate Jan1st2027(2027, 1, 1); // a Friday
const QDate TwoYearsOn(2028, 12, 31);

const RuleRow RuleRows[] = {
    {"leap_day_yearly", "Europe/Berlin", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", QDate(2028, 2, 29),
     NineThirty, QDate(2036, 12, 31),
     [](const QDate& d, const QDate&) { return d.month() == 2 && d.day() == 29; }, 3},
    // RFC 5545: a yearly series started on Feb 29 skips the years without one.
    {"yearly_from_feb_29", "Europe/Berlin", "FREQ=YEARLY", QDate(2028, 2, 29), NineThirty,
     QDate(2036, 12, 31),
     [](const QDate& d, const QDate&) { return d.month() == 2 && d.day() == 29; }, 3},
    {"monthly_29th", "America/New_York", "FREQ=MONTHLY;BYMONTHDAY=29", Jan1st2027, NineThirty,
     TwoYearsOn, [](const QDate& d, const QDate&) { return d.day() == 29; }, 23},
    {"monthly_31st_skips_short_months", "Europe/Berlin", "FREQ=MONTHLY;BYMONTHDAY=31", Jan1st2027,
     NineThirty, TwoYearsOn, [](const QDate& d, const QDate&) { return d.day() == 31; }, 14},
    {"monthly_last_day", "Europe/Berlin", "FREQ=MONTHLY;BYMONTHDAY=-1", Jan1st2027, NineThirty,
     TwoYearsOn, [](const QDate& d, const QDate&) { return lastDayOfMonth(d); }, 24},
    {"monthly_last_friday", "America/New_York", "FREQ=MONTHLY;BYDAY=-1FR", Jan1st2027, NineThirty,
     TwoYearsOn,
     [](const QDate& d, const QDate&) {
         return d.dayOfWeek() == 5 && d.day() + 7 > d.daysInMonth();
     },
     24},
    {"monthly_second_tuesday", "Europe/Berlin", "FREQ=MONTHLY;BYDAY=2TU", Jan1st2027, NineThirty,
     TwoYearsOn,
     [](const QDate& d, const QDate&) {
         return d.dayOfWeek() == 2 && d.day() > 7 && d.day() <= 14;
     },
     24},
    {"monthly_first", "Europe/Berlin", "FREQ=MONTHLY;BYMONTHDAY=1", Jan1st2027, NineThirty,
     TwoYearsOn, [](const QDate& d, const QDate&) { return d.day() == 1; }, 24},
    {"weekdays", "America/New_York", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", Jan1st2027, NineThirty,
     TwoYearsOn, [](const QDate& d, const QDate&) { return d.dayOfWeek() <= 5; }, 521},
    {"monday_and_thursday", "Europe/Berlin", "FREQ=WEEKLY;BYDAY=MO,TH", Jan1st2027, NineThirty,
     TwoYearsOn,
     [](const QDate& d, const QDate&) { return d.dayOfWeek() == 1 || d.dayOfWeek() == 4; }, 208},
    {"every_2_weeks_across_year_end", "Europe/Berlin", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU",
     QDate(2027, 12, 21), NineThirty, QDate(2029, 12, 20),
     [](const QDate& d, const QDate& s) { return s.daysTo(d) % 14 == 0; }, 53},
    {"every_3_days", "America/New_York", "FREQ=DAILY;INTERVAL=3", Jan1st2027, NineThirty,
     TwoYearsOn, [](const QDate& d, const QDate& s) { return s.daysTo(d) % 3 == 0; }, 244},
    {"yearly_mid_march", "America/New_York", "FREQ=YEARLY", QDate(2027, 3, 15), NineThirty,
     QDate(2029, 3, 14),
     [](const QDate& d, const QDate&) { return d.month() == 3 && d.day() == 15; }, 2},
    {"until_a_date_time", "Europe/Berlin", "FREQ=DAILY;UNTIL=20270110T235959", Jan1st2027,
     NineThirty, TwoYearsOn, [](const QDate& d, const QDate&) { return d <= QDate(2027, 1, 10); },
     10},
    {"until_the_last_day_itself", "Europe/Berlin", "FREQ=WEEKLY;UNTIL=20270129T093000", Jan1st2027,
     NineThirty, TwoYearsOn,
     [](const QDate& d, const QDate&) { return d.dayOfWeek() == 5 && d <= QDate(2027, 1, 29); }, 5},
    {"count_five", "America/New_York", "FREQ=WEEKLY;COUNT=5", Jan1st2027, NineThirty, TwoYearsOn,
     [](const QDate& d, const QDate&) { return d.dayOfWeek() == 5 && d <= QDate(2027, 1, 29); }, 5},
    // The start does not match BYDAY: RFC 5545 does not count it, and COUNT counts the rest.
    {"count_from_a_start_off_the_rule", "Europe/Berlin", "FREQ=WEEKLY;BYDAY=MO;COUNT=3", Jan1st2027,
     NineThirty, TwoYearsOn,
     [](const QDate& d, const QDate&) { return d.dayOfWeek() == 1 && d <= QDate(2027, 1, 18); }, 3},
    // At a time of day that each zone jumps over in spring and passes twice in autumn:
    // still one occurrence every day, both years.
    {"daily_0230_berlin", "Europe/Berlin", "FREQ=DAILY", Jan1st2027, QTime(2, 30), TwoYearsOn,
     [](const QDate&, const QDate&) { return true; }, 731},
    {"daily_0230_new_york", "America/New_York", "FREQ=DAILY", Jan1st2027, QTime(2, 30), TwoYearsOn,
     [](const QDate&, const QDate&) { return true; }, 731},
    {"sundays_0130_new_york", "America/New_York", "FREQ=WEEKLY;BYDAY=SU", Jan1st2027, QTime(1, 30),
     TwoYearsOn, [](const QDate& d, const QDate&) { return d.dayOfWeek() == 7; }, 105},
};

INSTANTIATE_TEST_SUITE_P(Rules, RecurrenceRuleTable, testing::ValuesIn(RuleRows),
                         [](const testing::TestParamInfo<RuleRow>& info) {
                             return std::string(info.param.name);
                         });

// The day the clock changes, in two zones, each way.
struct ChangeRow {
    const char* name;
    const char* zone;
    QDate day;
    QTime time;        // the occurrence's wall-clock time
    QTime plays;       // the local time it plays at
    int offsetMinutes; // the offset from UTC it plays at
};

class ClockChangeTable : public testing::TestWithParam<ChangeRow> {};

TEST_P(ClockChangeTable, OneOccurrencePlayedAtTheFirstMomentThatShowsIt) {
    const ChangeRow& row = GetParam();
    const ScopedZone zone(row.zone);
    const std::optional<RecurrenceRule> rule = RecurrenceRule::parse(QStringLiteral("FREQ=DAILY"));
    ASSERT_TRUE(rule.has_value());
    const WallMoment start{row.day.addDays(-10), row.time};
    const std::vector<WallMoment> around =
        rule->occurrencesAfter(start, {row.day.addDays(-1), row.time}, 3);
    ASSERT_EQ(around.size(), 3u);
    EXPECT_EQ(around[0].date, row.day.addDays(-1).addDays(1));
    EXPECT_EQ(around[0].time, row.time);
    EXPECT_EQ(around[1].date, row.day.addDays(1)); // once that day, then the next

    const QDateTime played = playMoment(around[0]);
    EXPECT_EQ(played.date(), row.day);
    EXPECT_EQ(played.time(), row.plays);
    EXPECT_EQ(played.offsetFromUtc(), row.offsetMinutes * 60);
    // The day after is an ordinary day: it plays at its own time.
    EXPECT_EQ(playMoment(around[1]).time(), row.time);
}

const ChangeRow ChangeRows[] = {
    {"berlin_spring_forward", "Europe/Berlin", QDate(2027, 3, 28), QTime(2, 30), QTime(3, 0), 120},
    {"berlin_spring_forward_at_the_jump", "Europe/Berlin", QDate(2027, 3, 28), QTime(2, 0),
     QTime(3, 0), 120},
    {"berlin_autumn_back", "Europe/Berlin", QDate(2027, 10, 31), QTime(2, 30), QTime(2, 30), 120},
    {"new_york_spring_forward", "America/New_York", QDate(2027, 3, 14), QTime(2, 30), QTime(3, 0),
     -240},
    {"new_york_autumn_back", "America/New_York", QDate(2027, 11, 7), QTime(1, 30), QTime(1, 30),
     -240},
    {"new_york_ordinary_day", "America/New_York", QDate(2027, 6, 6), QTime(1, 30), QTime(1, 30),
     -240},
};

INSTANTIATE_TEST_SUITE_P(Changes, ClockChangeTable, testing::ValuesIn(ChangeRows),
                         [](const testing::TestParamInfo<ChangeRow>& info) {
                             return std::string(info.param.name);
                         });

struct RefusedRow {
    const char* name;
    const char* rule;
    RuleError error;
};

class RefusedRuleTable : public testing::TestWithParam<RefusedRow> {};

TEST_P(RefusedRuleTable, IsRefusedWithItsReason) {
    const RefusedRow& row = GetParam();
    RuleError error{};
    EXPECT_FALSE(RecurrenceRule::parse(QString::fromLatin1(row.rule), &error).has_value());
    EXPECT_EQ(error, row.error);
}

const RefusedRow RefusedRows[] = {
    {"empty", "", RuleError::Malformed},
    {"not_a_rule", "every tuesday", RuleError::Malformed},
    {"unknown_frequency", "FREQ=FORTNIGHTLY", RuleError::Malformed},
    {"hourly", "FREQ=HOURLY", RuleError::Frequency},
    {"minutely", "FREQ=MINUTELY;INTERVAL=5", RuleError::Frequency},
    {"by_hour", "FREQ=DAILY;BYHOUR=9,17", RuleError::TimeOfDayParts},
    {"by_minute", "FREQ=DAILY;BYMINUTE=0,30", RuleError::TimeOfDayParts},
};

INSTANTIATE_TEST_SUITE_P(Refused, RefusedRuleTable, testing::ValuesIn(RefusedRows),
                         [](const testing::TestParamInfo<RefusedRow>& info) {
                             return std::string(info.param.name);
                         });

TEST(RecurrenceRuleText, IsWrittenBackAsLibicalReadsIt) {
    const std::optional<RecurrenceRule> rule =
        RecurrenceRule::parse(QStringLiteral("  freq=weekly;byday=mo,th;interval=2 "));
    ASSERT_TRUE(rule.has_value());
    const std::optional<RecurrenceRule> again = RecurrenceRule::parse(rule->text());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->text(), rule->text());
    EXPECT_TRUE(rule->text().contains(QStringLiteral("FREQ=WEEKLY")));
    EXPECT_TRUE(rule->text().contains(QStringLiteral("INTERVAL=2")));
}

TEST(RecurrenceRuleEnd, GivesNothingPastTheEnd) {
    const std::optional<RecurrenceRule> rule =
        RecurrenceRule::parse(QStringLiteral("FREQ=DAILY;COUNT=2"));
    ASSERT_TRUE(rule.has_value());
    const WallMoment start{Jan1st2027, NineThirty};
    EXPECT_EQ(rule->nextAfter(start, start), (WallMoment{QDate(2027, 1, 2), NineThirty}));
    EXPECT_FALSE(rule->nextAfter(start, {QDate(2027, 1, 2), NineThirty}).has_value());
    EXPECT_TRUE(rule->occurrencesAfter(start, {QDate(2027, 1, 2), NineThirty}, 5).empty());
}

} // namespace
} // namespace vocalert::store
