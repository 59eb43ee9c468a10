// The tests' own way of running a coroutine: a task that hangs ends the test program with a
// failure instead of leaving a coroutine behind that would later write into a test's
// variables that are gone.
#include "tests/support/run_task.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

using namespace vocalert::testing;

namespace {

// Waits for a timer that comes only after the deadline, then writes through `seen`.
QCoro::Task<> lateWriter(int& seen) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::chrono::milliseconds(400));
    co_await timer;
    seen = 42;
}

QCoro::Task<int> lateAnswer(int& seen) {
    co_await lateWriter(seen);
    co_return seen;
}

} // namespace

TEST(RunTask, AHungTaskEndsTheTestProgramWithAFailure) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int seen = 0;
            runTask(lateWriter(seen), 100);
            std::fprintf(stderr, "went on\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "did not finish within 100 ms");
    EXPECT_EXIT(
        {
            int seen = 0;
            runTaskFor(lateAnswer(seen), 100);
            std::fprintf(stderr, "went on\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "did not finish within 100 ms");
}

TEST(RunTask, ATaskThatEndsGivesItsResult) {
    int seen = 0;
    runTask(lateWriter(seen));
    EXPECT_EQ(seen, 42);
    seen = 0;
    EXPECT_EQ(runTaskFor(lateAnswer(seen)), std::optional<int>(42));
}
