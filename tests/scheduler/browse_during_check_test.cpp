// The first opening of a file in a run checks the whole file in the background; the list
// shows at once and answers the keys while the check runs, though the missed-reminder check
// at opening waits for it (it writes). The check is held in progress (store/check_hold.h),
// so that what happens while it runs does not depend on how fast the machine reads.
#include "shell/program_store.h"
#include "shell/reminder_opening.h"
#include "store/check_hold.h"
#include "store/missed_marks.h"
#include "tests/scheduler/browse_fixture.h"

#include <QFile>

#include <cstdio>

namespace vocalert::scheduler {
namespace {

using vocalert::testing::runTaskFor;
using vocalert::testing::spinUntil;

// Puts a copy of the reminder file in its place: a file this run has not checked yet.
void makeNewToThisRun() {
    const QString name = store::reminderFileName();
    const QString copy = name + QStringLiteral(".copy");
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(name, copy));
    ASSERT_EQ(std::rename(qPrintable(copy), qPrintable(name)), 0);
}

// The list window works on the program's own store, which its opening hands it.
bool checking() {
    return shell::programStore().checking();
}

class BrowseDuringCheck : public BrowseTest {};

TEST_F(BrowseDuringCheck, TheListAnswersKeysWhileTheFirstCheckRunsAndChecksMissedAfterIt) {
    addNumbered(40); // four pages and more
    makeNewToThisRun();
    std::optional<store::CheckHold> hold(std::in_place);

    runtime::Window& window = openBrowse();
    ASSERT_TRUE(checking()) << "the list shows while the file is checked";
    const std::vector<QString> first = rowTexts(window);
    ASSERT_FALSE(first.empty());

    // Page Down moves the page while the check goes on.
    key(window, Qt::Key_PageDown);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(window) != first; }))
        << "the key waited for the check";
    EXPECT_TRUE(checking());
    const std::vector<QString> second = rowTexts(window);
    key(window, Qt::Key_PageUp);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(window) == first; }));
    EXPECT_TRUE(checking());
    // The missed-reminder check at opening writes: it has not, while the check runs.
    EXPECT_EQ(store::readSeenMark(shell::programStore()).valueOr(std::nullopt), std::nullopt);

    // Once the check ends, the missed-reminder check records the minutes it checked.
    hold.reset();
    ASSERT_TRUE(spinUntil([] { return !checking(); }));
    EXPECT_TRUE(spinUntil([] {
        return store::readSeenMark(shell::programStore()).valueOr(std::nullopt).has_value();
    })) << "the missed-reminder check did not run after the check";
    // And the list still answers.
    key(window, Qt::Key_PageDown);
    EXPECT_TRUE(spinUntil([&] { return rowTexts(window) == second; }));
}

// A list window closed while the check runs ends once its missed-reminder check has ended,
// after the check: nothing is left waiting, and the minutes checked are recorded.
TEST_F(BrowseDuringCheck, AListClosedWhileTheCheckRunsEnds) {
    addNumbered(5);
    makeNewToThisRun();
    std::optional<store::CheckHold> hold(std::in_place);
    runtime::Window& window = openBrowse();
    ASSERT_TRUE(checking());
    const int before = core::runningThreads();
    window.post(runtime::EventKind::CloseWindow);
    hold.reset();
    EXPECT_TRUE(spinUntil([&] { return core::runningThreads() < before; }));
    // The file closed with its last user: it is opened again to read what was recorded.
    auto use = runTaskFor(shell::ReminderFileUse::acquire(thread));
    ASSERT_TRUE(use && use->held());
    EXPECT_TRUE(store::readSeenMark(shell::programStore()).valueOr(std::nullopt).has_value());
}

} // namespace
} // namespace vocalert::scheduler
