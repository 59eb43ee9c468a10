// What belongs to a cooperative thread: the current error stays with the thread that
// caused it while other windows work; a new thread starts after the event being handled;
// the close-down reaches every window once, also one that opens while it runs.
#include "core/error_state.h"
#include "core/thread.h"
#include "runtime/window.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vocalert;
using runtime::EventKind;
using vocalert::testing::spinUntil;

namespace {

runtime::WindowDescription plainWindow(const QString& label) {
    return {.label = label, .at = {-1, -1, 100, 40}};
}

// Sets `failWith` as its error when its first Accepted event comes and reads the current
// error when the second comes; reads the error at the first one too.
QCoro::Task<> failThenReport(core::Thread& thread, const QString& label, int failWith,
                             std::vector<int>& read) {
    runtime::Window window(plainWindow(label), thread);
    window.display();
    while (auto event = co_await window.accept()) {
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        read.push_back(core::errorCode());
        if (event->field == 1) {
            core::setError(failWith);
        } else {
            break;
        }
    }
    window.close();
}

runtime::Window* windowLabelled(const QString& label) {
    for (runtime::Window* w : runtime::openWindows()) {
        if (w->description().label == label) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

TEST(ThreadState, AnErrorRaisedOnOneThreadIsNotSeenByAnother) {
    core::Thread first(1, core::DefaultThreadStack);
    core::Thread second(2, core::DefaultThreadStack);
    std::vector<int> readByFirst;
    std::vector<int> readBySecond;
    auto a = failThenReport(first, QStringLiteral("FIRST"), 33, readByFirst);
    auto b = failThenReport(second, QStringLiteral("SECOND"), 40, readBySecond);
    runtime::Window* one = windowLabelled(QStringLiteral("FIRST"));
    runtime::Window* two = windowLabelled(QStringLiteral("SECOND"));
    ASSERT_TRUE(one && two);

    one->post(EventKind::Accepted, 1); // the first window's operation fails with 33
    ASSERT_TRUE(spinUntil([&] { return readByFirst.size() == 1; }));
    two->post(EventKind::Accepted, 1); // meanwhile the second's fails with 40
    ASSERT_TRUE(spinUntil([&] { return readBySecond.size() == 1; }));
    one->post(EventKind::Accepted, 2); // the first reports its failure
    two->post(EventKind::Accepted, 2);
    ASSERT_TRUE(spinUntil([&] { return a.isReady() && b.isReady(); }));

    EXPECT_EQ(readBySecond, (std::vector<int>{0, 40})) << "the second never saw 33";
    EXPECT_EQ(readByFirst, (std::vector<int>{0, 33})) << "the first still has its own";
    EXPECT_EQ(first.currentError().text, core::errorTextFor(33));
}

TEST(ThreadState, StartingAThreadReturnsBeforeItsProcedureBegins) {
    core::Thread thread(1, core::DefaultThreadStack);
    bool started = false;
    bool handled = false;
    bool startedAfterTheHandler = false;
    int runningWhenStarted = -1;
    auto procedure = [](core::Thread& t, bool& s, bool& h, bool& after,
                        int& running) -> QCoro::Task<> {
        runtime::Window window(plainWindow(QStringLiteral("STARTER")), t);
        window.display();
        while (auto event = co_await window.accept()) {
            if (event->kind == EventKind::Accepted) {
                core::startThread([&s, &h, &after](core::Thread& own) -> QCoro::Task<> {
                    after = h;
                    s = own.callRequest == core::Request::None;
                    co_return;
                });
                running = core::runningThreads();
                EXPECT_FALSE(s) << "the new procedure's prologue has not run yet";
                h = true; // the rest of the handling of this event
                window.post(EventKind::CloseWindow);
            }
        }
    }(thread, started, handled, startedAfterTheHandler, runningWhenStarted);
    windowLabelled(QStringLiteral("STARTER"))->post(EventKind::Accepted, 1);
    ASSERT_TRUE(spinUntil([&] { return started && procedure.isReady(); }));
    EXPECT_TRUE(startedAfterTheHandler);
    EXPECT_EQ(runningWhenStarted, 1) << "counted as running from the start";
    ASSERT_TRUE(spinUntil([] { return core::runningThreads() == 0; }));
}

TEST(ThreadState, TheCloseDownTellsEveryWindowOnceAlsoOneThatOpensMeanwhile) {
    std::vector<QString> closedDown;
    auto waitingWindow = [&closedDown](QString label) {
        return [label, &closedDown](core::Thread& t) -> QCoro::Task<> {
            runtime::Window window(plainWindow(label), t);
            window.display();
            while (auto event = co_await window.accept()) {
                if (event->kind == EventKind::CloseDown) {
                    closedDown.push_back(label);
                }
            }
            window.close();
        };
    };
    auto main = [&](core::Thread&) -> QCoro::Task<> {
        core::startThread(waitingWindow(QStringLiteral("EARLY")));
        co_await core::closeDownAll(); // at once: EARLY has not even opened yet
        core::startThread(waitingWindow(QStringLiteral("LATE")));
    };
    vocalert::testing::runTask(core::runToEnd(main), 20000);
    EXPECT_EQ(closedDown, (std::vector<QString>{QStringLiteral("EARLY"), QStringLiteral("LATE")}));
    EXPECT_EQ(core::runningThreads(), 0);
}
