// A program the tests start and watch: its end is seen however the wait for it comes,
// also when it ended while the test was still reading its last line.
#include "tests/support/kit/child_process.h"
#include "tests/support/kit/event_loop_wait.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vocalert::testing;

namespace {

TEST(ChildProcessExit, IsItsExitCodeWhenItEndedBeforeTheWait) {
    ChildProcess child;
    ASSERT_TRUE(child.start(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QStringLiteral("echo ready; exit 3")}))
        << child.errorString().toStdString();
    ASSERT_TRUE(child.waitForLine("ready"));
    // The end has been seen (the event loop ran) before the wait for it begins.
    ASSERT_TRUE(spinUntil([&] { return !child.running(); }, ProcessWaitMs));
    EXPECT_EQ(child.waitForExit(), std::optional<int>(3));
}

TEST(ChildProcessExit, IsItsExitCodeWhenTheWaitSeesItEnd) {
    ChildProcess child;
    ASSERT_TRUE(child.start(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QStringLiteral("sleep 0.2; exit 4")}));
    EXPECT_EQ(child.waitForExit(), std::optional<int>(4));
}

TEST(ChildProcessExit, IsNothingWhenItWasKilled) {
    ChildProcess child;
    ASSERT_TRUE(child.start(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}));
    EXPECT_EQ(child.waitForExit(), std::nullopt);
}

} // namespace
