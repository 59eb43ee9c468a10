// Missed reminders: a gap of minutes that no list window scanned is checked when a list
// window opens; exactly the reminders due inside it are listed in "Missed Reminders",
// nothing plays by itself, Dismiss does what a last play does, and one gap opens the
// window once.
#include "core/date_time.h"
#include "core/testing/test_clock.h"
#include "scheduler/missed_reminders_window.h"
#include "scheduler/scan_minute.h"
#include "shell/main_frame.h"
#include "shell/program_store.h"
#include "shell/reminder_opening.h"
#include "store/missed_marks.h"
#include "store/recurrences.h"
#include "store/store_context.h"
#include "tests/scheduler/browse_fixture.h"
#include "tests/support/station/station.h"
#include "tests/support/stored_reminder.h"

#include <QAction>

#include <algorithm>

namespace vocalert::scheduler {
namespace {

using vocalert::testing::runTask;
using vocalert::testing::runTaskFor;
using vocalert::testing::spinUntil;
using vocalert::testing::storedReminder;

// The clock stands on this day at 10:00:30 in each test here, which makes the gaps exact. A test
// writes a seen mark at 7:00, stores reminders around the gap and then opens a list window, which
// is what gets the gap checked. The mark and the reminders must be in the file before that window
// opens, or the list is built without them.
const QDate Today(2026, 6, 10);

std::int32_t day(const QDate& date) {
    return core::dayNumber(date);
}
std::int32_t at(int hour, int minute) {
    return core::timeValue(QTime(hour, minute));
}

class MissedRemindersTest : public BrowseTest {
protected:
    MissedRemindersTest() {
        core::setTestClock(QDateTime(Today, QTime(10, 0, 30)), false);
        // The test's look at the file goes through the store the list window works on.
        store::handStore(reader, shell::programStore());
    }
    ~MissedRemindersTest() override { core::resetClock(); }

    void addReminder(std::uint32_t id, const QString& word, std::int32_t date, std::int32_t time,
                     bool deleteAfter = false, std::int32_t mirroredTime = 0) {
        auto use = runTaskFor(shell::ReminderFileUse::acquire(thread));
        ASSERT_TRUE(use && use->held());
        store::ReminderFile file(thread);
        file.clear();
        store::ReminderRecord& r = file.record();
        r.wordId = id;
        store::setWordText(r, word);
        store::setWaveFileText(r, QStringLiteral("REM%1.WAV").arg(id, 5, 10, QChar('0')));
        r.repeatNum = 1;
        r.mirroredRepeatNum = 2;
        r.date = date;
        r.mirroredDate = date;
        r.time = time;
        r.mirroredTime = mirroredTime != 0 ? mirroredTime : time;
        r.deleteReminder[0] = deleteAfter ? '1' : '0';
        runTask(file.add());
        ASSERT_EQ(core::errorCode(), 0);
    }

    // The last station scanned 7:00 today, then none until now.
    void seenAt(QTime time) {
        auto use = runTaskFor(shell::ReminderFileUse::acquire(thread));
        ASSERT_TRUE(use && use->held());
        store::ReminderFile file(thread);
        runTask(file.beginTransaction());
        ASSERT_TRUE(store::writeSeenMark(shell::programStore(),
                                         wallMinuteOf(QDateTime(Today, time)).index())
                        .ok());
        runTask(file.commit());
        ASSERT_EQ(core::errorCode(), 0);
    }

    static runtime::Window* missedWindow() {
        for (runtime::Window* window : runtime::openWindows()) {
            // A closed window may still be in the list of open windows, so it is passed over;
            // otherwise a test could take an old window for a new one.
            if (window->title() == QStringLiteral("Missed Reminders") && !window->isClosed()) {
                return window;
            }
        }
        return nullptr;
    }
    static QStringList listed(runtime::Window& window) {
        QStringList words;
        runtime::ListControl* list = window.list(FieldMissedList);
        // Rows count from 1. The word is the text before the first tab, without its padding.
        for (int row = 1; row <= list->rowCount(); ++row) {
            words << list->rowText(row).split(QLatin1Char('\t')).front().trimmed();
        }
        return words;
    }
    std::optional<store::ReminderRecord> stored(std::uint32_t id) {
        return storedReminder(reader, id);
    }
    void closeMissed(runtime::Window& window) {
        window.post(runtime::EventKind::Accepted, FieldMissedClose);
        // The button event is only posted, so the helper waits until the window has really gone.
        ASSERT_TRUE(spinUntil([] { return !missedRemindersOpen(); }));
    }

    // A gap from 7:00 to 10:00 with reminders inside it, before it and after it.
    void fillAroundAGap() {
        // With 7:00 scanned and the clock at 10:00:30, the gap holds 8:15, 9:40 and 10:00, which
        // are reminders 2, 4 and 7. The other five lie outside it.
        seenAt(QTime(7, 0));
        addReminder(1, QStringLiteral("dated before"), day(Today), at(6, 30));
        addReminder(2, QStringLiteral("dated inside"), day(Today), at(8, 15));
        // Date 0 makes a reminder daily, so its time alone decides: 6:45 is before the gap, 9:40
        // inside it and 10:30 after it.
        addReminder(3, QStringLiteral("daily before"), 0, at(6, 45));
        addReminder(4, QStringLiteral("daily inside"), 0, at(9, 40));
        addReminder(5, QStringLiteral("dated after"), day(Today), at(11, 0));
        addReminder(6, QStringLiteral("daily after"), 0, at(10, 30));
        addReminder(7, QStringLiteral("dated now"), day(Today), at(10, 0), true);
        addReminder(8, QStringLiteral("yesterday"), day(Today.addDays(-1)), at(12, 0));
    }

    core::Thread reader{93, core::DefaultThreadStack};
};

TEST_F(MissedRemindersTest, AThreeHourGapListsExactlyTheRemindersDueInsideItAndNonePlays) {
    fillAroundAGap();
    openBrowse();
    ASSERT_TRUE(spinUntil([] { return missedWindow() != nullptr; }));
    runtime::Window& missed = *missedWindow();
    // The window can be there before its rows are, so the test waits for the count before it
    // compares the words.
    ASSERT_TRUE(spinUntil([&] { return listed(missed).size() == 3; }));
    // In the order they were due; the minute the list opened in is no scan's.
    EXPECT_EQ(listed(missed),
              (QStringList{QStringLiteral("dated inside"), QStringLiteral("daily inside"),
                           QStringLiteral("dated now")}));
    const QStringList first = missed.list(FieldMissedList)->rowText(1).split(QLatin1Char('\t'));
    EXPECT_EQ(first.at(1).trimmed(), QStringLiteral("06/10/26 8:15AM"));
    EXPECT_EQ(first.at(2).trimmed(), QStringLiteral("REM00002.WAV"));
    // Nothing played: no sound was tried (no MCI error box) and every reminder is as it was.
    barrier(*browseWindows().front());
    EXPECT_TRUE(boxes.shown().empty());
    // A reminder given its mirrored values back would show 2 here, and reminder 7 would be gone,
    // as its delete flag is set.
    for (std::uint32_t id = 1; id <= 8; ++id) {
        ASSERT_TRUE(stored(id)) << id;
        EXPECT_EQ(stored(id)->repeatNum, 1) << id;
    }
}

TEST_F(MissedRemindersTest, DismissGivesBackTheMirroredValuesOrDeletesAndCloseKeepsTheRest) {
    seenAt(QTime(7, 0));
    addReminder(1, QStringLiteral("keep me"), day(Today), at(8, 15), false, at(18, 0));
    addReminder(2, QStringLiteral("delete me"), 0, at(9, 0), true);
    addReminder(3, QStringLiteral("later"), day(Today), at(9, 30));
    openBrowse();
    ASSERT_TRUE(spinUntil([] { return missedWindow() != nullptr; }));
    runtime::Window& missed = *missedWindow();
    ASSERT_TRUE(spinUntil([&] { return listed(missed).size() == 3; }));

    missed.list(FieldMissedList)->selectRow(1);
    missed.post(runtime::EventKind::Accepted, FieldMissedDismiss);
    ASSERT_TRUE(spinUntil([&] { return listed(missed).size() == 2; }));
    ASSERT_TRUE(stored(1));
    EXPECT_EQ(stored(1)->time, at(18, 0)); // its mirrored values back
    EXPECT_EQ(stored(1)->repeatNum, 2);

    missed.list(FieldMissedList)->selectRow(1);
    missed.post(runtime::EventKind::Accepted, FieldMissedDismiss);
    ASSERT_TRUE(spinUntil([&] { return listed(missed).size() == 1; }));
    EXPECT_FALSE(stored(2)); // its delete flag is "1"
    EXPECT_EQ(listed(missed), QStringList{QStringLiteral("later")});

    closeMissed(missed);
    EXPECT_EQ(store::readMissed(shell::programStore())->size(), 1u); // kept for the next time
    EXPECT_EQ(stored(3)->repeatNum, 1);
}

// A recurring reminder missed at 8:15 is listed once; Dismiss moves it on to its first
// occurrence after now (not to the next after the one it missed), with its full count; one
// whose rule has ended is dismissed as a dated one, deleted when so marked.
TEST_F(MissedRemindersTest, DismissMovesARecurringReminderToItsNextOccurrenceAfterNow) {
    seenAt(QTime(7, 0));
    // Every day at 8:15 since the day before yesterday; and one that ended today.
    addReminder(1, QStringLiteral("daily"), day(Today), at(8, 15));
    addReminder(2, QStringLiteral("ended"), day(Today), at(9, 0), true);
    {
        auto use = runTaskFor(shell::ReminderFileUse::acquire(thread));
        ASSERT_TRUE(use && use->held());
        store::ReminderFile file(thread);
        runTask(file.beginTransaction());
        ASSERT_TRUE(
            store::writeRecurrence(shell::programStore(),
                                   {1, QByteArray("FREQ=DAILY"), day(Today.addDays(-2)), at(8, 15)})
                .ok());
        ASSERT_TRUE(
            store::writeRecurrence(shell::programStore(), {2, QByteArray("FREQ=DAILY;COUNT=2"),
                                                           day(Today.addDays(-1)), at(9, 0)})
                .ok());
        runTask(file.commit());
        ASSERT_EQ(core::errorCode(), 0);
    }
    openBrowse();
    ASSERT_TRUE(spinUntil([] { return missedWindow() != nullptr; }));
    runtime::Window& missed = *missedWindow();
    ASSERT_TRUE(spinUntil([&] { return listed(missed).size() == 2; }));
    EXPECT_EQ(listed(missed), (QStringList{QStringLiteral("daily"), QStringLiteral("ended")}));

    missed.list(FieldMissedList)->selectRow(1);
    missed.post(runtime::EventKind::Accepted, FieldMissedDismiss);
    ASSERT_TRUE(spinUntil([&] { return listed(missed).size() == 1; }));
    ASSERT_TRUE(stored(1));
    EXPECT_EQ(stored(1)->date, day(Today.addDays(1)));
    EXPECT_EQ(stored(1)->mirroredDate, day(Today.addDays(1)));
    EXPECT_EQ(stored(1)->time, at(8, 15));
    EXPECT_EQ(stored(1)->repeatNum, 2); // its mirrored count

    missed.list(FieldMissedList)->selectRow(1);
    missed.post(runtime::EventKind::Accepted, FieldMissedDismiss);
    ASSERT_TRUE(spinUntil([&] { return listed(missed).empty(); }));
    EXPECT_FALSE(stored(2));
    EXPECT_EQ(store::readRecurrence(shell::programStore(), 2)
                  .valueOr(std::optional<store::Recurrence>(store::Recurrence{})),
              std::nullopt);
    closeMissed(missed);
}

TEST_F(MissedRemindersTest, DismissAllEmptiesTheList) {
    fillAroundAGap();
    openBrowse();
    ASSERT_TRUE(spinUntil([] { return missedWindow() != nullptr; }));
    runtime::Window& missed = *missedWindow();
    ASSERT_TRUE(spinUntil([&] { return listed(missed).size() == 3; }));
    missed.post(runtime::EventKind::Accepted, FieldMissedDismissAll);
    ASSERT_TRUE(spinUntil([&] { return listed(missed).empty(); }));
    EXPECT_FALSE(stored(7));
    EXPECT_TRUE(store::readMissed(shell::programStore())->empty());
}

TEST_F(MissedRemindersTest, OneGapOpensTheWindowOnceWhateverNumberOfListWindows) {
    fillAroundAGap();
    openBrowse();
    ASSERT_TRUE(spinUntil([] { return missedWindow() != nullptr; }));
    // The first window must be gone, or the search at the end would find it instead of a second
    // one.
    closeMissed(*missedWindow());
    // Two more list windows in the same minute: no gap left.
    openBrowse();
    openBrowse();
    // Waits for the last list window to get through its work, so that finding no window means none
    // was opened, not that it is still to come.
    barrier(*browseWindows().back());
    EXPECT_EQ(missedWindow(), nullptr);
}

// The check records what it covered in the file, for every station: a second program that
// opens a list in the same minute finds no gap (the first one's own memory of the minute
// is no help to it).
TEST_F(MissedRemindersTest, ACheckMovesTheSeenMarkForAnotherProgramInTheSameMinute) {
    fillAroundAGap();
    openBrowse();
    ASSERT_TRUE(spinUntil([] { return missedWindow() != nullptr; }));
    ASSERT_TRUE(spinUntil([] { return listed(*missedWindow()).size() == 3; }));
    vocalert::testing::Station other;
    ASSERT_TRUE(other.start({QStringLiteral("missed"), QStringLiteral("2026-06-10T10:00")}));
    QByteArray said;
    ASSERT_TRUE(other.waitForLine("window", vocalert::testing::ProcessWaitMs, &said));
    EXPECT_EQ(said.trimmed(), QByteArray("window 0")) << "the gap was checked again";
    EXPECT_EQ(other.waitForExit(), 0);
}

// Real time jumps with a list open (a suspend, a clock set on): the minutes jumped over are
// checked before the scan takes the minute it is now, and what fell due in them is listed.
TEST_F(MissedRemindersTest, AJumpOfTheClockWithAListOpenListsWhatFellDueMeanwhile) {
    seenAt(QTime(10, 0));
    openBrowse();
    barrier(*browseWindows().front());
    ASSERT_EQ(missedWindow(), nullptr);
    addReminder(1, QStringLiteral("dated at eleven"), day(Today), at(11, 0));
    const qint64 tenOhOne = wallMinuteOf(QDateTime(Today, QTime(10, 1))).index();
    core::advanceTestClock(30 * 1000); // 10:01: a tick as every minute
    ASSERT_TRUE(spinUntil([&] {
        return store::readSeenMark(shell::programStore()).valueOr(std::nullopt) >= tenOhOne;
    }));
    EXPECT_EQ(missedWindow(), nullptr);
    core::advanceTestClock(2 * 3600 * 1000); // 12:01, two hours on
    ASSERT_TRUE(spinUntil([] { return missedWindow() != nullptr; }));
    ASSERT_TRUE(spinUntil([] { return listed(*missedWindow()).size() == 1; }));
    EXPECT_EQ(listed(*missedWindow()), QStringList{QStringLiteral("dated at eleven")});
    ASSERT_TRUE(stored(1));
    EXPECT_EQ(stored(1)->repeatNum, 1) << "a missed reminder played";
}

// A list opens while another station holds the file: its check cannot run, and the scans
// that go on meanwhile must not mark the gap before them as seen. Once the file is free, the
// next minute checks the gap and lists what fell due in it.
TEST_F(MissedRemindersTest, ACheckThatCouldNotRunLeavesTheGapForTheNextMinute) {
    seenAt(QTime(7, 0));
    addReminder(2, QStringLiteral("dated inside"), day(Today), at(8, 15));
    vocalert::testing::Station other;
    ASSERT_TRUE(other.start({QStringLiteral("lock"), QStringLiteral("6000")}));
    ASSERT_TRUE(other.waitForLine("locked", vocalert::testing::ProcessWaitMs));
    openBrowse();
    barrier(*browseWindows().front());
    core::advanceTestClock(30 * 1000); // 10:01, the file still held
    barrier(*browseWindows().front());
    EXPECT_EQ(other.waitForExit(), 0);
    const qint64 sevenOClock = wallMinuteOf(QDateTime(Today, QTime(7, 0))).index();
    EXPECT_EQ(store::readSeenMark(shell::programStore()).valueOr(std::nullopt), sevenOClock);
    EXPECT_EQ(missedWindow(), nullptr);
    core::advanceTestClock(60 * 1000); // 10:02, the file free again
    ASSERT_TRUE(spinUntil([] { return missedWindow() != nullptr; }));
    ASSERT_TRUE(spinUntil([] { return listed(*missedWindow()).size() == 1; }));
    EXPECT_EQ(listed(*missedWindow()), QStringList{QStringLiteral("dated inside")});
}

// Another station scans 9:00 and 10:00 with nothing due; at 10:00 a daily reminder for 9:00
// is added. Its minute was scanned (before it existed): the next list is to show no missed
// reminder. The same gap with no station scanning it lists the reminder.
struct ScannedElsewhere {
    const char* name;
    bool stationScans;
    bool missed;
};

void PrintTo(const ScannedElsewhere& row, std::ostream* os) {
    *os << row.name;
}

class MissedAfterOtherStations : public MissedRemindersTest,
                                 public ::testing::WithParamInterface<ScannedElsewhere> {};

TEST_P(MissedAfterOtherStations, AMinuteAnyStationScannedIsNoGap) {
    seenAt(QTime(8, 59));
    if (GetParam().stationScans) {
        for (const char* minute : {"2026-06-10T09:00", "2026-06-10T10:00"}) {
            ASSERT_EQ(vocalert::testing::Station::run(
                          {QStringLiteral("scan"), QString::fromLatin1(minute)}),
                      0);
        }
    }
    addReminder(1, QStringLiteral("daily at nine"), 0, at(9, 0));
    openBrowse();
    barrier(*browseWindows().front());
    if (GetParam().missed) {
        ASSERT_TRUE(spinUntil([] { return missedWindow() != nullptr; }));
        EXPECT_EQ(listed(*missedWindow()), QStringList{QStringLiteral("daily at nine")});
    } else {
        EXPECT_EQ(missedWindow(), nullptr);
        EXPECT_TRUE(store::readMissed(shell::programStore())->empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, MissedAfterOtherStations,
                         ::testing::Values(ScannedElsewhere{"ScannedByAnotherStation", true, false},
                                           ScannedElsewhere{"ScannedByNoStation", false, true}),
                         [](const ::testing::TestParamInfo<ScannedElsewhere>& info) {
                             return info.param.name;
                         });

TEST_F(MissedRemindersTest, TheWindowMenuOpensItAgainOnceItWasClosed) {
    fillAroundAGap();
    // The frame's own procedure instead of the fixture's silent frame, so that its menu acts.
    frame.reset();
    shell::MainProcedures table;
    table.browseReminders = [calleesToUse = callees()](core::Thread& t) -> QCoro::Task<> {
        co_await BrowseReminders(t, calleesToUse);
    };
    table.missedReminders = showMissedReminders;
    bool ended = false;
    QCoro::Task<> mainTask = [](core::Thread& t, shell::MainProcedures procs,
                                bool& flag) -> QCoro::Task<> {
        co_await shell::Main(t, std::move(procs));
        flag = true;
    }(frameThread, table, ended);
    ASSERT_FALSE(runtime::openWindows().empty());
    QWidget* frameWidget = runtime::openWindows().front()->widget();
    const auto action = [&](const char* label) {
        return frameWidget->findChild<QAction*>(QString::fromLatin1(label));
    };
    QAction* missedItem = action("?WINDOWMISSEDREMINDERS");
    ASSERT_NE(missedItem, nullptr);
    EXPECT_EQ(missedItem->text(), QStringLiteral("&Missed Reminders"));

    // The list's check opens it once for the gap; the user closes it.
    action("?WINDOWBROWSEREMINDERLIST")->trigger();
    ASSERT_TRUE(spinUntil([] { return missedWindow() != nullptr; }));
    ASSERT_TRUE(spinUntil([] { return listed(*missedWindow()).size() == 3; }));
    const QStringList first = listed(*missedWindow());
    EXPECT_EQ(first, (QStringList{QStringLiteral("dated inside"), QStringLiteral("daily inside"),
                                  QStringLiteral("dated now")}));
    closeMissed(*missedWindow());

    // From the menu it comes back with what is still missed; a second choice while it is
    // open opens no other.
    missedItem->trigger();
    ASSERT_TRUE(spinUntil([] { return missedWindow() != nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return listed(*missedWindow()) == first; }));
    missedItem->trigger();
    barrier(*browseWindows().back());
    const auto open = runtime::openWindows();
    EXPECT_EQ(std::count_if(open.begin(), open.end(),
                            [](runtime::Window* w) {
                                return w->title() == QStringLiteral("Missed Reminders") &&
                                       !w->isClosed();
                            }),
              1);

    action("?EXIT")->trigger();
    ASSERT_TRUE(spinUntil([&] { return ended; }));
}

} // namespace
} // namespace vocalert::scheduler
