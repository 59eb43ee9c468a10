// Several list windows, and another copy of the program, scanning one file: a reminder
// plays once, whichever of them scans its minute first, and the others see its new time.
#include "core/testing/test_clock.h"
#include "store/store_context.h"
#include "tests/scan/scan_fixture.h"

using namespace vocalert;
using namespace vocalert::testing;
using scheduler::DueReminderScan;

namespace {

const std::int32_t Today = dayOf(2026, 6, 10);

class ScanWindows : public ScanTest {
protected:
    // The body runs once the members are built, so both scans already exist when secondThread gets
    // the store. It has to have it before `second` ticks, and both scans then work on the same
    // `reminders`.
    ScanWindows() { store::handStore(secondThread, reminders); }

    core::Thread secondThread{3, 0};
    DueReminderScan first{thread};
    DueReminderScan second{secondThread};
};

TEST_F(ScanWindows, TwoListWindowsPlayAReminderOnceAndBothSeeItsNewTime) {
    add({.id = 1,
         .word = QStringLiteral("shared"),
         .date = Today,
         .time = timeAt(10, 15),
         .repeats = 2});
    EXPECT_EQ(playedIds(tick(first, local(2026, 6, 10, 10, 15, 0, 40))),
              std::vector<std::uint32_t>{1});
    // The tick of `first` used one of the two plays and moved the time from 10:15 to 10:16, so 50
    // ms later nothing is due here.
    EXPECT_TRUE(tick(second, local(2026, 6, 10, 10, 15, 0, 90)).plays.empty());
    EXPECT_TRUE(second.TimerRefreshPending) << "the other window would not show the new time";
    EXPECT_EQ(stored(1)->time, timeAt(10, 16));
    EXPECT_EQ(stored(1)->repeatNum, 1);

    // Next minute the other window's tick comes first.
    EXPECT_EQ(playedIds(tick(second, local(2026, 6, 10, 10, 16, 0, 30))),
              std::vector<std::uint32_t>{1});
    EXPECT_TRUE(tick(first, local(2026, 6, 10, 10, 16, 0, 70)).plays.empty());
    // The second play brought the count from 1 to 0. Without deleteAfter the reminder is armed
    // again with its first values, 10:15 and two plays, instead of being removed.
    EXPECT_EQ(stored(1)->time, timeAt(10, 15));
    EXPECT_EQ(stored(1)->repeatNum, 2);
}

TEST_F(ScanWindows, TwoWindowsWaitingForTheLockTogetherPlayAReminderOnce) {
    // With its single play the reminder goes straight back to 10:15 once played. Its time alone
    // would therefore still make it due for whichever scan gets the lock second.
    add({.id = 1, .word = QStringLiteral("once only"), .date = Today, .time = timeAt(10, 15)});
    Station station;
    ASSERT_TRUE(station.start({QStringLiteral("lock"), QStringLiteral("700")}));
    ASSERT_TRUE(station.waitForLine("locked"));
    const QDateTime minute = local(2026, 6, 10, 10, 15);
    core::setTestClock(minute.addMSecs(50), false);
    // Both scans find the reminder due and wait for the lock at once.
    QCoro::Task<> a = first.PlayDueReminders(minute);
    // A QCoro task starts running at the call, so both scans are under way before spinUntil waits
    // for them to finish.
    QCoro::Task<> b = second.PlayDueReminders(minute);
    ASSERT_TRUE(spinUntil([&] { return a.isReady() && b.isReady(); }, 20000));
    // Which scan gets the lock first is left open, so only the sum is checked: 1 + 0 or 0 + 1.
    EXPECT_EQ(first.lastReport().plays.size() + second.lastReport().plays.size(), 1u);
    station.waitForExit();
}

TEST_F(ScanWindows, AnotherStationThatScannedTheMinuteFirstLeavesNothingToPlayHere) {
    add({.id = 1,
         .word = QStringLiteral("over there"),
         .date = Today,
         .time = timeAt(10, 15),
         .repeats = 2});
    Station station;
    // The minute is passed as an argument, so the other process scans 10:15 of this day whatever
    // its own clock says.
    ASSERT_TRUE(station.start({QStringLiteral("scan"), QStringLiteral("2026-06-10T10:15")}));
    QByteArray line;
    ASSERT_TRUE(station.waitForLine("played", ProcessWaitMs, &line));
    EXPECT_EQ(line, QByteArray("played 1"));
    ASSERT_TRUE(station.waitForLine("done"));
    // The station must be through with the file before the tick below, or the two would compete
    // for the minute.
    station.waitForExit();

    EXPECT_TRUE(tick(first, local(2026, 6, 10, 10, 15, 0, 600)).plays.empty());
    EXPECT_EQ(stored(1)->time, timeAt(10, 16));
    EXPECT_EQ(playedIds(tick(first, local(2026, 6, 10, 10, 16, 0, 40))),
              std::vector<std::uint32_t>{1});
}

TEST_F(ScanWindows, AStationThatScansTheMinuteAfterThisOnePlaysNothing) {
    // Armed again in its own minute after its one play: still due there.
    add({.id = 1, .word = QStringLiteral("over here"), .date = Today, .time = timeAt(10, 15)});
    EXPECT_EQ(playedIds(tick(first, local(2026, 6, 10, 10, 15, 0, 40))),
              std::vector<std::uint32_t>{1});
    Station station;
    ASSERT_TRUE(station.start({QStringLiteral("scan"), QStringLiteral("2026-06-10T10:15")}));
    const std::optional<int> exitCode = station.waitForExit();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0);
    // Nothing was read from the station before, so this is its whole output. A play would have put
    // a "played 1" line before "done".
    EXPECT_EQ(station.readAllOutput(), QByteArray("done\n"));
}

} // namespace
