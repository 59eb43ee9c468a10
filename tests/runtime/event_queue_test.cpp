// The event queue, cooperative threads and awaited message boxes of the runtime.
#include "core/thread.h"
#include "runtime/message_box.h"
#include "runtime/window.h"
#include "tests/support/run_task.h"
#include "tests/support/scripted_boxes.h"

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace vocalert;
using runtime::Event;
using runtime::EventKind;
using vocalert::testing::runTask;
using vocalert::testing::spinUntil;

namespace {

// With an interval timer of `timerHundredths` when not 0.
runtime::WindowDescription smallWindow(int timerHundredths = 0) {
    runtime::WindowDescription d;
    d.label = QStringLiteral("TEST$WINDOW");
    d.title = QStringLiteral("Test");
    d.at = runtime::Rect{-1, -1, 100, 60};
    // With 0 the description's timer stays as it was built. The argument counts hundredths of a
    // second, so 1 gives a period of 10 ms and 5 one of 50 ms.
    if (timerHundredths > 0) {
        d.timer = runtime::intervalTimer(timerHundredths);
    }
    runtime::ControlDescription ok;
    ok.field = 1;
    ok.label = QStringLiteral("?OK");
    ok.kind = runtime::ControlKind::Button;
    ok.text = QStringLiteral("OK");
    ok.at = runtime::Rect{5, 5, 40, 14};
    // The button comes first in the control list; a test that needs more controls adds them behind
    // it.
    d.controls = {ok};
    return d;
}

// Takes events until the loop ends and writes down their kinds and fields; while handling
// the first Accepted event it posts two more.
QCoro::Task<> recordEvents(core::Thread& thread, std::vector<std::pair<EventKind, int>>& seen) {
    // The window lives in the coroutine's frame, so it stays open across each wait in accept() and
    // goes when the coroutine ends.
    runtime::Window window(smallWindow(), thread);
    window.display();
    // Without this flag the Accepted event posted for field 7 would itself post two more events
    // when its turn came.
    bool posted = false;
    while (auto event = co_await window.accept()) {
        // Written down before it is handled, so the CloseWindow that ends the loop is in the list
        // as well.
        seen.emplace_back(event->kind, event->field);
        if (event->kind == EventKind::Accepted && !posted) {
            posted = true;
            window.post(EventKind::Accepted, 7);
            // The loop still receives this event; the accept() after it returns nothing, and that
            // ends the loop.
            window.post(EventKind::CloseWindow);
        }
    }
    window.close();
}

} // namespace

TEST(EventQueue, PostedEventsComeAfterTheCurrentOneAndThoseAlreadyWaitingInOrder) {
    std::vector<std::pair<EventKind, int>> seen;
    core::Thread thread(1, core::DefaultThreadStack);
    bool done = false;
    // The lambda is a temporary that is gone after this statement, while its coroutine goes on. It
    // therefore captures nothing: references passed as parameters are kept in the coroutine's
    // frame.
    auto task = [](core::Thread& t, std::vector<std::pair<EventKind, int>>& s,
                   bool& flag) -> QCoro::Task<> {
        co_await recordEvents(t, s);
        flag = true;
    }(thread, seen, done);
    // A QCoro task runs at once up to its first wait, so the window is already open here. The
    // check also protects the front() that follows.
    ASSERT_EQ(runtime::openWindows().size(), 1u);
    runtime::Window* window = runtime::openWindows().front();
    // Two user events already waiting behind the window-opened event.
    window->userEvent({EventKind::Accepted, 1});
    window->userEvent({EventKind::Selected, 1});
    ASSERT_TRUE(spinUntil([&] { return done; }));
    // The first Accepted posts its two events while Selected is still waiting, so field 7 comes
    // behind Selected and CloseWindow comes last.
    const std::vector<std::pair<EventKind, int>> expected = {
        {EventKind::OpenWindow, 0}, {EventKind::Accepted, 1},    {EventKind::Selected, 1},
        {EventKind::Accepted, 7},   {EventKind::CloseWindow, 0},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(runtime::openWindows().empty());
}

TEST(EventQueue, CloseWindowEndsTheLoopUnlessTheProcedureKeepsTheWindow) {
    core::Thread thread(1, core::DefaultThreadStack);
    int closes = 0;
    bool done = false;
    auto task = [](core::Thread& t, int& n, bool& flag) -> QCoro::Task<> {
        runtime::Window window(smallWindow(), t);
        window.display();
        while (auto event = co_await window.accept()) {
            // The count goes up for CloseWindow events alone, since the right side of && is not
            // evaluated for others. At 1 the close is refused; at 2 nothing holds it back and the
            // next accept() ends the loop.
            if (event->kind == EventKind::CloseWindow && ++n == 1) {
                window.cancelClose(); // the first request to close is refused
                // After the refusal the loop goes on waiting, so a second request has to be queued
                // or the test would not finish.
                window.post(EventKind::CloseWindow);
            }
        }
        flag = true;
    }(thread, closes, done);
    runtime::openWindows().front()->post(EventKind::CloseWindow);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(closes, 2);
}

TEST(EventQueue, TimerEventsDoNotPileUpWhileTheProcedureIsBusy) {
    core::Thread thread(1, core::DefaultThreadStack);
    runtime::Window window(smallWindow(1), thread); // a timer every 10 ms
    // Nobody takes events meanwhile, for as long as a timer of the same period takes to
    // fire ten times.
    int periods = 0;
    QTimer beside;
    QObject::connect(&beside, &QTimer::timeout, [&] { ++periods; });
    beside.start(10);
    window.display();
    // Runs Qt's event loop for about 100 ms. The window's timer has the same period and so had
    // about ten occasions to queue an event.
    ASSERT_TRUE(spinUntil([&] { return periods >= 10; }));
    int timers = 0;
    auto drain = [](runtime::Window& w, int& n) -> QCoro::Task<> {
        // Goes behind whatever is waiting and so marks the end of the backlog; without it the loop
        // would go on counting later ticks.
        w.post(EventKind::CloseWindow);
        while (auto event = co_await w.accept()) {
            n += event->kind == EventKind::Timer ? 1 : 0;
        }
    };
    runTask(drain(window, timers));
    // About ten periods have left one event: while a Timer event waits, further ticks add none.
    EXPECT_EQ(timers, 1);
}

TEST(EventQueue, TheAcceptAllPassEndsWithCompletedUnlessTheFocusMovesBack) {
    runtime::WindowDescription d = smallWindow();
    for (runtime::FieldId field : {2, 3}) {
        runtime::ControlDescription entry;
        entry.field = field;
        entry.label = QStringLiteral("?ENTRY%1").arg(field);
        entry.kind = runtime::ControlKind::Entry;
        // Gives y 40 for field 2 and 60 for field 3, both below the button.
        entry.at = runtime::Rect{5, 20 * field, 40, 12};
        d.controls.push_back(entry);
    }
    for (bool refuse : {false, true}) {
        // Adds the round to each failure message, since both rounds run through the same checks.
        SCOPED_TRACE(refuse ? "field 3 moves the focus back to field 2" : "every field accepted");
        core::Thread thread(1, core::DefaultThreadStack);
        std::vector<std::pair<EventKind, int>> seen;
        auto task = [](core::Thread& t, const runtime::WindowDescription& desc, bool refuseThree,
                       std::vector<std::pair<EventKind, int>>& s) -> QCoro::Task<> {
            runtime::Window window(desc, t);
            window.display();
            window.acceptAll();
            while (auto event = co_await window.accept()) {
                if (event->kind == EventKind::OpenWindow || event->kind == EventKind::Selected) {
                    continue; // the window's opening and the focus moves of select()
                }
                s.emplace_back(event->kind, event->field);
                if (event->kind == EventKind::Accepted && event->field == 3 && refuseThree) {
                    // Field 2 lies before field 3, so this ends the pass and Completed does not
                    // come.
                    window.select(2);
                }
                if (event->kind == EventKind::Accepted && event->field == 2) {
                    window.select(3); // a move forward does not end the pass
                }
                // Closes the window in the refusing round, where select(2) has just ended the
                // pass. In the other round the pass is still running at field 3, and Completed,
                // whose field is 0, is caught by the next condition.
                if (!window.isAcceptingAll() && event->field == 3) {
                    window.post(EventKind::CloseWindow);
                }
                if (event->kind == EventKind::Completed) {
                    window.post(EventKind::CloseWindow);
                }
            }
        };
        runTask(task(thread, d, refuse, seen));
        std::vector<std::pair<EventKind, int>> expected = {{EventKind::Accepted, 2},
                                                           {EventKind::Accepted, 3}};
        if (!refuse) {
            expected.emplace_back(EventKind::Completed, 0);
        }
        expected.emplace_back(EventKind::CloseWindow, 0);
        EXPECT_EQ(seen, expected);
    }
}

namespace {

// A window whose loop counts its timer events until it is closed.
QCoro::Task<> countTimers(core::Thread& thread, int& ticks) {
    runtime::Window window(smallWindow(5), thread); // every 50 ms
    window.display();
    while (auto event = co_await window.accept()) {
        if (event->kind == EventKind::Timer) {
            // Counts through a reference, so the test can watch the number rise while this loop
            // runs on.
            ++ticks;
        }
    }
    window.close();
}

} // namespace

TEST(CooperativeThreads, TwoEventLoopsRunOnWhileAThirdThreadWaitsInAMessageBox) {
    int first = 0;
    int second = 0;
    runtime::Button answer = runtime::Button::None;
    // The box stays open until both loops have taken three timer events meanwhile.
    int firstAtOpen = -1;
    int secondAtOpen = -1;
    // Answers the box in place of a user. The lambda is a coroutine that captures by reference, so
    // it and the test's variables must last until it has returned.
    runtime::setMessageBoxResponder(
        [&](runtime::MessageBoxRequest) -> QCoro::Task<runtime::Button> {
            firstAtOpen = first;
            secondAtOpen = second;
            // Each loop is measured from its own count at the opening: one that stood at 2 must
            // reach 5. At 50 ms a tick the box stays open for about 150 ms, and it would stay open
            // for good if either loop stood still.
            while (first < firstAtOpen + 3 || second < secondAtOpen + 3) {
                QTimer timer;
                timer.setSingleShot(true);
                timer.start(10);
                // Hands control back to Qt's event loop for 10 ms. A loop without this wait would
                // keep the other two from running, and their counts could not rise.
                co_await timer;
            }
            co_return runtime::Button::No;
        });
    // This lambda is no coroutine itself: it passes the reference on to countTimers(), whose frame
    // then keeps it.
    core::startThread([&first](core::Thread& t) { return countTimers(t, first); });
    core::startThread([&second](core::Thread& t) { return countTimers(t, second); });
    core::startThread([&answer](core::Thread&) -> QCoro::Task<> {
        answer = co_await runtime::messageBox({QStringLiteral("Waiting"), QStringLiteral("Box"),
                                               runtime::BoxIcon::Question, runtime::ButtonsYesNo,
                                               runtime::Button::No});
    });
    EXPECT_EQ(core::runningThreads(), 3) << "counted from the start, before they run";
    ASSERT_TRUE(spinUntil([] { return runtime::openMessageBoxes() == 1; }));
    // It is answered only once both loops went on while it waited.
    ASSERT_TRUE(spinUntil([&] { return answer != runtime::Button::None; }));
    // Removed only once the box is answered, because the waiting coroutine still reads the
    // lambda's captures until then.
    runtime::setMessageBoxResponder({});
    EXPECT_EQ(answer, runtime::Button::No);
    // Ends the two counting loops, which refer to this test's variables, before those go out of
    // scope.
    runTask(core::closeDownAll(5000));
    EXPECT_EQ(core::runningThreads(), 0);
    EXPECT_TRUE(runtime::openWindows().empty());
}

TEST(CooperativeThreads, EachThreadHasItsOwnCallWordsAndState) {
    core::Thread a(1, core::DefaultThreadStack);
    core::Thread b(2, core::DefaultThreadStack);
    a.callRequest = core::Request::Change;
    // The slot is chosen by its type and handed out by reference. The other thread's slot of the
    // same type reads 0, the value it has before anything is written to it.
    a.local<int>() = 42;
    EXPECT_EQ(b.callRequest, core::Request::None);
    EXPECT_EQ(b.local<int>(), 0);
    EXPECT_EQ(a.local<int>(), 42);
}
