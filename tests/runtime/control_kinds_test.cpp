// The other kinds of control: check boxes with their true and false values, option groups
// of radios, progress bars, buttons pressed by their accelerator, prompts that pass the
// focus on; popup menus with greyed items; the wait cursor.
#include "runtime/popup_menu.h"
#include "runtime/wait_cursor.h"
#include "tests/runtime/control_window_fixture.h"
#include "tests/support/scripted_popup_menus.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace vocalert;
using runtime::ControlKind;
using runtime::EventKind;
using vocalert::testing::ControlWindow;
using vocalert::testing::EventList;

namespace {

// Exercises the remaining controls, the popup menu and the wait cursor, and checks the bound
// values, the focus and the events raised. Apart from the wait cursor's test, each builds a fresh
// copy of the window described here and reaches its controls by field number, so those numbers,
// the order of the controls and the accelerator in "&Find" are part of what is tested. Popup menus
// are tested twice, with scripted answers and with the real Qt menu driven by keys.
runtime::WindowDescription kindsWindow() {
    return {.label = QStringLiteral("KINDS$WINDOW"),
            .at = {-1, -1, 267, 90},
            .controls = {{.field = 1,
                          .label = QStringLiteral("?PROMPT"),
                          .kind = ControlKind::Prompt,
                          .text = QStringLiteral("Find what:"),
                          .at = {5, 5, -1, -1}},
                         {.field = 2,
                          .label = QStringLiteral("?ASC1:FINDTEXT"),
                          .kind = ControlKind::Entry,
                          .at = {50, 5, 100, 12},
                          .picture = QStringLiteral("s40")},
                         {.field = 3,
                          .label = QStringLiteral("?ASC1:WHOLEWORD"),
                          .kind = ControlKind::CheckBox,
                          .text = QStringLiteral("Match &Whole Word Only"),
                          .at = {11, 30, -1, -1},
                          .trueValue = QStringLiteral("Y"),
                          .falseValue = QStringLiteral("N")},
                         {.field = 5,
                          .label = QStringLiteral("?ASC1:DIRECTION"),
                          .kind = ControlKind::OptionGroup,
                          .text = QStringLiteral("Direction"),
                          .at = {111, 28, 81, 26},
                          .radios = {{QStringLiteral("Up"), QStringLiteral("Up"), {117, 39}},
                                     {QStringLiteral("Down"), QStringLiteral("Down"), {149, 39}}}},
                         {.field = 6,
                          .label = QStringLiteral("?PROGRESS"),
                          .kind = ControlKind::Progress,
                          .at = {5, 60, 111, 12},
                          .rangeLow = 0,
                          .rangeHigh = 100},
                         {.field = 7,
                          .label = QStringLiteral("?OK"),
                          .kind = ControlKind::Button,
                          .text = QStringLiteral("&Find"),
                          .at = {200, 5, 50, 14}}}};
}

TEST(CheckBox, TakesItsTrueAndFalseValuesAndShowsAnythingElseCleared) {
    ControlWindow w(kindsWindow());
    // Neither the true value Y nor the false value N, so the box has to show cleared without
    // writing N back.
    QString whole = QStringLiteral(" ");
    runtime::CheckBoxControl* box = w.window().checkBox(3);
    ASSERT_NE(box, nullptr);
    box->bind([&] { return whole; }, [&](const QString& v) { whole = v; });
    w.window().display();
    EXPECT_FALSE(box->isChecked()) << "a blank field shows cleared";
    EXPECT_EQ(whole, QStringLiteral(" ")) << "and stays as it is until the user changes it";

    // The click is aimed near the left edge, at the box itself, because the middle of the widget
    // may lie beyond the part that answers to the mouse.
    QTest::mouseClick(w.widgetOf(3), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    EXPECT_EQ(whole, QStringLiteral("Y"));
    // A click made by the program counts like the user's: it writes the value and raises the
    // second Accepted in the list below.
    box->click();
    EXPECT_EQ(whole, QStringLiteral("N"));
    EXPECT_EQ(w.takeKinds(), (EventList{{EventKind::Accepted, 3}, {EventKind::Accepted, 3}}));

    // The box does not notice a change made directly to the variable; display() makes it read the
    // value again.
    whole = QStringLiteral("Y");
    w.window().display();
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(w.takeKinds().empty()) << "showing the value raises nothing";
}

// Follows the binding in both directions, from variable to radio and from a click back to the
// variable, and ends with a value that no radio has.
TEST(OptionGroup, ThePickedRadioGivesTheGroupItsValue) {
    ControlWindow w(kindsWindow());
    QString direction = QStringLiteral("Down");
    runtime::OptionGroupControl* group = w.window().optionGroup(5);
    ASSERT_NE(group, nullptr);
    group->bind([&] { return direction; }, [&](const QString& v) { direction = v; });
    w.window().display();
    EXPECT_EQ(group->value(), QStringLiteral("Down"));

    const auto radios = w.widgetOf(5)->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    // Placed where the description puts them, in the window's units.
    EXPECT_EQ(w.widgetOf(5)->mapTo(w.widgetOf(5)->parentWidget(), radios[0]->pos()),
              QPoint(w.window().duToPixelsX(117), w.window().duToPixelsY(39)));
    QTest::mouseClick(radios[0], Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    EXPECT_EQ(direction, QStringLiteral("Up"));
    EXPECT_EQ(w.takeKinds(), (EventList{{EventKind::Accepted, 5}}));

    direction = QStringLiteral("Sideways");
    w.window().display();
    EXPECT_EQ(group->value(), QString()) << "no radio has that value: none is on";
}

TEST(Progress, ShowsItsBoundValueWithinItsRange) {
    ControlWindow w(kindsWindow());
    qint64 percent = 42;
    runtime::ProgressControl* bar = w.window().progress(6);
    ASSERT_NE(bar, nullptr);
    // A progress bar only shows its value, so it is bound with a reading function alone.
    bar->bindNumber([&] { return percent; });
    w.window().display(6);
    EXPECT_EQ(qobject_cast<QProgressBar*>(w.widgetOf(6))->value(), 42);
    percent = 250;
    w.window().display(6);
    // 250 is beyond the range of 0 to 100 and is shown as its upper end.
    EXPECT_EQ(bar->value(), 100);
}

// Qt sends no focus event when the focus does not move, so the second select() has to raise
// Selected by itself.
TEST(Focus, SelectingTheControlThatHasTheFocusStillRaisesSelected) {
    ControlWindow w(kindsWindow());
    w.window().select(2);
    w.takeEvents();
    w.window().select(2);
    const auto events = w.takeEvents();
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().kind, EventKind::Selected);
    EXPECT_EQ(events.front().field, 2);
}

TEST(Focus, APromptPassesTheFocusToTheNextControlThatTakesIt) {
    ControlWindow w(kindsWindow());
    // Starts at the button, so that finding the focus on field 2 afterwards proves a move.
    w.window().select(7);
    w.takeEvents();
    w.window().select(1);
    EXPECT_EQ(w.window().focusedField(), 2);
    const auto events = w.takeEvents();
    ASSERT_FALSE(events.empty());
    // Only the last event is checked, as leaving the button may have raised others before it.
    EXPECT_EQ(events.back().kind, EventKind::Selected);
    EXPECT_EQ(events.back().field, 2);
}

TEST(Button, ItsAcceleratorPressesIt) {
    ControlWindow w(kindsWindow());
    w.window().select(2);
    w.takeEvents();
    // Through the window, as the platform delivers keys, so that shortcuts apply.
    QTest::keyClick(w.window().widget()->windowHandle(), Qt::Key_F, Qt::AltModifier);
    // A shortcut presses the button the way Qt shows it: down for a moment, then clicked.
    auto* button = qobject_cast<QAbstractButton*>(w.widgetOf(7));
    // Accepted comes with the click at the end of that moment, so the events are read only after
    // the button is up again.
    ASSERT_TRUE(vocalert::testing::spinUntil([&] { return !button->isDown(); }));
    EXPECT_EQ(w.takeKinds(), (EventList{{EventKind::Accepted, 7}}));
    // Disabling goes through the control, and even a click made by the program must then raise
    // nothing.
    w.window().control(7)->setEnabled(false);
    w.window().button(7)->click();
    EXPECT_TRUE(w.takeKinds().empty()) << "a disabled button cannot be pressed";
}

// Asking for a field as the wrong kind gives null, and so does a number that no control has, such
// as 99.
TEST(TypedAccessors, GiveTheControlOnlyAsItsOwnKind) {
    ControlWindow w(kindsWindow());
    EXPECT_NE(w.window().entry(2), nullptr);
    EXPECT_EQ(w.window().spin(2), nullptr);
    EXPECT_EQ(w.window().list(2), nullptr);
    EXPECT_EQ(w.window().button(3), nullptr);
    EXPECT_NE(w.window().button(7), nullptr);
    EXPECT_EQ(w.window().entry(99), nullptr);
}

// Popup menus ------------------------------------------------------------------------------

TEST(PopupMenu, AResponderChoosesAndAGreyedItemCannotBeChosen) {
    ControlWindow w(kindsWindow());
    // Answers the menus in place of a user, one choice for each menu in the order given.
    vocalert::testing::ScriptedPopupMenus menus;
    menus.choose(1);
    menus.choose(2);
    // Items are separated by | and counted from 1, and a leading ~ greys an item. The first answer
    // picks Insert and returns 1; the second picks the greyed Change and returns 0, the same as
    // choosing nothing.
    EXPECT_EQ(vocalert::testing::runTaskFor(runtime::popupMenu(
                  w.window(), QStringLiteral("&Insert|~&Change|~&Delete"), QPoint(10, 10))),
              1);
    EXPECT_EQ(vocalert::testing::runTaskFor(runtime::popupMenu(
                  w.window(), QStringLiteral("&Insert|~&Change|~&Delete"), QPoint(10, 10))),
              0);
    EXPECT_EQ(menus.shown().size(), 2u);
}

TEST(PopupMenu, TheRealMenuShowsGreyedItemsAndReturnsTheChoice) {
    ControlWindow w(kindsWindow());
    for (const auto& [keyToPress, expected] :
         std::vector<std::pair<Qt::Key, int>>{{Qt::Key_I, 1}, {Qt::Key_Escape, 0}}) {
        // Empty until the menu has been answered, which tells a menu still open from one closed
        // with 0.
        std::optional<int> chosen;
        // The coroutine gets the window and the result as parameters and captures nothing. Both
        // are references, so they have to outlive the task.
        auto ask = [](runtime::Window& window, std::optional<int>& out) -> QCoro::Task<> {
            out = co_await runtime::popupMenu(window, QStringLiteral("&Insert|~&Change|~&Delete"),
                                              QPoint(20, 20));
        };
        auto task = ask(w.window(), chosen);
        // The menu has to be the active popup before keys can be sent to it.
        ASSERT_TRUE(vocalert::testing::spinUntil(
            [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        const auto actions = menu->actions();
        ASSERT_EQ(actions.size(), 3);
        EXPECT_TRUE(actions[0]->isEnabled());
        EXPECT_FALSE(actions[1]->isEnabled());
        // The ~ is only a mark for greying and does not show in the text, while the & stays for Qt
        // to underline.
        EXPECT_EQ(actions[1]->text(), QStringLiteral("&Change"));
        QTest::keyClick(menu, keyToPress);
        ASSERT_TRUE(vocalert::testing::spinUntil([&] { return chosen.has_value(); }));
        EXPECT_EQ(*chosen, expected);
    }
}

TEST(WaitCursor, ShowsWhileItLivesAndNests) {
    // The test starts from a clean state: a cursor left over from elsewhere would make the later
    // checks meaningless.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        runtime::WaitCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { runtime::WaitCursor inner; }
        // Qt keeps override cursors on a stack, so the end of the inner wait must take away only
        // its own.
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << "the outer wait goes on";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
