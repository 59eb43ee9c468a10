// A window timer of a minute follows the program's clock: it ticks once for each minute,
// just after the minute begins, says which minute that is, and notices a jump of the clock
// within seconds. Ticks that wait while the procedure is busy merge into the latest.
#include "core/testing/test_clock.h"
#include "core/thread.h"
#include "runtime/window.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vocalert;
using runtime::EventKind;
using vocalert::testing::spinUntil;

namespace {

runtime::WindowDescription
minuteWindow(runtime::TimerDescription timer = runtime::clockMinuteTimer()) {
    return {.label = QStringLiteral("MINUTE$WINDOW"), .at = {-1, -1, 100, 40}, .timer = timer};
}

QDateTime at(int h, int m, int s = 0, int ms = 0) {
    return QDateTime(QDate(2024, 6, 14), QTime(h, m, s, ms));
}

// A procedure that writes down the minute of every timer event until its window closes.
class MinuteWatcher {
public:
    MinuteWatcher() : window_(minuteWindow(), thread_) {
        window_.display();
        loop_ = run(window_, minutes_);
    }
    ~MinuteWatcher() {
        window_.post(EventKind::CloseWindow);
        spinUntil([this] { return loop_.isReady(); });
    }
    const std::vector<QDateTime>& minutes() const { return minutes_; }
    // Waits for the `count`th tick (true), or for a moment in which none more comes.
    bool waitFor(std::size_t count, int timeoutMs = 10000) {
        return spinUntil([&] { return minutes_.size() >= count; }, timeoutMs);
    }

private:
    static QCoro::Task<> run(runtime::Window& window, std::vector<QDateTime>& minutes) {
        while (auto event = co_await window.accept()) {
            if (event->kind == EventKind::Timer) {
                minutes.push_back(event->minute);
            }
        }
    }
    core::Thread thread_{1, core::DefaultThreadStack};
    runtime::Window window_;
    std::vector<QDateTime> minutes_;
    QCoro::Task<> loop_;
};

class MinuteTimer : public ::testing::Test {
protected:
    void TearDown() override { core::resetClock(); }
};

TEST_F(MinuteTimer, ADayOfTheTestClockGivesEveryMinuteOnceWithItsMinute) {
    core::setTestClock(at(0, 0, 20), false);
    MinuteWatcher watcher;
    std::vector<QDateTime> expected;
    const auto advanceTo = [](const QDateTime& moment) {
        core::advanceTestClock(core::clockNow().msecsTo(moment));
    };
    QDateTime minute = at(0, 0);
    const QDateTime end = at(0, 0).addDays(1);
    while (minute < end.addSecs(-60)) {
        minute = minute.addSecs(60);
        if (minute == at(9, 0)) {
            // An early look at the clock, 50 ms before the minute: no tick yet.
            advanceTo(minute.addMSecs(-50));
            vocalert::testing::spinFor(20);
            ASSERT_EQ(watcher.minutes().size(), expected.size()) << "ticked before 9:00";
        }
        if (minute == at(12, 0)) {
            // A jump forward past three hours: one tick, for the minute it lands in.
            minute = at(15, 17);
        }
        // Late in the minute (45 s after it began) from 18:00 on, else just after it.
        const bool late = minute >= at(18, 0);
        advanceTo(minute.addSecs(late ? 45 : 0).addMSecs(late ? 0 : 30));
        expected.push_back(minute);
        ASSERT_TRUE(watcher.waitFor(expected.size())) << minute.toString().toStdString();
        if (late) {
            // More of the same minute: no second tick for it.
            core::advanceTestClock(10000);
            vocalert::testing::spinFor(1);
        }
    }
    vocalert::testing::spinFor(20);
    EXPECT_EQ(watcher.minutes(), expected);
    for (const QDateTime& m : watcher.minutes()) {
        EXPECT_EQ(m.time().second(), 0);
        EXPECT_EQ(m.time().msec(), 0);
    }
}

TEST_F(MinuteTimer, AJumpOfTheClockThatNobodyAnnouncesIsNoticedWithinSeconds) {
    // The next minute boundary is 58 s away: a tick well before that can only come from
    // the timer looking at the clock by itself, as after a resume from sleep.
    core::setTestClock(at(10, 0, 2), false);
    MinuteWatcher watcher;
    core::jumpTestClockUnannounced(3 * 3600 * 1000);
    ASSERT_TRUE(watcher.waitFor(1, 20000));
    EXPECT_EQ(watcher.minutes().front(), at(13, 0));
}

TEST_F(MinuteTimer, TicksWhenARunningClockReachesTheNextMinute) {
    core::setTestClock(at(10, 0, 59, 300), true);
    MinuteWatcher watcher;
    ASSERT_TRUE(watcher.waitFor(1));
    EXPECT_EQ(watcher.minutes().front(), at(10, 1));
}

TEST_F(MinuteTimer, TicksWaitingWhileTheProcedureIsBusyMergeIntoTheLatest) {
    core::setTestClock(at(8, 0, 10), false);
    core::Thread thread(1, core::DefaultThreadStack);
    runtime::Window window(minuteWindow(), thread);
    window.display();
    for (int i = 0; i < 3; ++i) {
        core::advanceTestClock(60000); // 8:01, 8:02, 8:03 while nobody takes events
    }
    std::vector<QDateTime> minutes;
    auto drain = [](runtime::Window& w, std::vector<QDateTime>& out) -> QCoro::Task<> {
        w.post(EventKind::CloseWindow);
        while (auto event = co_await w.accept()) {
            if (event->kind == EventKind::Timer) {
                out.push_back(event->minute);
            }
        }
    };
    vocalert::testing::runTask(drain(window, minutes));
    EXPECT_EQ(minutes, std::vector<QDateTime>{at(8, 3)});
}

TEST_F(MinuteTimer, ShorterTimersStayIntervalTimersWithoutAMinute) {
    core::Thread thread(1, core::DefaultThreadStack);
    runtime::Window window(minuteWindow(runtime::intervalTimer(2)), thread); // every 20 ms
    window.display();
    std::optional<runtime::Event> tick;
    auto first = [](runtime::Window& w, std::optional<runtime::Event>& out) -> QCoro::Task<> {
        while (auto event = co_await w.accept()) {
            if (event->kind == EventKind::Timer) {
                out = *event;
                break;
            }
        }
    };
    vocalert::testing::runTask(first(window, tick));
    ASSERT_TRUE(tick.has_value());
    EXPECT_FALSE(tick->minute.isValid());
    window.close();
}

} // namespace
