// A sign for every play: zone 1 of the frame's status bar shows the time and text of the
// reminder that played, until the next minute begins.
#include "core/date_time.h"
#include "core/testing/test_clock.h"
#include "runtime/frame_status.h"
#include "tests/scheduler/browse_fixture.h"

namespace vocalert::scheduler {
namespace {

using vocalert::testing::spinUntil;

class PlaySignTest : public BrowseTest {
protected:
    PlaySignTest() { core::setTestClock(QDateTime(QDate(2026, 6, 10), QTime(10, 14, 58)), false); }
    ~PlaySignTest() override { core::resetClock(); }
};

TEST_F(PlaySignTest, ZoneOneShowsTheReminderThatPlayedUntilTheNextMinute) {
    add(1, QStringLiteral("Coffee break"), core::dayNumber(QDate(2026, 6, 10)),
        core::timeValue(QTime(10, 15)), 2);
    openBrowse();
    const QString before = runtime::frameStatusText(1);
    ASSERT_NE(before, QStringLiteral("10:15AM  Coffee break"));

    core::advanceTestClock(2500); // 10:15:00.5
    EXPECT_TRUE(spinUntil(
        [] { return runtime::frameStatusText(1) == QStringLiteral("10:15AM  Coffee break"); }));
    // A control's message (the mouse on a form's button, say) shows below it; when that
    // ends, zone 1 shows the sign alone again, not a window's message.
    runtime::showFrameStatusMessage(QStringLiteral("Cancel Reminder Button"));
    EXPECT_EQ(runtime::frameStatusText(1),
              QStringLiteral("10:15AM  Coffee break\nCancel Reminder Button"));
    runtime::showFrameStatusMessage(QString());
    EXPECT_EQ(runtime::frameStatusText(1), QStringLiteral("10:15AM  Coffee break"));
    // So does a message about what was typed, until its control takes it back.
    const int owner = 0;
    runtime::showInputMessage(&owner, QStringLiteral("Type a time as 5:30PM"));
    runtime::showFrameStatusMessage(QStringLiteral("Save Reminder Button"));
    EXPECT_EQ(runtime::frameStatusText(1),
              QStringLiteral("10:15AM  Coffee break\nType a time as 5:30PM"));
    runtime::clearInputMessage(&owner);
    EXPECT_EQ(runtime::frameStatusText(1), QStringLiteral("10:15AM  Coffee break"));
    // Another document window taking the focus rests zone 1 on its message: below the sign.
    runtime::Window& second = openBrowse();
    activate(second);
    ASSERT_TRUE(spinUntil([&] {
        return runtime::frameStatusText(1).contains(QLatin1Char('\n')) ||
               runtime::frameStatusText(1) == QStringLiteral("10:15AM  Coffee break");
    }));
    EXPECT_TRUE(runtime::frameStatusText(1).startsWith(QStringLiteral("10:15AM  Coffee break")))
        << runtime::frameStatusText(1).toStdString();
    core::advanceTestClock(60000); // its repeat
    EXPECT_TRUE(spinUntil(
        [] { return runtime::frameStatusText(1) == QStringLiteral("10:16AM  Coffee break"); }));
    core::advanceTestClock(60000); // nothing plays at 10:17: what it showed before
    EXPECT_TRUE(spinUntil([&] { return runtime::frameStatusText(1) == before; }));
}

} // namespace
} // namespace vocalert::scheduler
