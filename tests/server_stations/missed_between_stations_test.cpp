// The missed-reminder check on the server: a minute that another station scanned is no gap,
// so a reminder written after its minute came round is not missed that day; the same gap
// with no station scanning it lists the reminder.
#include "core/date_time.h"
#include "scheduler/missed_reminders.h"
#include "scheduler/scan_minute.h"
#include "store/missed_marks.h"
#include "tests/server_stations/stations_fixture.h"
#include "tests/support/run_task.h"

#include <QDate>
#include <QTime>

#include <ostream>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

// The station runs below spell this date out as text, so changing it here means changing those
// minutes too.
const QDate Today(2026, 6, 10);

// Converts a time on Today to the whole-minute index that scan_seen stores and that a missed entry
// carries, so the seeded row, the check and the expectation share one scale.
qint64 minuteOf(QTime time) {
    return scheduler::wallMinuteOf(QDateTime(Today, time)).index();
}

struct ScannedElsewhere {
    const char* name;
    bool stationScans;
    bool missed;
};

// GoogleTest finds this by argument-dependent lookup and shows a row by its name; without it a
// failure would print the struct's raw bytes.
void PrintTo(const ScannedElsewhere& row, std::ostream* os) {
    *os << row.name;
}

class MissedBetweenStations : public ServerStationsTest,
                              public ::testing::WithParamInterface<ScannedElsewhere> {};

TEST_P(MissedBetweenStations, AMinuteAnyStationScannedIsNoGap) {
    // The last minute seen is 8:59, so by the check at 10:01 the time since then includes 9:00,
    // unless stations move the mark on.
    static_cast<void>(sql("INSERT INTO scan_seen (id, minute) VALUES (1, " +
                          QByteArray::number(minuteOf(QTime(8, 59))) + ")"));
    if (GetParam().stationScans) {
        // These scans finish before the reminder is added, so the 9:00 scan cannot have played it.
        for (const char* minute : {"2026-06-10T09:00", "2026-06-10T10:00"}) {
            StationProcess station;
            ASSERT_TRUE(station.start(stationFolder(QStringLiteral("scanner")),
                                      {QStringLiteral("scan"), QString::fromLatin1(minute)}));
            ASSERT_EQ(station.waitForExit(), 0) << station.lines().join('\n').constData();
        }
    }
    // At 10:00, a daily reminder for 9:00.
    store::ReminderRecord daily = store::clearedRecord();
    daily.wordId = 1;
    store::setWordText(daily, QStringLiteral("daily at nine"));
    daily.time = core::timeValue(QTime(9, 0));
    daily.mirroredTime = daily.time;
    daily.repeatNum = 1;
    daily.mirroredRepeatNum = 1;
    ASSERT_EQ(add(daily), 0);

    const std::optional<bool> shown = runTaskFor(scheduler::CheckMissedReminders(
        thread, scheduler::WallMinute::fromIndex(minuteOf(QTime(10, 1)))));
    const std::vector<store::MissedEntry> missed = store::readMissed(*store_).valueOr({});
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, GetParam().missed);
    if (GetParam().missed) {
        // Stops the test on an empty list, because calling front() on it would be undefined.
        ASSERT_EQ(missed.size(), 1u);
        EXPECT_EQ(missed.front().wordId, 1u);
        // The entry carries the minute the reminder was due, 9:00, not 10:01 when the check ran.
        EXPECT_EQ(missed.front().minute, minuteOf(QTime(9, 0)));
    } else {
        EXPECT_TRUE(missed.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, MissedBetweenStations,
                         ::testing::Values(ScannedElsewhere{"ScannedByAnotherStation", true, false},
                                           ScannedElsewhere{"ScannedByNoStation", false, true}),
                         [](const ::testing::TestParamInfo<ScannedElsewhere>& info) {
                             // GoogleTest builds the test's name from this, so each row's name
                             // must be unique and hold no spaces or punctuation.
                             return info.param.name;
                         });

} // namespace
