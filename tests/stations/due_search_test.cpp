// The minute scan's look-up of the due reminders through REM:DATEKEY, on both stores,
// selects exactly the records that reading every record and asking the rules would play.
// The files are made to lead a search that passes over empty ranges astray: entries
// between the ranges and just outside them, several on one date and time, on some days and
// not others, far into later days, at the edges of the 32-bit range, and entries without
// plays to come lying in front of ones with plays.
#include "core/date_time.h"
#include "core/error_state.h"
#include "scheduler/due_rules.h"
#include "store/date_key_ranges.h"
#include "store/reminder_file.h"
#include "store/store_context.h"
#include "tests/stations/backend_fixture.h"
#include "tests/support/run_task.h"

#include <QDate>

#include <algorithm>
#include <limits>
#include <random>

using namespace vocalert;
using namespace vocalert::testing;
using scheduler::WallMinute;

namespace {

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Day = core::TimeUnitsPerDay;
constexpr std::int32_t Minute = core::TimeUnitsPerMinute;

class DueSearch : public BackendTest {
protected:
    std::mt19937 random{29};

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // A date near the scanned day (on a few days only, so that most days have none), or
    // one of the values at the edges.
    std::int32_t dateNear(WallMinute minute, const std::vector<int>& days) {
        switch (pick(0, 9)) {
        case 0:
        case 1:
            return 0;
        case 2:
            return pick(Int32Min, 0);
        case 3:
            return pick(1, Int32Max);
        case 4:
            return minute.day - pick(0, scheduler::MaxDaysRunInto + 2);
        default:
            return minute.day - days[std::size_t(pick(0, int(days.size()) - 1))];
        }
    }

    // A time in, next to or far from the scanned minute, on its day or days later.
    std::int32_t timeNear(WallMinute minute, std::int32_t date) {
        const std::int64_t start = minute.firstTimeValue();
        // Mostly the days that take a dated record to the scanned day.
        std::int64_t days = date > 0 && date <= minute.day ? minute.day - date : pick(0, 3);
        if (pick(0, 3) == 0) {
            days = pick(0, scheduler::MaxDaysRunInto);
        } else if (pick(0, 3) == 0) {
            days += pick(-1, 1);
        }
        std::int64_t time = 0;
        switch (pick(0, 11)) {
        case 0:
            return 0;
        case 1:
            return pick(Int32Min, 0);
        case 2:
            return Int32Max - pick(0, 2 * Minute);
        case 3:
            return pick(1, Int32Max);
        case 4:
            time = days * Day + start + (pick(0, 1) == 0 ? -1 : Minute); // just outside
            break;
        case 5:
            time = days * Day + start + (pick(0, 1) == 0 ? 0 : Minute - 1); // its edges
            break;
        case 6:
            time = days * Day + start + pick(-Day / 2, Day / 2); // between the ranges
            break;
        default:
            time = days * Day + start + pick(0, Minute - 1);
            break;
        }
        return std::int32_t(std::clamp<std::int64_t>(time, Int32Min, Int32Max));
    }

    // Replaces the store's records with `count` random ones round `around`, in one
    // transaction.
    // `manyDays`: the dated records spread over more days than a search passes over in
    // its first steps.
    void fill(int count, WallMinute around, bool manyDays) {
        std::vector<int> days;
        for (int d = manyDays ? pick(50, 90) : pick(1, 6); d > 0; --d) {
            days.push_back(pick(0, scheduler::MaxDaysRunInto));
        }
        days.push_back(0);
        store::ReminderFile file(thread);
        runTask(file.beginTransaction());
        ASSERT_EQ(core::errorCode(), 0);
        file.setToStart();
        while (!file.atEnd().valueOr(true)) {
            store::fillCurrentError(file.next());
            runTask(file.remove());
        }
        std::int32_t date = 0;
        std::int32_t time = 0;
        for (int i = 1; i <= count; ++i) {
            file.clear();
            file.record().wordId = std::uint32_t(i);
            // Now and then the date and time of the record before.
            if (i == 1 || pick(0, 7) != 0) {
                date = dateNear(around, days);
                time = timeNear(around, date);
            }
            file.record().date = date;
            file.record().time = time;
            const int repeats = pick(0, 5);
            file.record().repeatNum = std::uint8_t(repeats == 0 ? 0 : repeats == 1 ? 255 : 1);
            runTask(file.add());
            ASSERT_EQ(core::errorCode(), 0);
        }
        runTask(file.commit());
        ASSERT_EQ(core::errorCode(), 0);
    }

    // Every record in record order, asked the rules.
    std::vector<store::Position> dueByReadingEverything(WallMinute minute) {
        store::ReminderFile file(thread);
        std::vector<store::Position> due;
        file.setToStart();
        while (!file.atEnd().valueOr(true)) {
            store::fillCurrentError(file.next());
            if (scheduler::dueRule(file.record(), minute) != scheduler::DueRule::NotDue) {
                due.push_back(file.position());
            }
        }
        return due;
    }
};

TEST_P(DueSearch, SelectsExactlyWhatReadingEveryRecordWould) {
    int dueFound = 0;
    for (int round = 0; round < 10; ++round) {
        const WallMinute around{qint32(core::dayNumber(QDate(2026, 1, 1)) + pick(0, 400)),
                                pick(0, 1439)};
        fill(150, around, round % 3 == 2);
        for (int probe = 0; probe < 10; ++probe) {
            // The minute the file was made round, and its neighbours (midnight included).
            WallMinute minute = around;
            if (probe > 0) {
                minute = WallMinute::fromIndex(around.index() + pick(-2, 2));
            }
            if (probe == 9) {
                minute.minuteOfDay = pick(0, 1) == 0 ? 0 : 1439;
            }
            const std::vector<store::Position> expected = dueByReadingEverything(minute);
            const store::Result<std::vector<store::Position>> found =
                store::findPlayableInDateKey(store::storeOf(thread), scheduler::dueRanges(minute));
            ASSERT_TRUE(found.ok()) << found.status().code();
            ASSERT_EQ(*found, expected) << "round " << round << ", minute " << minute.index();
            dueFound += int(expected.size());
        }
    }
    // The files were made so that many records fall due; a search that finds nothing
    // would agree with a reading that finds nothing.
    EXPECT_GT(dueFound, 200);
}

INSTANTIATE_TEST_SUITE_P(Stores, DueSearch, ::testing::Values(Backend::File, Backend::Server),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return std::string(info.param == Backend::File ? "File" : "Server");
                         });

} // namespace
