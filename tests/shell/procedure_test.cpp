// The window-procedure pattern: how requests reach a called procedure and responses come back.
#include "shell/procedure.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

using namespace vocalert;
using runtime::EventKind;
using runtime::Request;
using runtime::Response;
using vocalert::testing::runTask;
using vocalert::testing::spinUntil;

namespace {

runtime::WindowDescription plainWindow(const char* label) {
    runtime::WindowDescription d;
    d.label = QString::fromLatin1(label);
    d.title = d.label;
    d.at = runtime::Rect{-1, -1, 80, 40};
    return d;
}

struct Seen {
    Request request = Request::None;
    bool started = false;
};

// A procedure that takes its request, then waits in its event loop until closed, leaving
// `respond` as its response (None: it never sets one).
QCoro::Task<> waitingProcedure(runtime::Thread& thread, Seen& seen, Response respond) {
    shell::WindowProcedure proc(thread, QStringLiteral("Waiting"));
    runtime::Window& window = proc.open(plainWindow("WAITING$WINDOW"));
    proc.takeRequest();
    seen.request = proc.activeRequest;
    seen.started = true;
    proc.restorePosition();
    while (auto event = co_await window.accept()) {
        proc.handleCommon(*event);
    }
    proc.pendingResponse = respond;
    proc.end();
}

runtime::Window* windowLabelled(const char* label) {
    for (runtime::Window* w : runtime::openWindows()) {
        if (w->description().label == QLatin1String(label)) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

TEST(ProcedurePattern, AProcedureStartedWhileAnotherIsCalledForAnActionSeesNoRequest) {
    vocalert::testing::ScratchFolder folder;
    runtime::Thread caller(1, runtime::DefaultThreadStack);
    Seen called;
    Seen started;
    Response response = Response::None;
    bool done = false;
    auto task = [](runtime::Thread& t, Seen& c, Seen& s, Response& r, bool& flag) -> QCoro::Task<> {
        t.callRequest = Request::Change;
        // Started between the caller setting its request and the call itself.
        runtime::startThread(
            [&s](runtime::Thread& own) { return waitingProcedure(own, s, Response::None); });
        co_await waitingProcedure(t, c, Response::Completed);
        r = t.callResponse;
        flag = true;
    }(caller, called, started, response, done);

    ASSERT_TRUE(spinUntil([&] { return called.started && started.started; }));
    EXPECT_EQ(called.request, Request::Change);
    EXPECT_EQ(started.request, Request::None);
    EXPECT_EQ(caller.callRequest, Request::None) << "the prologue clears the caller's word";

    windowLabelled("WAITING$WINDOW")->post(EventKind::CloseWindow);
    runtime::openWindows().back()->post(EventKind::CloseWindow);
    ASSERT_TRUE(spinUntil([&] { return done && runtime::runningThreads() == 0; }));
    EXPECT_EQ(response, Response::Completed);
}

TEST(ProcedurePattern, AProcedureThatSetsNoResponseReportsCancelled) {
    vocalert::testing::ScratchFolder folder;
    runtime::Thread thread(1, runtime::DefaultThreadStack);
    thread.callResponse = Response::Completed; // left over from an earlier call
    Seen seen;
    bool done = false;
    auto task = [](runtime::Thread& t, Seen& s, bool& flag) -> QCoro::Task<> {
        co_await waitingProcedure(t, s, Response::None);
        flag = true;
    }(thread, seen, done);
    ASSERT_TRUE(spinUntil([&] { return seen.started; }));
    EXPECT_EQ(thread.callResponse, Response::None) << "cleared by the prologue";
    windowLabelled("WAITING$WINDOW")->post(EventKind::CloseWindow);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(thread.callResponse, Response::Cancelled);
}
