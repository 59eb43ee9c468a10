// The compiler fault behind the shape check, reduced: a coroutine that really suspends,
// awaited by a coroutine whose body declares no variable. Each allowed shape must bring
// the awaited value back; the forbidden shape (a co_await in an if condition) is what
// GCC 12 miscompiles, and on that compiler the reduced case is expected to crash. The
// same compiler destroys an awaiter built in place with braces one time too many.
//
// The awaiting coroutines below use globals on purpose: a local variable in their body
// hides the fault.
#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <coroutine>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;

enum class Answer { Completed, Cancelled };

// Suspends on a real timer before it answers, as a form waits for its user.
QCoro::Task<Answer> answerLater() {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(5ms);
    co_await timer;
    co_return Answer::Completed;
}

QCoro::Task<Answer> forwardAnswer() {
    co_return co_await answerLater();
}

QCoro::Task<bool> moreTimes() {
    static int left = 3;
    co_await answerLater();
    co_return left-- > 0;
}

int g_hits = 0;
bool g_done = false;

QCoro::Task<> boundToALocalFirst() {
    const Answer answer = co_await answerLater();
    if (answer == Answer::Completed) {
        ++g_hits;
    }
    g_done = true;
}

Answer g_answer = Answer::Cancelled;

QCoro::Task<> statementThenAssignment() {
    co_await answerLater();
    g_answer = co_await answerLater();
    g_hits = g_answer == Answer::Completed ? 1 : 0;
    g_done = true;
}

QCoro::Task<> returnedThrough() {
    const Answer answer = co_await forwardAnswer();
    g_hits = answer == Answer::Completed ? 1 : 0;
    g_done = true;
}

QCoro::Task<> declarationConditionLoop() {
    while (auto more = co_await moreTimes()) {
        g_hits += more ? 1 : 0;
    }
    g_done = true;
}

// The forbidden shape.
QCoro::Task<> awaitedInsideTheCondition() {
    if (co_await answerLater() == Answer::Completed) {
        ++g_hits;
    }
    g_done = true;
}

void runToEnd(QCoro::Task<> (*coroutine)()) {
    g_hits = 0;
    g_done = false;
    QCoro::Task<> task = coroutine();
    QTimer deadline;
    deadline.setSingleShot(true); // isActive() turns false when it fires
    deadline.start(30s);
    while (!g_done && deadline.isActive()) {
        // Blocks until an event (the overload with a time limit drops WaitForMoreEvents and
        // spins); the deadline's timer wakes it at the latest.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

struct ShapeRun {
    const char* name;
    QCoro::Task<> (*coroutine)();
    int hits;
};

class AllowedCoAwaitShape : public testing::TestWithParam<ShapeRun> {};

TEST_P(AllowedCoAwaitShape, BringsTheAwaitedValueBackAfterASuspension) {
    runToEnd(GetParam().coroutine);
    ASSERT_TRUE(g_done);
    EXPECT_EQ(g_hits, GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AllowedCoAwaitShape,
                         testing::Values(ShapeRun{"BoundToALocal", boundToALocalFirst, 1},
                                         ShapeRun{"Assignment", statementThenAssignment, 1},
                                         ShapeRun{"ReturnedThrough", returnedThrough, 1},
                                         ShapeRun{"DeclarationLoop", declarationConditionLoop, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
TEST(ForbiddenCoAwaitShape, CrashesUnderGcc12) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            runToEnd(awaitedInsideTheCondition);
            std::exit(g_done && g_hits == 1 ? 0 : 3);
        },
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }, "")
        << "The reduced case no longer fails: this compiler may compile a co_await in a "
           "condition correctly, and the shape check could be relaxed for it.";
}
#else
TEST(ForbiddenCoAwaitShape, WorksWithThisCompiler) {
    runToEnd(awaitedInsideTheCondition);
    ASSERT_TRUE(g_done);
    EXPECT_EQ(g_hits, 1);
}
#endif

// The second fault: an awaiter built in place with braces is destroyed one time too many.
int g_made = 0;
int g_destroyed = 0;

struct Counted {
    Counted() { ++g_made; }
    Counted(const Counted&) { ++g_made; }
    Counted(Counted&&) noexcept { ++g_made; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { ++g_destroyed; }
};

struct LaterAwaiter { // an aggregate, as the runtime's awaiters are
    Counted counted;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        QTimer::singleShot(5ms, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

QCoro::Task<> namedAwaiter() {
    LaterAwaiter later{};
    co_await later;
    g_done = true;
}

QCoro::Task<> bracedAwaiter() {
    co_await LaterAwaiter{};
    g_done = true;
}

int destructionsTooMany(QCoro::Task<> (*coroutine)()) {
    g_made = g_destroyed = 0;
    runToEnd(coroutine);
    EXPECT_TRUE(g_done);
    return g_destroyed - g_made;
}

TEST(AwaiterLifetime, ANamedAwaiterIsDestroyedOnce) {
    EXPECT_EQ(destructionsTooMany(namedAwaiter), 0);
}

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
TEST(AwaiterLifetime, ABracedAwaiterIsDestroyedTwiceUnderGcc12) {
    EXPECT_EQ(destructionsTooMany(bracedAwaiter), 1)
        << "The braced awaiter is no longer destroyed twice: this compiler may not need "
           "awaiters to be named first.";
}
#else
TEST(AwaiterLifetime, ABracedAwaiterIsDestroyedOnceWithThisCompiler) {
    EXPECT_EQ(destructionsTooMany(bracedAwaiter), 0);
}
#endif

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
