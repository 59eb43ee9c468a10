// Cooperative threads on their own, with no window system and no window open: a started
// thread begins after the step that started it, and a close-down waits for the threads to
// end with nothing of the windows installed.
#include "core/thread.h"
#include "tests/support/run_task.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace vocalert::core {
namespace {

struct Steps {
    bool began = false;
    bool ended = false;
    bool heldUpByAWindow = true; // as seen from inside the close-down
};

QCoro::Task<> napThenEnd(Thread& thread, Steps* steps) {
    steps->began = true;
    EXPECT_EQ(runningThread(), &thread);
    QTimer nap;
    nap.setSingleShot(true);
    nap.start(std::chrono::milliseconds(100));
    co_await nap;
    // The close-down is under way now; with no windows, nothing of this thread waits for
    // one to take its close-down event, so a box it showed would be asked as usual.
    steps->heldUpByAWindow = closeDownWaitingFor(&thread);
    steps->ended = true;
}

TEST(ThreadsWithoutWindows, CloseDownWaitsForAThreadThatBeganAfterItsStarter) {
    Steps steps;
    startThread([&steps](Thread& thread) { return napThenEnd(thread, &steps); });
    EXPECT_FALSE(steps.began) << "the thread began inside the step that started it";
    EXPECT_EQ(runningThreads(), 1);
    testing::runTask(closeDownAll(20000));
    EXPECT_TRUE(steps.began);
    EXPECT_TRUE(steps.ended);
    EXPECT_FALSE(steps.heldUpByAWindow);
    EXPECT_EQ(runningThreads(), 0);
}

} // namespace
} // namespace vocalert::core
