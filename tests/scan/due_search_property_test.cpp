// Finding the due reminders through REM:DATEKEY selects exactly the records that reading
// every record in record order and asking the rules would play: random files, with dates
// and times clustered round the minute scanned (past midnight and far beyond it, at the
// edges of their 32-bit range, negative, none), side by side.
#include "core/date_time.h"
#include "scheduler/due_rules.h"
#include "store/date_key_ranges.h"
#include "tests/scan/scan_fixture.h"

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

class DueSearch : public ScanTest {
protected:
    std::mt19937 random{13};

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // A date near the scanned day, or one of the values at the edges.
    std::int32_t dateNear(WallMinute minute) {
        switch (pick(0, 9)) {
        case 0:
            return 0;
        case 1:
            return pick(Int32Min, 0);
        case 2:
            return minute.day - pick(0, scheduler::MaxDaysRunInto + 2);
        case 3:
            return pick(1, Int32Max);
        case 4:
            return minute.day + pick(1, 3);
        default:
            return minute.day - pick(0, 2);
        }
    }

    // A time in, next to or far from the scanned minute, on its day or days later.
    std::int32_t timeNear(WallMinute minute) {
        const std::int64_t start = minute.firstTimeValue();
        const std::int64_t days = pick(0, 4) == 0 ? pick(0, scheduler::MaxDaysRunInto) : pick(0, 2);
        std::int64_t time = 0;
        switch (pick(0, 9)) {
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
        default:
            time = days * Day + start + pick(0, Minute - 1);
            break;
        }
        return std::int32_t(std::clamp<std::int64_t>(time, Int32Min, Int32Max));
    }

    std::uint8_t repeatsAny() {
        const int r = pick(0, 5);
        return std::uint8_t(r == 0 ? 0 : r == 1 ? 255 : pick(1, 3));
    }

    // Replaces the file's records with `count` random ones, in one transaction.
    void fill(int count, WallMinute around) {
        store::ReminderFile file(reader);
        runTask(file.beginTransaction());
        ASSERT_EQ(core::errorCode(), 0);
        file.setToStart();
        while (!file.atEnd().valueOr(true)) {
            store::fillCurrentError(file.next());
            runTask(file.remove());
        }
        for (int i = 1; i <= count; ++i) {
            file.clear();
            file.record().wordId = std::uint32_t(i);
            file.record().date = dateNear(around);
            file.record().time = timeNear(around);
            file.record().repeatNum = repeatsAny();
            runTask(file.add());
            ASSERT_EQ(core::errorCode(), 0);
        }
        runTask(file.commit());
        ASSERT_EQ(core::errorCode(), 0);
    }

    // Every record in record order, asked the rules.
    std::vector<store::Position> dueByReadingEverything(WallMinute minute) {
        store::ReminderFile file(reader);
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

TEST_F(DueSearch, SelectsExactlyWhatReadingEveryRecordWould) {
    int dueFound = 0;
    for (int round = 0; round < 25; ++round) {
        const WallMinute around{dayOf(2026, 1, 1) + pick(0, 400), pick(0, 1439)};
        fill(300, around);
        for (int probe = 0; probe < 12; ++probe) {
            // The minute the file was made round, and its neighbours (midnight included).
            WallMinute minute = around;
            if (probe > 0) {
                minute = WallMinute::fromIndex(around.index() + pick(-2, 2));
            }
            if (probe == 11) {
                minute.minuteOfDay = pick(0, 1) == 0 ? 0 : 1439;
            }
            const std::vector<store::Position> expected = dueByReadingEverything(minute);
            const store::Result<std::vector<store::Position>> found =
                store::findPlayableInDateKey(reminders, scheduler::dueRanges(minute));
            ASSERT_TRUE(found.ok()) << found.status().code();
            ASSERT_EQ(*found, expected) << "round " << round << ", minute " << minute.index();
            dueFound += int(expected.size());
        }
    }
    // The files were made so that many records fall due; a search that finds nothing
    // would agree with a reading that finds nothing.
    EXPECT_GT(dueFound, 1000);
}

} // namespace
