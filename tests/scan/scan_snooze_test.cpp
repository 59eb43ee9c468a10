// Snoozes ("Again in 5 minutes" on a play's notification) as the minute scan plays them: in
// their minute, after the reminders due in it, once whichever window or station scans the
// minute first, without changing the reminder's record; one whose minute passed with no
// scan is dropped unplayed.
#include "core/testing/test_clock.h"
#include "scheduler/snooze.h"
#include "store/snoozes.h"
#include "tests/scan/scan_fixture.h"

using namespace vocalert;
using namespace vocalert::testing;
using scheduler::DueReminderScan;
using scheduler::ScanReport;

namespace {

const std::int32_t Today = dayOf(2026, 6, 10);
const QDateTime Played = local(2026, 6, 10, 10, 15);
const QDateTime Again = local(2026, 6, 10, 10, 20);

class ScanSnoozes : public ScanTest {
protected:
    // The reminder played at 10:15 and the snooze of that play, kept as the button keeps it.
    void SetUp() override {
        ScanTest::SetUp();
        add({.id = 1, .word = QStringLiteral("tea"), .date = Today, .time = timeAt(10, 15)});
        add({.id = 2, .word = QStringLiteral("due then"), .date = Today, .time = timeAt(10, 20)});
        ASSERT_EQ(playedIds(tick(first, Played)), std::vector<std::uint32_t>{1});
        afterPlay = stored(1);
        core::setTestClock(Played.addSecs(30), false);
        runTask(scheduler::KeepSnooze(reader, *afterPlay, scheduler::wallMinuteOf(Played).index()));
        ASSERT_EQ(core::errorCode(), 0);
        ASSERT_EQ(store::readSnoozes(reminders)->size(), 1u);
    }

    DueReminderScan first{thread};
    std::optional<store::ReminderRecord> afterPlay;
};

class SnoozeAtTwoStations : public ScanSnoozes, public ::testing::WithParamInterface<bool> {};

TEST_P(SnoozeAtTwoStations, PlaysOnceAfterTheRemindersOfItsMinuteWhoeverScansFirst) {
    const bool stationFirst = GetParam();
    std::vector<std::uint32_t> here;
    if (!stationFirst) {
        const ScanReport report = tick(first, Again);
        here = playedIds(report);
        ASSERT_EQ(report.plays.size(), 2u);
        EXPECT_FALSE(report.plays[0].snoozed);
        EXPECT_TRUE(report.plays[1].snoozed);
        EXPECT_EQ(report.plays[1].word, QStringLiteral("tea"));
    }
    Station station;
    ASSERT_TRUE(station.start(
        {QStringLiteral("scan"), Again.toString(QStringLiteral("yyyy-MM-ddTHH:mm"))}));
    ASSERT_TRUE(station.waitForExit().has_value());
    // What it played; its MCI error boxes are no matter here.
    QList<QByteArray> there;
    for (const QByteArray& line : station.readAllOutput().split('\n')) {
        if (line.startsWith("played") || line == "done") {
            there << line;
        }
    }
    if (stationFirst) {
        here = playedIds(tick(first, Again));
        EXPECT_EQ(there, (QList<QByteArray>{"played 2", "played 1", "done"}));
        EXPECT_TRUE(here.empty());
    } else {
        EXPECT_EQ(here, (std::vector<std::uint32_t>{2, 1}));
        EXPECT_EQ(there, QList<QByteArray>{"done"});
    }
    EXPECT_TRUE(store::readSnoozes(reminders)->empty());
    EXPECT_EQ(stored(1), afterPlay);
    EXPECT_TRUE(tick(first, Again.addSecs(60)).plays.empty());
}

INSTANTIATE_TEST_SUITE_P(ScanSnoozes, SnoozeAtTwoStations, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "StationFirst" : "HereFirst";
                         });

TEST_F(ScanSnoozes, OneWhoseMinutePassedUnscannedIsDroppedUnplayed) {
    EXPECT_TRUE(tick(first, Again.addSecs(60)).plays.empty());
    EXPECT_TRUE(store::readSnoozes(reminders)->empty());
    EXPECT_TRUE(tick(first, Again.addSecs(120)).plays.empty());
    EXPECT_EQ(stored(1), afterPlay);
}

} // namespace
