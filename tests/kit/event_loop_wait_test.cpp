// The kit's waits sleep in the event loop while nothing happens: a test that waits takes
// almost no processor from what it waits for (on a two-core machine, a spinning wait would
// take one of them). Each still sees its condition come true, whether an event of this
// thread makes it true or another thread does.
#include "tests/support/kit/child_process.h"
#include "tests/support/kit/event_loop_wait.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <ostream>
#include <thread>

using namespace vocalert::testing;

namespace {

// How long each wait below lasts: long enough that a spinning wait would show.
constexpr int WaitMs = 2000;

// The processor time this process (all its threads) has used, in milliseconds.
double processorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

QCoro::Task<> sleeper() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(WaitMs));
}

QCoro::Task<int> lateAnswer() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(WaitMs));
    co_return 7;
}

struct WaitCase {
    const char* name;
    // Waits about WaitMs; false when the wait did not end as it should.
    std::function<bool()> wait;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class AWait : public ::testing::TestWithParam<WaitCase> {};

// A bound on processor time, not on elapsed time: a loaded machine makes the wait longer,
// and a sleeping wait uses no more processor for it.
TEST_P(AWait, TakesLittleProcessorWhileItWaits) {
    QElapsedTimer clock;
    clock.start();
    const double before = processorMs();
    ASSERT_TRUE(GetParam().wait());
    const double used = processorMs() - before;
    const auto wall = double(clock.elapsed());
    std::printf("%s: %.0f ms of processor in %.0f ms\n", GetParam().name, used, wall);
    EXPECT_LT(used, wall / 2) << "the wait kept the processor busy";
}

INSTANTIATE_TEST_SUITE_P(
    Kit, AWait,
    ::testing::Values(WaitCase{"SpinUntilAConditionThatNeverComesTrue",
                               [] { return !spinUntil([] { return false; }, WaitMs); }},
                      WaitCase{"SpinFor",
                               [] {
                                   QElapsedTimer clock;
                                   clock.start();
                                   spinFor(WaitMs);
                                   return clock.elapsed() >= WaitMs;
                               }},
                      WaitCase{"FinishATaskThatSleeps",
                               [] {
                                   QCoro::Task<> task = sleeper();
                                   const bool ready = task.isReady();
                                   finish(std::move(task));
                                   return !ready;
                               }},
                      WaitCase{"FinishWithTheAnswerOfATaskThatSleeps",
                               [] { return finishWith(lateAnswer()) == 7; }},
                      WaitCase{"WaitForALineThatComesLate",
                               [] {
                                   ChildProcess child;
                                   return child.start(QStringLiteral("sh"),
                                                      {QStringLiteral("-c"),
                                                       QStringLiteral("sleep 2; echo late")}) &&
                                          child.waitForLine("late");
                               }},
                      WaitCase{"WaitForAFileThatNeverComes",
                               [] {
                                   return !waitForFile(
                                       QDir::tempPath() +
                                           QStringLiteral("/vocalert-never-%1")
                                               .arg(QCoreApplication::applicationPid()),
                                       WaitMs);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KitWait, SeesAConditionThatAnEventMakesTrue) {
    bool flag = false;
    QTimer::singleShot(100, [&flag] { flag = true; });
    EXPECT_TRUE(spinUntil([&flag] { return flag; }));
}

TEST(KitWait, SeesAConditionThatAnotherThreadMakesTrue) {
    // No event of this thread's comes: the wait wakes by itself to look again.
    std::atomic<bool> flag = false;
    std::thread other([&flag] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        flag = true;
    });
    EXPECT_TRUE(spinUntil([&flag] { return flag.load(); }));
    other.join();
}

TEST(KitWait, GivesUpAtItsDeadlineOnAConditionThatStaysFalse) {
    QElapsedTimer clock;
    clock.start();
    int looks = 0;
    EXPECT_FALSE(spinUntil(
        [&looks] {
            ++looks;
            return false;
        },
        300));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_GT(looks, 1) << "the condition was looked at only once";
}

} // namespace
