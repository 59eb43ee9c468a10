// Enter in an entry: as Tab while the window maps it so, else the default button. The
// accept-all pass: Accepted to each data control in window order, ended by a handler that
// moves the focus back or by input that does not fit, Completed at its end.
#include "tests/runtime/control_window_fixture.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace vocalert;
using runtime::ControlKind;
using runtime::Event;
using runtime::EventKind;
using vocalert::testing::ControlWindow;
using vocalert::testing::EventList;

namespace {

// Sends key clicks to real windows and compares the events that come out, in order, with expected
// lists. The Enter tests read the queue afterwards through takeKinds(); the pass tests run a
// coroutine that calls acceptAll() and then takes events with accept(), so a handler runs between
// one event and the next and can change what the pass does. isAcceptingAll() tells those loops
// when to stop. Variables are bound before anything is typed, and takeEvents() empties the queue
// before the measured part, so that events of the setup do not get into the comparison.
runtime::ControlDescription entry(runtime::FieldId field, int y, const char* picture = "s20") {
    return {.field = field,
            .label = QStringLiteral("?ENTRY%1").arg(field),
            .kind = ControlKind::Entry,
            .at = {5, y, 80, 12},
            .picture = QString::fromLatin1(picture)};
}

// One way of mapping Enter and what it must lead to. The expected list is compared with
// takeKinds(), so focus moves do not belong in it.
struct EnterCase {
    const char* name;
    bool enterActsAsTab;
    // Field number that has the focus once Enter has been handled: 2 when it acts as Tab from
    // entry 1, 1 when the button is pressed and the focus stays.
    int focusAfter;
    EventList events;
};

// GoogleTest finds this overload through the argument's namespace and shows the case's name in its
// messages instead of the bytes of the struct.
void PrintTo(const EnterCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state; it exists to give TEST_P its parameter type. The plain TEST of the same name
// further down is registered as EnterKey, these cases as Mapping/EnterKey.
class EnterKey : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterKey, TakesTheTextThenMovesOnOrPressesTheDefaultButton) {
    const EnterCase& c = GetParam();
    ControlWindow w({.label = QStringLiteral("ENTER$WINDOW"),
                     .at = {-1, -1, 160, 80},
                     .controls = {entry(1, 5),
                                  entry(2, 20),
                                  {.field = 3,
                                   .label = QStringLiteral("?OK"),
                                   .kind = ControlKind::Button,
                                   .text = QStringLiteral("&Save"),
                                   .at = {100, 60, 40, 14},
                                   .defaultButton = true}}});
    QString text;
    // Getter and setter work on the local variable itself, so the test can read there what the
    // entry stores.
    w.window().entry(1)->bind([&] { return text; }, [&](const QString& v) { text = v; });
    w.window().setEnterActsAsTab(c.enterActsAsTab);
    w.window().select(1);
    // Drops what select() queued, so the list compared at the end starts with the keys.
    w.takeEvents();
    QTest::keyClicks(w.widgetOf(1), "Call Mum");
    QTest::keyClick(w.widgetOf(1), Qt::Key_Return);
    // No event has been taken since the keys were sent, so the text must reach the variable with
    // the Enter itself and not wait for an accept().
    EXPECT_EQ(text, QStringLiteral("Call Mum"));
    EXPECT_EQ(w.window().focusedField(), c.focusAfter);
    // The typed text gives Accepted for field 1 under both mappings. The default button adds
    // Accepted for field 3 behind it, so a procedure has the text before it handles the button.
    EXPECT_EQ(w.takeKinds(), c.events);
}

// The last argument turns the case's name into the end of the test's name. GoogleTest takes
// letters, digits and underscores there and needs each name to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Mapping, EnterKey,
                         ::testing::Values(EnterCase{"AsTab", true, 2, {{EventKind::Accepted, 1}}},
                                           EnterCase{"PressesTheDefaultButton",
                                                     false,
                                                     1,
                                                     {{EventKind::Accepted, 1},
                                                      {EventKind::Accepted, 3}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnterKey, TheMappingEndsWhenTheWindowSaysSo) {
    ControlWindow w({.label = QStringLiteral("ENTER$WINDOW"),
                     .at = {-1, -1, 160, 80},
                     .controls = {entry(1, 5),
                                  entry(2, 20),
                                  {.field = 3,
                                   .label = QStringLiteral("?OK"),
                                   .kind = ControlKind::Button,
                                   .text = QStringLiteral("OK"),
                                   .at = {100, 60, 40, 14},
                                   .defaultButton = true}}});
    w.window().setEnterActsAsTab(true);
    w.window().select(1);
    QTest::keyClick(w.widgetOf(1), Qt::Key_Return);
    // Shows that the mapping was in force before it is switched off; the second Enter below relies
    // on the focus being in entry 2.
    EXPECT_EQ(w.window().focusedField(), 2);
    w.window().setEnterActsAsTab(false);
    // Removes what the first Enter queued, which would otherwise stand before the button's event.
    w.takeEvents();
    QTest::keyClick(w.widgetOf(2), Qt::Key_Return);
    // Nothing was typed into entry 2, and no Accepted is expected for it: the button's event
    // stands alone, where the typed text above gave two.
    EXPECT_EQ(w.takeKinds(), (EventList{{EventKind::Accepted, 3}}));
}

// The accept-all pass ---------------------------------------------------------------------

struct PassCase {
    const char* name;
    // What the handler of each pass event does to the window.
    std::function<void(runtime::Window&, const Event&)> handler;
    // Typed into entry 3 before the pass ("" for nothing).
    const char* typedIntoThree;
    // What the loop writes down: the pass's events in order, without Selected, GainFocus and the
    // CloseWindow that ends the loop.
    EventList events;
};

void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class AcceptAllPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(AcceptAllPass, VisitsTheDataControlsInWindowOrder) {
    const PassCase& c = GetParam();
    // Prompt 1, button 4 and the disabled spin 6 are there to be passed over: no case expects an
    // event for them. A full pass therefore visits 2, 3 and 5, the order in which they are listed
    // here.
    ControlWindow w({.label = QStringLiteral("PASS$WINDOW"),
                     .at = {-1, -1, 160, 120},
                     .controls = {{.field = 1,
                                   .label = QStringLiteral("?PROMPT"),
                                   .kind = ControlKind::Prompt,
                                   .text = QStringLiteral("Reminder"),
                                   .at = {5, 5, -1, -1}},
                                  entry(2, 5),
                                  entry(3, 20, "n3"),
                                  {.field = 4,
                                   .label = QStringLiteral("?BUTTON"),
                                   .kind = ControlKind::Button,
                                   .text = QStringLiteral("Button"),
                                   .at = {100, 5, 40, 14}},
                                  {.field = 5,
                                   .label = QStringLiteral("?CHECK"),
                                   .kind = ControlKind::CheckBox,
                                   .text = QStringLiteral("Check"),
                                   .at = {5, 40, -1, -1}},
                                  {.field = 6,
                                   .label = QStringLiteral("?SPIN"),
                                   .kind = ControlKind::Spin,
                                   .at = {5, 60, 40, 12},
                                   .picture = QStringLiteral("n3"),
                                   .disabled = true}}});
    qint64 three = 4;
    w.window().entry(3)->bindNumber([&] { return three; }, [&](qint64 v) { three = v; });
    // An empty string starts with its terminating zero, so the condition is false and the focus
    // and the entry are left alone.
    if (*c.typedIntoThree) {
        w.window().select(3);
        QTest::keyClicks(w.widgetOf(3), c.typedIntoThree);
        w.window().select(2); // focus back, before the entry's text is taken
        w.takeEvents();
    }
    EventList seen;
    std::vector<bool> running;
    // The coroutine reaches its captures through the lambda object. Keeping that object in a named
    // variable makes it live until runTask() has finished; a temporary would be gone at the first
    // suspension.
    auto loop = [&](runtime::Window& window) -> QCoro::Task<> {
        window.acceptAll();
        while (auto event = co_await window.accept()) {
            // Focus moves come from select() and from the pass itself and are not what the cases
            // compare.
            if (event->kind == EventKind::Selected || event->kind == EventKind::GainFocus) {
                continue;
            }
            if (event->kind == EventKind::CloseWindow) {
                break;
            }
            seen.emplace_back(event->kind, event->field);
            // Noted before the handler runs, because the handler may end the pass. Read
            // afterwards, the last Accepted of a pass that was broken off would count as not
            // running and fail the check at the end.
            running.push_back(window.isAcceptingAll());
            // Cases written with {} have an empty function, and calling one throws
            // std::bad_function_call.
            if (event->fromAcceptAll && c.handler) {
                c.handler(window, *event);
            }
            // Asked after the handler, so a pass it has just ended is noticed at once. Posting
            // CloseWindow instead of leaving the loop lets events already waiting come first, so
            // an Accepted too many would show up in the list.
            if (!window.isAcceptingAll()) {
                window.post(EventKind::CloseWindow);
            }
        }
    };
    vocalert::testing::runTask(loop(w.window()));
    EXPECT_EQ(seen, c.events);
    // Running while its Accepted events come; over when Completed or Rejected comes.
    ASSERT_EQ(running.size(), seen.size());
    // For the events Accepted 2, Rejected 3 the flags must be true, false: the pass is already
    // over when its closing event is handed out.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(running[i], seen[i].first == EventKind::Accepted) << "event " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pass, AcceptAllPass,
    ::testing::Values(
        PassCase{"EveryDataControlThenCompleted",
                 {},
                 "",
                 {{EventKind::Accepted, 2},
                  {EventKind::Accepted, 3},
                  {EventKind::Accepted, 5},
                  {EventKind::Completed, 0}}},
        PassCase{"AHandlerMovingTheFocusBackEndsIt",
                 [](runtime::Window& w, const Event& e) {
                     // Field 2 lies before field 3 in window order, so this is a move back:
                     // neither Accepted for 5 nor Completed follows.
                     if (e.field == 3) {
                         w.select(2);
                     }
                 },
                 "",
                 {{EventKind::Accepted, 2}, {EventKind::Accepted, 3}}},
        PassCase{"AHandlerSelectingItsOwnControlEndsIt",
                 [](runtime::Window& w, const Event& e) {
                     // Selecting the control whose event is being handled counts as a move back
                     // too; a handler can hold the user in the field it has found wrong.
                     if (e.field == 2) {
                         w.select(2);
                     }
                 },
                 "",
                 {{EventKind::Accepted, 2}}},
        PassCase{"AMoveForwardLetsItGoOn",
                 [](runtime::Window& w, const Event& e) {
                     // The pass does not jump to the selected control: field 3, which lies
                     // between, still gets its Accepted.
                     if (e.field == 2) {
                         w.select(5);
                     }
                 },
                 "",
                 {{EventKind::Accepted, 2},
                  {EventKind::Accepted, 3},
                  {EventKind::Accepted, 5},
                  {EventKind::Completed, 0}}},
        PassCase{"ADisabledControlIsPassedOver",
                 [](runtime::Window& w, const Event& e) {
                     // Field 3 is disabled when the pass has already begun, and it still gets no
                     // event. Whether a control takes part is thus settled when its turn comes,
                     // not at the start.
                     if (e.field == 2) {
                         w.control(3)->setEnabled(false);
                     }
                 },
                 "",
                 {{EventKind::Accepted, 2}, {EventKind::Accepted, 5}, {EventKind::Completed, 0}}},
        PassCase{"TypedTextThatDoesNotFitStopsItRejected",
                 {},
                 "abc",
                 {{EventKind::Accepted, 2}, {EventKind::Rejected, 3}}},
        PassCase{"TypedTextThatFitsIsTaken",
                 [](runtime::Window& w, const Event& e) {
                     // The typed digits must already be the entry's text when its own Accepted
                     // arrives, so that a handler can work with them.
                     if (e.field == 3) {
                         EXPECT_EQ(w.entry(3)->text(), QStringLiteral("12"));
                     }
                 },
                 "12",
                 {{EventKind::Accepted, 2},
                  {EventKind::Accepted, 3},
                  {EventKind::Accepted, 5},
                  {EventKind::Completed, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Save pressed by a key while the focus is in a spin: the focus stays there, and the text
// handler earlier in the pass redisplays every control (as the reminder form's does).
TEST(AcceptAllPassByKey, TakesWhatIsTypedInTheFocusedControlBeforeAHandlerRedisplaysIt) {
    ControlWindow w({.label = QStringLiteral("PASSKEY$WINDOW"),
                     .at = {-1, -1, 160, 80},
                     .controls = {entry(1, 5), entry(2, 20, "n3")}});
    QString text = QStringLiteral("Water the plants");
    qint64 repeats = 2;
    w.window().entry(1)->bind([&] { return text; }, [&](const QString& v) { text = v; });
    w.window().entry(2)->bindNumber([&] { return repeats; }, [&](qint64 v) { repeats = v; });
    // The window was first displayed before the variables were bound; this second display brings
    // their values into the entries.
    w.window().display();
    w.window().select(2);
    // The focus may arrive only while Qt's event loop runs. The test stops here if it does not,
    // since the keys below are meant for a focused entry.
    ASSERT_TRUE(vocalert::testing::spinUntil([&] { return w.window().focusedField() == 2; }));
    // Marks the 2 already shown, so the next digit replaces it; without this the 3 would be added
    // to the 2.
    QTest::keyClick(w.widgetOf(2), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.widgetOf(2), "3");
    w.takeEvents();

    EventList seen;
    auto loop = [&](runtime::Window& window) -> QCoro::Task<> {
        window.acceptAll();
        while (auto event = co_await window.accept()) {
            // Completed is let through by its kind, whether or not it is marked as coming from the
            // pass, because the loop needs it to end.
            if (!event->fromAcceptAll && event->kind != EventKind::Completed) {
                continue;
            }
            seen.emplace_back(event->kind, event->field);
            if (event->kind == EventKind::Accepted && event->field == 1) {
                // At this moment the variable for entry 2 would still be 2 if the typed 3 had
                // stayed in the widget, and the redisplay would write that 2 over it.
                window.display(); // the text rule redisplays all controls
            }
            if (!window.isAcceptingAll()) {
                break;
            }
        }
    };
    vocalert::testing::runTask(loop(w.window()));
    EXPECT_EQ(
        seen,
        (EventList{{EventKind::Accepted, 1}, {EventKind::Accepted, 2}, {EventKind::Completed, 0}}));
    // The typed 3 has survived the redisplay made while handling field 1.
    EXPECT_EQ(repeats, 3);
}

TEST(AcceptAllPassByKey, TypedTextThatDoesNotFitInTheFocusedControlStopsThePassThere) {
    ControlWindow w({.label = QStringLiteral("PASSKEY$WINDOW"),
                     .at = {-1, -1, 160, 80},
                     .controls = {entry(1, 5), entry(2, 20, "n3")}});
    qint64 repeats = 2;
    w.window().entry(2)->bindNumber([&] { return repeats; }, [&](qint64 v) { repeats = v; });
    w.window().display();
    w.window().select(2);
    ASSERT_TRUE(vocalert::testing::spinUntil([&] { return w.window().focusedField() == 2; }));
    QTest::keyClick(w.widgetOf(2), Qt::Key_A, Qt::ControlModifier);
    // A letter does not fit the number picture n3, so the entry cannot turn it into a value.
    QTest::keyClicks(w.widgetOf(2), "x");
    w.takeEvents();

    EventList seen;
    auto loop = [&](runtime::Window& window) -> QCoro::Task<> {
        window.acceptAll();
        while (auto event = co_await window.accept()) {
            if (!event->fromAcceptAll && event->kind != EventKind::Completed) {
                continue;
            }
            seen.emplace_back(event->kind, event->field);
            if (!window.isAcceptingAll()) {
                break;
            }
        }
    };
    vocalert::testing::runTask(loop(w.window()));
    // Entry 1 comes first in window order and yet gets no Accepted: the text in the focused
    // control is checked before the visits begin. In the case with "abc" above the focus had left
    // the entry, and there Accepted for field 2 came before the rejection.
    EXPECT_EQ(seen, (EventList{{EventKind::Rejected, 2}}));
    // Rejected text does not reach the variable.
    EXPECT_EQ(repeats, 2);
}
