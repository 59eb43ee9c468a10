// The minute scan, reminder by reminder: what plays in which minute, what a play does to
// the record, and what is shown when something fails.
#include "core/date_time.h"
#include "tests/scan/scan_fixture.h"

#include <QFile>

using namespace vocalert;
using namespace vocalert::testing;
using scheduler::DueReminderScan;

namespace {

// An ordinary day, far from any daylight-saving change.
const std::int32_t Today = dayOf(2026, 6, 10);

QDateTime onToday(int hour, int minute, int second = 0) {
    return local(2026, 6, 10, hour, minute, second);
}

const QString NoSoundBox = QStringLiteral("Error #326|MCI Error"); // no playback device

class ScanEdgeCases : public ScanTest {
protected:
    DueReminderScan scan{thread};
};

TEST_F(ScanEdgeCases, AnEmptyFilePlaysNothingAndStillAsksForTheRebuild) {
    const std::uint64_t commitsBefore = commits();
    const scheduler::ScanReport report = tick(scan, onToday(10, 15, 0));
    EXPECT_TRUE(scan.TimerRefreshPending);
    EXPECT_TRUE(report.plays.empty());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(commits(), commitsBefore);
    EXPECT_FALSE(hasScanMarkTable()) << "a scan with nothing due wrote to the file";
}

// Reminders that no minute plays, and that the scan leaves exactly as they are.
struct NeverDue {
    const char* name;
    std::int32_t date;
    std::int32_t time;
    int repeats;
};

class NeverPlays : public ScanEdgeCases, public ::testing::WithParamInterface<NeverDue> {};

TEST_P(NeverPlays, InAnyMinuteOfTheDayAndIsNotRewritten) {
    const NeverDue& row = GetParam();
    add({.id = 1,
         .word = QStringLiteral("never"),
         .date = row.date,
         .time = row.time,
         .repeats = row.repeats});
    const std::optional<store::ReminderRecord> before = stored(1);
    const std::uint64_t commitsBefore = commits();
    const std::int64_t changedBefore = rowsChanged();
    for (const QDateTime& at : {onToday(0, 0, 1), onToday(10, 15, 1), onToday(23, 59, 1)}) {
        EXPECT_TRUE(tick(scan, at).plays.empty()) << at.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(stored(1), before);
    EXPECT_EQ(commits(), commitsBefore);
    EXPECT_EQ(rowsChanged(), changedBefore);
    EXPECT_TRUE(boxes.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Reminders, NeverPlays,
    ::testing::Values(NeverDue{"NoDateAndNoTime", 0, 0, 1},
                      NeverDue{"NoPlaysToCome", Today, timeAt(10, 15), 0},
                      NeverDue{"DailyWithNoPlaysToCome", 0, timeAt(10, 15), 0},
                      // Same "d1" text (06/10/26) a hundred years off either way.
                      NeverDue{"DatedACenturyEarlier", dayOf(1926, 6, 10), timeAt(10, 15), 1},
                      NeverDue{"DatedACenturyLater", dayOf(2126, 6, 10), timeAt(10, 15), 1},
                      NeverDue{"DatedYesterday", Today - 1, timeAt(10, 15), 1},
                      NeverDue{"NegativeDate", -Today, timeAt(10, 15), 1},
                      NeverDue{"NegativeTime", Today, -timeAt(10, 15), 1},
                      // A time past midnight of yesterday that has run into tomorrow, not today.
                      NeverDue{"RunIntoTheWrongDay", Today - 2,
                               core::TimeUnitsPerDay + timeAt(10, 15), 1}),
    [](const ::testing::TestParamInfo<NeverDue>& info) { return std::string(info.param.name); });

TEST_F(ScanEdgeCases, ThreeRepeatsAMinuteApartThenTheRecordGoesAndItsWaveFileStays) {
    add({.id = 1,
         .word = QStringLiteral("take the pills"),
         .date = Today,
         .time = timeAt(10, 15),
         .repeats = 3,
         .deleteAfter = true});
    writeSilentWave(waveFileFor(1));

    EXPECT_TRUE(tick(scan, onToday(10, 14, 1)).plays.empty());
    EXPECT_EQ(playedIds(tick(scan, onToday(10, 15, 1))), std::vector<std::uint32_t>{1});
    ASSERT_TRUE(stored(1));
    EXPECT_EQ(stored(1)->repeatNum, 2);
    EXPECT_EQ(stored(1)->time, timeAt(10, 16));
    EXPECT_EQ(stored(1)->date, Today);
    EXPECT_EQ(playedIds(tick(scan, onToday(10, 16, 1))), std::vector<std::uint32_t>{1});
    EXPECT_EQ(playedIds(tick(scan, onToday(10, 17, 1))), std::vector<std::uint32_t>{1});
    EXPECT_FALSE(stored(1)) << "the last play did not delete the reminder";
    EXPECT_TRUE(tick(scan, onToday(10, 18, 1)).plays.empty());
    EXPECT_TRUE(QFile::exists(waveFileFor(1)));
    // No sound server here: each play reports it, and counts all the same.
    ASSERT_EQ(boxes.shown().size(), 3u);
    for (const auto& box : boxes.shown()) {
        EXPECT_EQ(boxLine(box), NoSoundBox);
        EXPECT_EQ(box.buttons, runtime::Button::Ok);
    }
}

TEST_F(ScanEdgeCases, ADailyReminderPlaysTwiceAndIsArmedAgainForTheNextDay) {
    add({.id = 1,
         .word = QStringLiteral("water the plants"),
         .date = 0,
         .time = timeAt(8, 30),
         .repeats = 2});
    for (int day = 10; day <= 11; ++day) {
        EXPECT_EQ(playedIds(tick(scan, local(2026, 6, day, 8, 30, 1))),
                  std::vector<std::uint32_t>{1});
        EXPECT_EQ(stored(1)->repeatNum, 1);
        EXPECT_EQ(stored(1)->time, timeAt(8, 31));
        EXPECT_EQ(playedIds(tick(scan, local(2026, 6, day, 8, 31, 1))),
                  std::vector<std::uint32_t>{1});
        EXPECT_EQ(stored(1)->repeatNum, 2);
        EXPECT_EQ(stored(1)->time, timeAt(8, 30));
        EXPECT_EQ(stored(1)->date, 0);
        EXPECT_TRUE(tick(scan, local(2026, 6, day, 8, 32, 1)).plays.empty());
    }
}

TEST_F(ScanEdgeCases, AMissingWaveFileShowsTheMciErrorAndUsesUpTheRepeat) {
    add({.id = 1,
         .word = QStringLiteral("no recording"),
         .date = Today,
         .time = timeAt(10, 15),
         .repeats = 2});
    const scheduler::ScanReport report = tick(scan, onToday(10, 15, 1));
    ASSERT_EQ(report.plays.size(), 1u);
    EXPECT_EQ(report.plays[0].mciResult, 275u);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxLine(boxes.last()), QStringLiteral("Error #275|MCI Error"));
    EXPECT_EQ(boxes.last().buttons, runtime::Button::Ok);
    EXPECT_EQ(stored(1)->repeatNum, 1);
    EXPECT_EQ(stored(1)->time, timeAt(10, 16));
}

TEST_F(ScanEdgeCases, AWaveFileNameWithADirectoryIsRefusedNotPlayed) {
    add({.id = 1, .word = QStringLiteral("elsewhere"), .date = Today, .time = timeAt(10, 15)});
    {
        store::ReminderFile file(reader);
        ASSERT_TRUE(stored(1));
        store::setWaveFileText(file.record(), QStringLiteral("../outside.wav"));
        runTask(file.put());
        ASSERT_EQ(core::errorCode(), 0);
    }
    const scheduler::ScanReport report = tick(scan, onToday(10, 15, 1));
    ASSERT_EQ(report.plays.size(), 1u);
    EXPECT_EQ(report.plays[0].mciResult, 304u);
    EXPECT_EQ(boxLine(boxes.last()), QStringLiteral("Error #304|MCI Error"));
}

TEST_F(ScanEdgeCases, TwoDueInOneMinutePlayInRecordOrderInOneScan) {
    // Record order is the order of adding, not of any key.
    add({.id = 7, .word = QStringLiteral("zebra"), .date = Today, .time = timeAt(10, 15)});
    add({.id = 3, .word = QStringLiteral("aardvark"), .date = 0, .time = timeAt(10, 15)});
    add({.id = 5, .word = QStringLiteral("mole"), .date = Today, .time = timeAt(10, 15)});
    add({.id = 4, .word = QStringLiteral("later"), .date = Today, .time = timeAt(10, 16)});
    EXPECT_EQ(playedIds(tick(scan, onToday(10, 15, 1))), (std::vector<std::uint32_t>{7, 3, 5}));
}

TEST_F(ScanEdgeCases, RepeatsPastMidnightPlayOnTheNextDayAndTheReminderIsArmedAgain) {
    add({.id = 1,
         .word = QStringLiteral("late night"),
         .date = Today,
         .time = timeAt(23, 58),
         .repeats = 4});
    add({.id = 2,
         .word = QStringLiteral("every night"),
         .date = 0,
         .time = timeAt(23, 59),
         .repeats = 2});
    EXPECT_EQ(playedIds(tick(scan, onToday(23, 58, 1))), std::vector<std::uint32_t>{1});
    EXPECT_EQ(playedIds(tick(scan, onToday(23, 59, 1))), (std::vector<std::uint32_t>{1, 2}));
    // The times have gone beyond the day; the date is not advanced.
    EXPECT_EQ(stored(1)->time, core::TimeUnitsPerDay + 1);
    EXPECT_EQ(stored(1)->date, Today);
    EXPECT_EQ(stored(2)->time, core::TimeUnitsPerDay + 1);

    EXPECT_EQ(playedIds(tick(scan, local(2026, 6, 11, 0, 0, 1))),
              (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(stored(1)->date, Today);
    EXPECT_EQ(stored(1)->time, core::TimeUnitsPerDay + timeAt(0, 1));
    EXPECT_EQ(stored(2)->time, timeAt(23, 59)) << "the daily reminder was not armed again";
    EXPECT_EQ(stored(2)->repeatNum, 2);

    EXPECT_EQ(playedIds(tick(scan, local(2026, 6, 11, 0, 1, 1))), std::vector<std::uint32_t>{1});
    EXPECT_EQ(stored(1)->date, Today);
    EXPECT_EQ(stored(1)->time, timeAt(23, 58));
    EXPECT_EQ(stored(1)->repeatNum, 4);
    EXPECT_TRUE(tick(scan, local(2026, 6, 11, 0, 2, 1)).plays.empty());
}

TEST_F(ScanEdgeCases, AReminderArmedAgainInItsOwnMinuteDoesNotPlayTwice) {
    // One repeat, not deleted: it gets its mirrored date and time back, which are this
    // very minute. A dated reminder whose mirrored date is 0 turns daily in its minute.
    add({.id = 1, .word = QStringLiteral("once"), .date = Today, .time = timeAt(10, 15)});
    add({.id = 2,
         .word = QStringLiteral("turns daily"),
         .date = Today,
         .time = timeAt(10, 15),
         .mirroredDate = 0});
    EXPECT_EQ(playedIds(tick(scan, onToday(10, 15, 0))), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(stored(1)->time, timeAt(10, 15));
    EXPECT_EQ(stored(2)->date, 0);

    // A second tick in the same minute, from this window or another one.
    EXPECT_TRUE(tick(scan, onToday(10, 15, 30)).plays.empty());
    DueReminderScan other(thread);
    EXPECT_TRUE(tick(other, onToday(10, 15, 59)).plays.empty());
    EXPECT_TRUE(tick(scan, onToday(10, 16, 0)).plays.empty());
    // The daily one plays again tomorrow; the dated one does not.
    EXPECT_EQ(playedIds(tick(scan, local(2026, 6, 11, 10, 15, 1))), std::vector<std::uint32_t>{2});
}

TEST_F(ScanEdgeCases, AClockSetBackByMoreThanAnHourScansNormallyAgain) {
    // Armed again at 10:15 after its play (one repeat, not deleted).
    add({.id = 1, .word = QStringLiteral("at ten fifteen"), .date = Today, .time = timeAt(10, 15)});
    add({.id = 3, .word = QStringLiteral("at nine"), .date = Today, .time = timeAt(9, 0)});
    add({.id = 4, .word = QStringLiteral("at nine again"), .date = Today, .time = timeAt(9, 0)});
    EXPECT_EQ(playedIds(tick(scan, onToday(10, 15, 1))), std::vector<std::uint32_t>{1});
    // Set back by less than an hour, the clock comes round to 10:15 again: that hour
    // counts as scanned (as the hour repeated in autumn does), so nothing plays twice.
    EXPECT_TRUE(tick(scan, onToday(9, 50, 1)).plays.empty());
    EXPECT_TRUE(tick(scan, onToday(10, 15, 1)).plays.empty());
    // Set back by more than an hour: scanned as any other minute.
    EXPECT_EQ(playedIds(tick(scan, onToday(9, 0, 1))), (std::vector<std::uint32_t>{3, 4}));
}

} // namespace
