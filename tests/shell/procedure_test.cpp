// The window-procedure pattern: how requests reach a called procedure and responses come back.
#include "core/ini_file.h"
#include "runtime/error_beep.h"
#include "shell/procedure.h"
#include "shell/window_position.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace vocalert;
using core::Request;
using core::Response;
using runtime::EventKind;
using vocalert::testing::runTask;
using vocalert::testing::spinUntil;

namespace {

// A window with no controls, for tests that need only its opening and closing. windowLabelled
// finds it by the label.
runtime::WindowDescription plainWindow(const char* label) {
    runtime::WindowDescription d;
    d.label = QString::fromLatin1(label);
    d.title = d.label;
    d.at = runtime::Rect{-1, -1, 80, 40};
    return d;
}

// Filled in through a reference by waitingProcedure, so the test's object must outlive that
// coroutine.
struct Seen {
    Request request = Request::None;
    bool started = false;
};

// A procedure that takes its request, then waits in its event loop until closed, leaving
// `respond` as its response (None: it never sets one).
QCoro::Task<> waitingProcedure(core::Thread& thread, Seen& seen, Response respond) {
    shell::WindowProcedure proc(thread, QStringLiteral("Waiting"));
    runtime::Window& window = proc.open(plainWindow("WAITING$WINDOW"));
    // Must come before activeRequest is read: it moves the thread's request there and clears the
    // request and response words on the thread.
    proc.takeRequest();
    seen.request = proc.activeRequest;
    // Set after the request is stored, so a test that waits for started can read request at once.
    seen.started = true;
    proc.restorePosition();
    // The loop ends when accept() yields no event, which is how a close posted by the test lets
    // the procedure run on to its epilogue.
    while (auto event = co_await window.accept()) {
        proc.handleCommon(*event);
    }
    // Has to be set before end(), which passes it to the caller through the thread's callResponse.
    // A None left here arrives there as Cancelled.
    proc.pendingResponse = respond;
    proc.end();
}

// Gives the first match in the order of openWindows(), or null if there is none. Where two windows
// share a label, the later one must be reached another way.
runtime::Window* windowLabelled(const char* label) {
    for (runtime::Window* w : runtime::openWindows()) {
        if (w->description().label == QLatin1String(label)) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

// Runs two procedures at once: one called on the caller's thread with Change set, the other
// started on a thread of its own just before that call. The request belongs to the thread, so only
// the called one may see it.
TEST(ProcedurePattern, AProcedureStartedWhileAnotherIsCalledForAnActionSeesNoRequest) {
    vocalert::testing::ScratchFolder folder;
    core::Thread caller(1, core::DefaultThreadStack);
    Seen called;
    Seen started;
    Response response = Response::None;
    bool done = false;
    // The lambda captures nothing and takes its references as parameters. Parameters are kept in
    // the coroutine's frame, while captures would be gone with the temporary lambda at the end of
    // this statement.
    auto task = [](core::Thread& t, Seen& c, Seen& s, Response& r, bool& flag) -> QCoro::Task<> {
        t.callRequest = Request::Change;
        // Started between the caller setting its request and the call itself.
        core::startThread(
            [&s](core::Thread& own) { return waitingProcedure(own, s, Response::None); });
        // Resumes only after the called window has closed, so callResponse is read when the
        // epilogue has already written it.
        co_await waitingProcedure(t, c, Response::Completed);
        r = t.callResponse;
        flag = true;
    }(caller, called, started, response, done);

    ASSERT_TRUE(spinUntil([&] { return called.started && started.started; }));
    EXPECT_EQ(called.request, Request::Change);
    EXPECT_EQ(started.request, Request::None);
    EXPECT_EQ(caller.callRequest, Request::None) << "the prologue clears the caller's word";

    // Both windows carry the same label: the search returns the first and back() is the last, so
    // each gets one close event.
    windowLabelled("WAITING$WINDOW")->post(EventKind::CloseWindow);
    runtime::openWindows().back()->post(EventKind::CloseWindow);
    // The flag covers the called procedure and the thread count the started one. Both must finish
    // before the locals they refer to go out of scope.
    ASSERT_TRUE(spinUntil([&] { return done && core::runningThreads() == 0; }));
    EXPECT_EQ(response, Response::Completed);
}

TEST(ProcedurePattern, AProcedureThatSetsNoResponseReportsCancelled) {
    vocalert::testing::ScratchFolder folder;
    core::Thread thread(1, core::DefaultThreadStack);
    thread.callResponse = Response::Completed; // left over from an earlier call
    Seen seen;
    bool done = false;
    auto task = [](core::Thread& t, Seen& s, bool& flag) -> QCoro::Task<> {
        co_await waitingProcedure(t, s, Response::None);
        flag = true;
    }(thread, seen, done);
    ASSERT_TRUE(spinUntil([&] { return seen.started; }));
    EXPECT_EQ(thread.callResponse, Response::None) << "cleared by the prologue";
    windowLabelled("WAITING$WINDOW")->post(EventKind::CloseWindow);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    // The procedure left None, yet the caller reads Cancelled, so it can tell a finished call from
    // the cleared word checked above.
    EXPECT_EQ(thread.callResponse, Response::Cancelled);
}

// The events every procedure handles the same way ------------------------------------------

namespace {

// Field 1 is a prompt placed ahead of the entries, so that selecting the first control shows the
// focus moving on to field 2. Two entries give the accept-all pass more than one step.
runtime::WindowDescription formWindow() {
    return {.label = QStringLiteral("COMMON$WINDOW"),
            .title = QStringLiteral("Common"),
            .at = {-1, -1, 160, 60},
            .controls = {{.field = 1,
                          .label = QStringLiteral("?PROMPT"),
                          .kind = runtime::ControlKind::Prompt,
                          .text = QStringLiteral("Repeat"),
                          .at = {5, 5, -1, -1}},
                         {.field = 2,
                          .label = QStringLiteral("?REPEAT"),
                          .kind = runtime::ControlKind::Entry,
                          .at = {50, 5, 40, 12},
                          .picture = QStringLiteral("n3")},
                         {.field = 3,
                          .label = QStringLiteral("?OK"),
                          .kind = runtime::ControlKind::Button,
                          .text = QStringLiteral("OK"),
                          .at = {100, 40, 40, 14}},
                         {.field = 4,
                          .label = QStringLiteral("?NOTE"),
                          .kind = runtime::ControlKind::Entry,
                          .at = {50, 20, 40, 12},
                          .picture = QStringLiteral("s10")}}};
}

// A procedure opened on a thread of its own, whose events the test hands to handleCommon.
class CommonEvents : public ::testing::Test {
protected:
    // Opens the window and takes the request but does not display it, so a test can watch the
    // first window-opened event itself or call show() to get past it.
    CommonEvents() {
        proc_.open(formWindow());
        proc_.takeRequest();
        proc_.onRefresh = [this] { ++refreshes_; };
        // Ties entry 2 to repeats_ both ways: a refresh reads it, accepted input writes it. A test
        // that changes repeats_ directly sees it in the entry only after a refresh.
        window().entry(2)->bindNumber([this] { return repeats_; },
                                      [this](qint64 v) { repeats_ = v; });
    }
    ~CommonEvents() override {
        // A test's listener may refer to a local of its body, which is gone by now, so it is
        // removed before anything else runs.
        runtime::setErrorBeepListener({});
        proc_.end();
    }
    runtime::Window& window() { return proc_.window(); }

    // Handles the window's events as every loop does, until one of `kind` (returned) or,
    // for nothing, until those waiting now are done.
    std::optional<runtime::Event> handleUntil(std::optional<EventKind> kind) {
        // A field number that no control of the form has, so the posted MouseOut cannot be taken
        // for a real one. It queues behind the waiting events and so marks their end.
        constexpr int Marker = -4711;
        if (!kind) {
            window().post(runtime::Event{EventKind::MouseOut, Marker});
        }
        auto loop = [](shell::WindowProcedure& proc, std::optional<EventKind> wanted,
                       bool& handled) -> QCoro::Task<std::optional<runtime::Event>> {
            while (auto event = co_await proc.window().accept()) {
                // Caught before handleCommon, so handled_ keeps the result of the last real event.
                if (!wanted && event->kind == EventKind::MouseOut && event->field == Marker) {
                    co_return std::nullopt;
                }
                // The wanted event is handled before it is returned, so afterwards handled_ speaks
                // of that event and not of those skipped on the way.
                handled = proc.handleCommon(*event);
                if (wanted && event->kind == *wanted) {
                    co_return *event;
                }
            }
            co_return std::nullopt;
        };
        // Flattens two layers of optional: a task that gave no result and a loop that ended
        // without the event both come back as nothing.
        return vocalert::testing::runTaskFor(loop(proc_, kind, handled_)).value_or(std::nullopt);
    }
    // value() throws if the event never came, which fails the test here instead of letting it
    // check a stale handled_.
    runtime::Event handleNext(EventKind kind) { return handleUntil(kind).value(); }

    // Shows the window as the prologue does, makes it the active one and handles what that
    // brings (window opened, gain focus).
    void show() {
        proc_.restorePosition();
        QApplication::setActiveWindow(window().widget());
        // A failed assertion leaves only show(), not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window().widget()));
        handleUntil(std::nullopt);
    }

    // Declared first so that it is destroyed last: the procedure and its thread end while the
    // folder still exists.
    vocalert::testing::ScratchFolder folder_;
    core::Thread thread_{1, core::DefaultThreadStack};
    shell::WindowProcedure proc_{thread_, QStringLiteral("Common")};
    qint64 repeats_ = 3;
    int refreshes_ = 0;
    bool handled_ = false;
};

} // namespace

// The opening event has two effects, a refresh and the selection of the first control. The second
// half shows that only the refresh is limited to the first time.
TEST_F(CommonEvents, WindowOpenedRefreshesOnceAndSelectsTheFirstControl) {
    proc_.restorePosition(); // displays the window: the window-opened event follows
    handleNext(EventKind::OpenWindow);
    EXPECT_TRUE(handled_);
    EXPECT_TRUE(proc_.opened);
    EXPECT_EQ(refreshes_, 1);
    EXPECT_EQ(window().focusedField(), 2) << "control 1, a prompt, passes the focus on";
    EXPECT_EQ(window().entry(2)->text(), QStringLiteral("3"));

    show();
    refreshes_ = 0;
    // Moves the focus off field 2, so that finding it there again proves the repeated event
    // selected the first control.
    window().select(3);
    window().post(EventKind::OpenWindow); // opened again: no second first refresh
    handleNext(EventKind::OpenWindow);
    EXPECT_EQ(refreshes_, 0);
    EXPECT_EQ(window().focusedField(), 2);
}

// Gaining focus normally refreshes at once; during an accept-all pass it only sets refreshPending,
// and the count stays where it was.
TEST_F(CommonEvents, GainFocusRefreshesUnlessTheAcceptAllPassRuns) {
    show();
    refreshes_ = 0;
    // Changed behind the window's back, so the entry can show 9 only if the refresh read the value
    // again.
    repeats_ = 9;
    window().post(EventKind::GainFocus);
    handleNext(EventKind::GainFocus);
    EXPECT_TRUE(handled_);
    EXPECT_TRUE(proc_.opened);
    EXPECT_EQ(refreshes_, 1);
    EXPECT_FALSE(proc_.refreshPending);
    EXPECT_EQ(window().entry(2)->text(), QStringLiteral("9"));

    window().acceptAll(); // entries 2 and 4
    window().post(EventKind::GainFocus);
    const runtime::Event first = handleNext(EventKind::Accepted);
    EXPECT_EQ(first.field, 2);
    EXPECT_FALSE(handled_) << "an Accepted event is the procedure's own";
    handleNext(EventKind::GainFocus);
    EXPECT_TRUE(window().isAcceptingAll());
    EXPECT_EQ(refreshes_, 1) << "no refresh while the pass runs";
    EXPECT_TRUE(proc_.refreshPending);
    // Handles the rest of the pass, so the fixture is not torn down in the middle of it.
    handleNext(EventKind::Completed);
}

TEST_F(CommonEvents, RejectedInputBeepsAndShowsTheValueAgain) {
    int beeps = 0;
    runtime::setErrorBeepListener([&beeps] { ++beeps; });
    show();
    window().select(2);
    QWidget* entry = window().control(2)->widget();
    // Puts the cursor behind the 3, so the x is added to it and the text becomes "3x", which the
    // numeric picture n3 refuses when Tab leaves the entry.
    QTest::keyClick(entry, Qt::Key_End);
    QTest::keyClicks(entry, "x");
    QTest::keyClick(entry, Qt::Key_Tab);
    const runtime::Event rejected = handleNext(EventKind::Rejected);
    EXPECT_EQ(rejected.field, 2);
    EXPECT_TRUE(handled_);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(repeats_, 3);
    // What was typed stays for mending, all of it selected, and the focus with it.
    EXPECT_EQ(window().entry(2)->text(), QStringLiteral("3x")) << "what was typed went";
    // The control's widget may be a line edit or only contain one, and findChild looks at
    // descendants alone, so both forms are tried.
    EXPECT_EQ(entry->findChild<QLineEdit*>() ? entry->findChild<QLineEdit*>()->selectedText()
                                             : qobject_cast<QLineEdit*>(entry)->selectedText(),
              QStringLiteral("3x"));
    EXPECT_EQ(window().focusedField(), 2);
    EXPECT_EQ(repeats_, 3) << "the bound value stays as it was";
}

// The last key code as it stands when the prologue runs, and what it must be afterwards.
struct RightButtonCase {
    const char* name;
    runtime::KeyCode before;
    runtime::KeyCode after;
};

// GoogleTest finds this by its name and argument type, and prints the case's name instead of its
// raw bytes.
void PrintTo(const RightButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class PrologueLastKey : public ::testing::TestWithParam<RightButtonCase> {};

TEST_P(PrologueLastKey, TheRightButtonIsClearedOtherKeysAreKept) {
    vocalert::testing::ScratchFolder folder;
    core::Thread thread(1, core::DefaultThreadStack);
    shell::WindowProcedure proc(thread, QStringLiteral("Keys"));
    proc.open(plainWindow("KEYS$WINDOW"));
    // Set after open() and right before takeRequest(), so that the prologue is the only step
    // between this value and the check.
    runtime::setLastKeyCode(GetParam().before);
    proc.takeRequest();
    EXPECT_EQ(runtime::lastKeyCode(), GetParam().after);
    proc.end();
    // The last key code is shared by the whole process, so it is reset for the tests that follow.
    runtime::setLastKeyCode(runtime::KeyCode::None);
}

// The name of each case becomes the suffix of its test name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Prologue, PrologueLastKey,
    ::testing::Values(
        RightButtonCase{"RightButton", runtime::KeyCode::RightMouse, runtime::KeyCode::None},
        RightButtonCase{"LeftButton", runtime::KeyCode::LeftMouse, runtime::KeyCode::LeftMouse},
        RightButtonCase{"Insert", runtime::KeyCode::Insert, runtime::KeyCode::Insert},
        RightButtonCase{"NoKey", runtime::KeyCode::None, runtime::KeyCode::None}),
    [](const auto& info) { return std::string(info.param.name); });

// The window is shown in both passes and only the way it is shown differs, so a saved position can
// come only from restorePosition().
TEST(ProcedureEpilogue, SavesThePositionOnlyWhenItWasRestored) {
    for (bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "restored" : "never restored");
        // A new folder for each pass, so that neither sees an ini file written by the other.
        vocalert::testing::ScratchFolder folder;
        core::Thread thread(1, core::DefaultThreadStack);
        shell::WindowProcedure proc(thread, QStringLiteral("Placed"));
        proc.open(plainWindow("PLACED$WINDOW"));
        proc.takeRequest();
        if (restored) {
            proc.restorePosition();
        } else {
            proc.window().display();
        }
        proc.end();
        const core::IniFile ini(shell::IniFileName);
        // A missing entry reads as empty: with restored false the value must be empty, with true
        // it must hold something.
        EXPECT_EQ(ini.value(QStringLiteral("Placed"), QStringLiteral("XPosit")).isEmpty(),
                  !restored);
        // Without a restore not even the file may appear, which a check of the one entry would not
        // notice.
        EXPECT_EQ(QFileInfo::exists(shell::IniFileName), restored);
    }
}
