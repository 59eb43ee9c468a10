/*
 * Drives real list windows for the tests and stands in for the update form they call. `openBrowse`
 * starts a list window on its own thread with the callbacks from `callees`: the form callback runs
 * the next plan queued in `ScriptedForm`, and the help callback counts its calls. Plans must
 * therefore be queued before the press that opens the form. Input helpers send mouse, key and
 * wheel events to the widgets, and `barrier` uses the help count to tell when the window has
 * caught up. The callbacks point into the fixture, so its destructor waits until no thread runs
 * before the members go.
 */
#include "tests/scheduler/browse_fixture.h"

#include "core/ansi_text.h"
#include "shell/main_frame.h"
#include "shell/reminder_opening.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

namespace vocalert::scheduler {

using core::Request;
using core::Response;
using runtime::EventKind;
using vocalert::testing::runTask;
using vocalert::testing::spinUntil;

// ---- the scripted form

core::Procedure ScriptedForm::procedure() {
    // `run` is a member coroutine, so its frame keeps the form's own pointer and not this closure.
    // The form must outlive every thread that was given the procedure.
    return [this](core::Thread& thread) { return run(thread); };
}

namespace {
runtime::WindowDescription scriptedFormDescription() {
    runtime::WindowDescription d;
    d.label = QStringLiteral("SCRIPTEDFORM$WINDOW");
    d.title = QStringLiteral("Scripted form");
    d.at = {-1, -1, 120, 40};
    d.centred = true;
    // The ticks of this timer are what start a plan that does not wait for a button.
    d.timer = runtime::intervalTimer(2);
    d.controls.push_back({.field = ScriptedForm::FieldSave,
                          .label = QStringLiteral("?Save"),
                          .kind = runtime::ControlKind::Button,
                          .text = QStringLiteral("&Save"),
                          .at = {4, 20, 40, 14}});
    d.controls.push_back({.field = ScriptedForm::FieldCancel,
                          .label = QStringLiteral("?Cancel"),
                          .kind = runtime::ControlKind::Button,
                          .text = QStringLiteral("&Cancel"),
                          .at = {60, 20, 40, 14}});
    return d;
}
} // namespace

QCoro::Task<> ScriptedForm::run(core::Thread& thread) {
    // The prologue of every procedure: the request is taken and the call words cleared.
    const Request request = thread.callRequest;
    thread.callRequest = Request::None;
    thread.callResponse = Response::None;
    // Noted on entry, before a step can change the thread's record buffer, so a test sees what the
    // list window handed over.
    calls_.push_back({request, store::ReminderFile(thread).record()});
    Plan plan;
    if (!plans_.empty()) {
        // Moved into this coroutine's frame because the steps are lambda coroutines that read
        // their captures from the closure. It has to stay alive and in place until the `co_await`
        // on the step is over, whatever is queued meanwhile.
        plan = std::move(plans_.front());
        plans_.pop_front();
    }
    runtime::Window window(scriptedFormDescription(), thread);
    // Lets the test find the window to press its buttons. It is set back to null before the window
    // closes, so `window()` does not hand out one that is going.
    window_ = &window;
    window.display();
    Response response = Response::Cancelled;
    // The window's events until the user (or the script) ends it; a close box or the
    // close-down ends the loop with the form cancelled.
    while (auto event = co_await window.accept()) {
        // A waiting plan lets the ticks pass and goes on with the loop; only Save, Cancel or the
        // end of the events gets it out.
        const bool answerNow = event->kind == EventKind::Timer && !plan.waits;
        const bool saved = event->kind == EventKind::Accepted && event->field == FieldSave;
        if ((answerNow || saved) && plan.step) {
            response = co_await plan.step(thread);
            break;
        }
        // Reached with Save or an answering tick only when the plan has no step. The response is
        // then still Cancelled, as it is for the Cancel button.
        if (answerNow || saved ||
            (event->kind == EventKind::Accepted && event->field == FieldCancel)) {
            break;
        }
    }
    window_ = nullptr;
    window.close();
    thread.callResponse = response;
}

// Takes a place in the queue, unlike a call that finds no plan: in a script of cancel, then save,
// the first call cancels and the second saves.
void ScriptedForm::thenCancel() {
    then([](core::Thread&) -> QCoro::Task<Response> { co_return Response::Cancelled; });
}

// Changes the plan queued last instead of adding one, so it comes after the step it applies to:
// `thenSaveNew` followed by this leaves one plan, not two. With nothing queued it adds a plan
// without a step, whose Save button ends the form as cancelled.
void ScriptedForm::thenWaitForTheUser() {
    Plan plan;
    if (!plans_.empty()) {
        plan = std::move(plans_.back());
        plans_.pop_back();
    }
    plan.waits = true;
    plans_.push_back(std::move(plan));
}

void ScriptedForm::thenSaveNew(const QString& word, std::int32_t date, std::int32_t time) {
    then([word, date, time](core::Thread& thread) -> QCoro::Task<Response> {
        store::ReminderFile file(thread);
        // The next identifier: the highest in REM:KEY1 plus one, 1 in an empty file.
        file.setToEnd(store::ReminderKey::Key1);
        // Puts the status that `previous()` returned where `errorCode()` reads it. The identifier
        // is worked out before `clear()`, since the new record is built in the same buffer: after
        // 3 reminders numbered 1 to 3 it is 4.
        store::fillCurrentError(file.previous());
        const std::uint32_t id = core::errorCode() == 0 ? file.record().wordId + 1 : 1;
        file.clear();
        store::ReminderRecord& r = file.record();
        r.wordId = id;
        store::setWordText(r, word);
        // Padded with zeros to five digits: identifier 4 gives REM00004.WAV.
        store::setWaveFileText(r, QStringLiteral("REM%1.WAV").arg(id, 5, 10, QChar('0')));
        r.repeatNum = 1;
        r.mirroredRepeatNum = 1;
        r.date = date;
        r.mirroredDate = date;
        r.time = time;
        r.mirroredTime = time;
        r.deleteReminder[0] = '0';
        co_await file.add();
        co_return core::errorCode() == 0 ? Response::Completed : Response::Cancelled;
    });
}

void ScriptedForm::thenSaveText(const QString& word) {
    then([word](core::Thread& thread) -> QCoro::Task<Response> {
        store::ReminderFile file(thread);
        // There is no `clear()` here: the buffer still holds the reminder the list window passed,
        // and only its text is replaced before it is written back.
        store::setWordText(file.record(), word);
        co_await file.put();
        co_return core::errorCode() == 0 ? Response::Completed : Response::Cancelled;
    });
}

void ScriptedForm::thenDelete() {
    then([](core::Thread& thread) -> QCoro::Task<Response> {
        // The temporary lasts to the end of the full expression, so it outlives the awaited
        // removal.
        co_await store::ReminderFile(thread).remove();
        co_return core::errorCode() == 0 ? Response::Completed : Response::Cancelled;
    });
}

// ---- the fixture

BrowseTest::BrowseTest()
    : frame(std::make_unique<runtime::Window>(shell::mainFrameDescription(), frameThread)) {
    // Room for a list window and its place: a window is kept inside the frame's desktop.
    frame->widget()->resize(1200, 900);
    frame->display();
}

BrowseTest::~BrowseTest() {
    // Every window but the frame, also one that a closing list window opens (the missed
    // reminders of a clock that the test has set back to the real one).
    // Held as QPointer: a window opened later may take the place of one that has gone.
    std::vector<QPointer<runtime::Window>> closing;
    // The condition also does the work: each pass looks for windows again and posts one close to
    // each new one, until no thread runs. A pointer whose window has gone reads as null and
    // matches nothing, so a later window at the same address still gets its own close.
    EXPECT_TRUE(spinUntil([&] {
        for (runtime::Window* window : runtime::openWindows()) {
            const bool posted = std::any_of(closing.begin(), closing.end(),
                                            [&](const auto& p) { return p == window; });
            if (window != frame.get() && !window->isClosed() && !posted) {
                closing.emplace_back(window);
                window->post(runtime::EventKind::CloseWindow);
            }
        }
        return core::runningThreads() == 0;
    })) << "a list window did not end";
    // Goes last, because the list windows are documents on its desktop.
    frame.reset();
}

// A failed ASSERT leaves only this function. The calling test goes on with the failure recorded.
void BrowseTest::add(std::uint32_t id, const QString& word, std::int32_t date, std::int32_t time,
                     int repeats) {
    auto use = vocalert::testing::runTaskFor(shell::ReminderFileUse::acquire(thread));
    ASSERT_TRUE(use && use->held());
    store::ReminderFile file(thread);
    file.clear();
    store::ReminderRecord& r = file.record();
    r.wordId = id;
    store::setWordText(r, word);
    store::setWaveFileText(r, QStringLiteral("REM%1.WAV").arg(id, 5, 10, QChar('0')));
    r.repeatNum = static_cast<std::uint8_t>(repeats);
    r.mirroredRepeatNum = r.repeatNum;
    r.date = date;
    r.mirroredDate = date;
    r.time = time;
    r.mirroredTime = time;
    r.deleteReminder[0] = '0';
    runTask(file.add());
    ASSERT_EQ(core::errorCode(), 0) << core::currentError().text.toStdString();
}

void BrowseTest::addNumbered(int n) {
    // One use of the file for all of them, as a window would hold it.
    auto use = vocalert::testing::runTaskFor(shell::ReminderFileUse::acquire(thread));
    ASSERT_TRUE(use && use->held());
    for (int i = 1; i <= n; ++i) {
        // For i = 1 the text is R001, the date 89999 and the time 6001; for i = 3 they are R003,
        // 89997 and 18001. Sorting by date thus gives the reverse of sorting by text, which tells
        // the two orders apart.
        add(static_cast<std::uint32_t>(i), QStringLiteral("R%1").arg(i, 3, 10, QChar('0')),
            90000 - i, 1 + 6000 * i);
    }
}

BrowseCallees BrowseTest::callees() {
    BrowseCallees c;
    c.updateForm = form.procedure();
    c.help = [this](core::Thread&) -> QCoro::Task<> {
        ++helpCalls;
        co_return;
    };
    return c;
}

std::vector<runtime::Window*> BrowseTest::browseWindows() const {
    std::vector<runtime::Window*> found;
    for (runtime::Window* window : runtime::openWindows()) {
        // The label keeps out the frame, the scripted form and other windows that may be open.
        if (window->description().label == QStringLiteral("BROWSEREMINDERS$QUICKWINDOW")) {
            found.push_back(window);
        }
    }
    return found;
}

runtime::Window& BrowseTest::openBrowse(BrowseCallees calleesToUse) {
    // Counted before the start, so that a list window already open is not taken for the new one;
    // the new one is the last in opening order.
    const std::size_t before = browseWindows().size();
    core::startThread([calleesToUse](core::Thread& t) -> QCoro::Task<> {
        co_await BrowseReminders(t, calleesToUse);
    });
    runtime::Window* window = nullptr;
    const bool ready = spinUntil([&] {
        const auto windows = browseWindows();
        if (windows.size() <= before) {
            return false;
        }
        window = windows.back();
        // The first refresh has built the page: rows shown, or none and Change disabled.
        return window->isShown() &&
               (listOf(*window).rowCount() > 0 || !window->control(FieldChange)->isEnabled());
    });
    // EXPECT, because ASSERT needs a function that returns nothing. A window that opened but did
    // not get ready is still returned; with none at all there is nothing to refer to, and the
    // exception ends the test.
    EXPECT_TRUE(ready) << "the list window did not show its first page";
    if (!window) {
        throw std::runtime_error("no list window");
    }
    return *window;
}

void BrowseTest::closeWithButton(runtime::Window& window) {
    // Taken before the click, so that a thread which ends at once is still noticed.
    const int before = core::runningThreads();
    window.button(FieldClose)->click();
    ASSERT_TRUE(spinUntil([&] { return core::runningThreads() < before; }));
}

runtime::ListControl& BrowseTest::listOf(runtime::Window& window) const {
    return *window.list(FieldBrowseList);
}

QTreeView& BrowseTest::viewOf(runtime::Window& window) const {
    return *listOf(window).widget()->findChild<QTreeView*>();
}

// Gives null when the list has no vertical bar of its own; the callers check for that before they
// use it.
QScrollBar* BrowseTest::ownScrollBar(runtime::Window& window) const {
    // The list's own bar is its widget's direct child; the view's bars belong to the view.
    for (QScrollBar* bar : listOf(window).widget()->findChildren<QScrollBar*>(
             QString(), Qt::FindDirectChildrenOnly)) {
        if (bar->orientation() == Qt::Vertical) {
            return bar;
        }
    }
    return nullptr;
}

std::vector<QString> BrowseTest::rowTexts(runtime::Window& window) const {
    std::vector<QString> texts;
    const runtime::ListControl& list = listOf(window);
    // List rows count from 1. The text up to the first tab is the first column, which holds the
    // reminder's text.
    for (int row = 1; row <= list.rowCount(); ++row) {
        texts.push_back(list.rowText(row).section(QLatin1Char('\t'), 0, 0));
    }
    return texts;
}

QString BrowseTest::highlightedText(runtime::Window& window) const {
    const runtime::ListControl& list = listOf(window);
    const int row = list.selectedRow();
    // A row below 1 means no highlight and gives an empty string.
    return row >= 1 ? list.rowText(row).section(QLatin1Char('\t'), 0, 0) : QString();
}

// The first round covers what was queued before it. Events posted while those were handled stand
// ahead of the second press, so the second round covers them too. The window must have been opened
// with the help callback from `callees`, or the count does not move.
void BrowseTest::barrier(runtime::Window& window) {
    for (int i = 0; i < 2; ++i) {
        const int before = helpCalls;
        window.button(FieldHelp)->click();
        ASSERT_TRUE(spinUntil([&] { return helpCalls > before; }));
    }
}

void BrowseTest::key(runtime::Window& window, Qt::Key k, Qt::KeyboardModifiers modifiers,
                     const QString& text) {
    QTreeView& view = viewOf(window);
    // `keyClick` works out the text from the key; a given text is sent as it is, for characters
    // the key alone would not produce.
    if (text.isEmpty()) {
        QTest::keyClick(&view, k, modifiers);
    } else {
        QTest::sendKeyEvent(QTest::Click, &view, k, text, modifiers);
    }
}

namespace {
QPoint rowCentre(QTreeView& view, int row) {
    // Turns the row, counted from 1, into the model's index, counted from 0. The point is in
    // viewport coordinates, so clicks go to the viewport and not to the view.
    return view.visualRect(view.model()->index(row - 1, 0)).center();
}
} // namespace

void BrowseTest::clickRow(runtime::Window& window, int row, Qt::MouseButton button) {
    QTreeView& view = viewOf(window);
    QTest::mouseClick(view.viewport(), button, {}, rowCentre(view, row));
}

void BrowseTest::doubleClickRow(runtime::Window& window, int row) {
    QTreeView& view = viewOf(window);
    const QPoint at = rowCentre(view, row);
    // A double click begins with a single one, so the row has had its ordinary click before the
    // second arrives.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

} // namespace vocalert::scheduler

namespace vocalert::scheduler {

void BrowseTest::activate(runtime::Window& window) {
    auto* area = frame->widget()->findChild<QMdiArea*>();
    auto* sub = qobject_cast<QMdiSubWindow*>(window.widget());
    ASSERT_TRUE(area && sub) << "list windows are documents of the frame";
    area->setActiveSubWindow(sub);
}

namespace {
// Filled by hand because the scroll bar's own `initStyleOption` is protected. The style works out
// the parts from these values, so one left out would put the thumb or the groove in the wrong
// place.
QStyleOptionSlider optionOf(const QScrollBar& bar) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    return option;
}

QRect partOf(const QScrollBar& bar, QStyle::SubControl part) {
    const QStyleOptionSlider option = optionOf(bar);
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}
} // namespace

void BrowseTest::dragThumb(runtime::Window& window, int value) {
    QScrollBar* bar = ownScrollBar(window);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const QRect thumb = partOf(*bar, QStyle::SC_ScrollBarSlider);
    const QRect groove = partOf(*bar, QStyle::SC_ScrollBarGroove);
    const QPoint from = thumb.center();
    // Where the thumb's centre must go for `value`, along the groove.
    const int span = groove.height() - thumb.height();
    // At least 1, so that a bar with nothing to scroll does not divide by zero. With a groove of
    // 200 pixels from 16, a thumb of 40 and a range of 0 to 100, value 50 gives 16 + 20 + 160 * 50
    // / 100 = 116. Whole pixels can leave the bar a little beside `value`.
    const int range = std::max(1, bar->maximum() - bar->minimum());
    const QPoint to(from.x(),
                    groove.top() + thumb.height() / 2 + span * (value - bar->minimum()) / range);
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    // Built by hand to carry the left button as held: the scroll bar does not drag on a move
    // without it.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), bar->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
}

void BrowseTest::clickScrollBar(runtime::Window& window, QStyle::SubControl part) {
    QScrollBar* bar = ownScrollBar(window);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const QRect rect = partOf(*bar, part);
    // The groove on one side of the thumb is empty when the thumb is at that end; a click at the
    // centre of an empty rectangle would land on something else.
    ASSERT_FALSE(rect.isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, {}, rect.center());
}

void BrowseTest::wheel(runtime::Window& window, bool down) {
    QWidget* rows = viewOf(window).viewport();
    const QPointF at = QPointF(rows->rect().center());
    // Qt counts 120 for one notch of a usual wheel, negative towards the user. The pixel distance
    // is left empty, so the angle is what counts.
    QWheelEvent event(at, rows->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(rows, &event);
}

} // namespace vocalert::scheduler
