// Recurring reminders under the minute scan, over simulated weeks: each occurrence plays in
// its minute with its repeats a minute apart, once, and after its last play the record
// moves on to the next occurrence (date, time, their mirrored values, the full count); past
// the rule's end the reminder is a dated one that has played, deleted when so marked. The
// clock is ticked a minute at a time in real time round each day's occurrence time, so the
// spring jump and the repeated autumn hour come as they would.
//
// What must play comes from the calendar test of each row, not from the rule: the scan has
// to play exactly the minutes that test names.
#include "core/date_time.h"
#include "store/recurrences.h"
#include "tests/scan/scan_fixture.h"

#include <algorithm>
#include <ostream>
#include <set>

using namespace vocalert;
using namespace vocalert::testing;
using scheduler::DueReminderScan;
using scheduler::WallMinute;

namespace {

using DayTest = bool (*)(const QDate& date);

struct WeeksRow {
    const char* name;
    const char* rule;
    QDate start; // the first occurrence's date (an occurrence of the rule)
    QTime time;  // every occurrence's time of day
    int repeats; // plays of each occurrence, a minute apart
    bool deleteAfter;
    QDate lastDay;   // the ticks run from the start to this day
    DayTest occurs;  // the calendar's own answer: is there an occurrence on this date
    int occurrences; // how many that makes up to the last day, counted by hand
};

void PrintTo(const WeeksRow& row, std::ostream* os) {
    *os << row.name;
}

bool everyDay(const QDate&) {
    return true;
}

class ScanRecurrence : public ScanTest, public ::testing::WithParamInterface<WeeksRow> {
protected:
    void keepRule(std::uint32_t id, const WeeksRow& row) {
        store::ReminderFile file(reader);
        ASSERT_TRUE(file.tryBeginTransaction().ok());
        ASSERT_TRUE(
            store::writeRecurrence(reminders, {id, QByteArray(row.rule), core::dayNumber(row.start),
                                               core::timeValue(row.time)})
                .ok());
        ASSERT_TRUE(runTaskFor(file.commit()).value_or(store::Status(-1)).ok());
    }
};

TEST_P(ScanRecurrence, PlaysEachOccurrenceOnceInItsMinutesAndMovesOn) {
    const WeeksRow& row = GetParam();
    const std::int32_t time = core::timeValue(row.time);
    add({.id = 5,
         .word = QStringLiteral("bins out"),
         .date = core::dayNumber(row.start),
         .time = time,
         .repeats = row.repeats,
         .deleteAfter = row.deleteAfter});
    keepRule(5, row);
    // A reminder that does not recur, due on the first day, plays once and stays played.
    add({.id = 6,
         .word = QStringLiteral("once"),
         .date = core::dayNumber(row.start),
         .time = time,
         .repeats = 1});

    std::set<qint64> expected; // wall-clock minutes of the recurring reminder's plays
    // The occurrences, and a year past the last day for where the reminder then waits.
    std::vector<QDate> days;
    for (QDate d = row.start; d <= row.lastDay.addDays(366); d = d.addDays(1)) {
        if (row.occurs(d)) {
            days.push_back(d);
        }
    }
    const auto ticked =
        std::count_if(days.begin(), days.end(), [&](const QDate& d) { return d <= row.lastDay; });
    ASSERT_EQ(int(ticked), row.occurrences) << "the row's own calendar test disagrees";
    const int minuteOfDay = row.time.hour() * 60 + row.time.minute();
    for (const QDate& d : days) {
        if (d > row.lastDay) {
            break;
        }
        for (int r = 0; r < row.repeats; ++r) {
            expected.insert(WallMinute{core::dayNumber(d), minuteOfDay + r}.index());
        }
    }

    DueReminderScan scan{thread};
    std::multiset<qint64> played;
    int onceCount = 0;
    std::size_t occurrence = 0;
    for (QDate d = row.start; d <= row.lastDay; d = d.addDays(1)) {
        // Real time, a minute at a time, from an hour before the occurrence time to two
        // hours after it: across a jump and through a repeated hour alike.
        const QDateTime from =
            QDateTime(d, QTime(0, 0), Qt::LocalTime).addSecs(qint64(minuteOfDay - 60) * 60);
        for (int m = 0; m <= 180; ++m) {
            const scheduler::ScanReport report = tick(scan, from.addSecs(qint64(m) * 60));
            for (const scheduler::PlayedReminder& play : report.plays) {
                if (play.wordId == 5) {
                    played.insert(play.minute.index());
                } else {
                    ++onceCount;
                }
            }
        }
        if (occurrence < days.size() && days[occurrence] == d) {
            ++occurrence;
        }
        // After the day: at the next occurrence with every play to come, or past the end.
        const std::optional<store::ReminderRecord> now = stored(5);
        if (occurrence < days.size()) {
            ASSERT_TRUE(now.has_value()) << qPrintable(d.toString(Qt::ISODate));
            const std::int32_t next = core::dayNumber(days[occurrence]);
            EXPECT_EQ(now->date, next) << qPrintable(d.toString(Qt::ISODate));
            EXPECT_EQ(now->mirroredDate, next);
            EXPECT_EQ(now->time, time);
            EXPECT_EQ(now->mirroredTime, time);
            EXPECT_EQ(int(now->repeatNum), row.repeats);
        } else if (row.deleteAfter) {
            EXPECT_FALSE(now.has_value()) << "deleted after the last play of its last occurrence";
            EXPECT_EQ(store::readRecurrence(reminders, 5)
                          .valueOr(std::optional<store::Recurrence>(store::Recurrence{})),
                      std::nullopt)
                << "its rule went with it";
        } else {
            ASSERT_TRUE(now.has_value());
            EXPECT_EQ(now->date, core::dayNumber(days.back())) << "played, at its last date";
            EXPECT_EQ(now->time, time);
        }
    }
    EXPECT_EQ(std::set<qint64>(played.begin(), played.end()), expected);
    EXPECT_EQ(played.size(), expected.size()) << "a minute played twice";
    EXPECT_EQ(onceCount, 1);
}

const WeeksRow WeeksRows[] = {
    {"weekly_tuesday_and_thursday", "FREQ=WEEKLY;BYDAY=TU,TH", QDate(2026, 6, 2), QTime(7, 30), 2,
     false, QDate(2026, 6, 21),
     [](const QDate& d) { return d.dayOfWeek() == 2 || d.dayOfWeek() == 4; }, 6},
    {"daily_over_the_spring_jump", "FREQ=DAILY", QDate(2026, 3, 27), QTime(2, 30), 1, false,
     QDate(2026, 3, 31), everyDay, 5},
    {"daily_through_the_repeated_hour", "FREQ=DAILY", QDate(2026, 10, 23), QTime(2, 30), 2, false,
     QDate(2026, 10, 27), everyDay, 5},
    {"count_ends_then_deleted", "FREQ=DAILY;INTERVAL=2;COUNT=3", QDate(2026, 6, 1), QTime(9, 0), 1,
     true, QDate(2026, 6, 8),
     [](const QDate& d) {
         return d == QDate(2026, 6, 1) || d == QDate(2026, 6, 3) || d == QDate(2026, 6, 5);
     },
     3},
    {"until_ends_then_kept_played", "FREQ=WEEKLY;UNTIL=20260615T235959", QDate(2026, 6, 1),
     QTime(18, 45), 3, false, QDate(2026, 6, 23),
     [](const QDate& d) { return d.dayOfWeek() == 1 && d <= QDate(2026, 6, 15); }, 3},
};

INSTANTIATE_TEST_SUITE_P(Weeks, ScanRecurrence, ::testing::ValuesIn(WeeksRows),
                         [](const ::testing::TestParamInfo<WeeksRow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
