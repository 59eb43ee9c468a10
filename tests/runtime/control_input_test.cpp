// Typed input through pictures: entries take what fits their picture into the bound
// variable with Accepted, and refuse what does not (or holds characters outside
// Windows-1252) with Rejected, leaving the variable as it was. Spins step by their step
// within their range.
#include "core/date_time.h"
#include "core/testing/test_clock.h"
#include "runtime/frame_status.h"
#include "tests/runtime/control_window_fixture.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace vocalert;
using runtime::ControlKind;
using runtime::EventKind;
using vocalert::testing::ControlWindow;
using vocalert::testing::EventList;

namespace {

qint64 day(int y, int m, int d) {
    return core::dayNumber(QDate(y, m, d));
}
qint64 time(int h, int m) {
    return core::timeValue(QTime(h, m));
}

// Puts the control under test beside a button that gives Tab somewhere to go, since a typed text
// is taken or refused when the focus leaves. The tests address the control as field 1, so the
// description passed in must use that number; 2 belongs to the button.
runtime::WindowDescription windowWith(runtime::ControlDescription first) {
    return {.label = QStringLiteral("INPUT$WINDOW"),
            .title = QStringLiteral("Input"),
            .at = {-1, -1, 160, 60},
            .controls = {std::move(first),
                         {.field = 2,
                          .label = QStringLiteral("?OK"),
                          .kind = ControlKind::Button,
                          .text = QStringLiteral("OK"),
                          .at = {100, 40, 40, 14}}}};
}

// An entry's widget may be the line edit itself, while a spin holds one as a child. The result is
// null for a control with neither, and typeInto uses it unchecked, so pass only controls that have
// a line.
QLineEdit* lineOf(QWidget* control) {
    auto* line = qobject_cast<QLineEdit*>(control);
    return line ? line : control->findChild<QLineEdit*>();
}

// Replaces the text as the user does: select all, rub out, type. Characters beyond ASCII
// are sent one by one (QTest::keyClicks takes ASCII only).
void typeInto(QWidget* control, const QString& text) {
    QLineEdit* line = lineOf(control);
    // Selecting everything first lets a single Backspace clear the old value. An empty text
    // therefore leaves the line empty, which is how the d1_Emptied case rubs out its date.
    line->selectAll();
    QTest::keyClick(control, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(control, c.toLatin1());
        } else {
            // No key code fits such a character, so it travels as the text of the key event, and
            // the control sees it as one typed character.
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// One typed text and its outcome. The flag `number` decides which half counts: with true only
// startNumber and endNumber are used, with false only startText and endText, and the other pair is
// just a filler.
struct PictureCase {
    const char* name;
    const char* picture;
    bool number;        // bound as a number, else as text
    qint64 startNumber; // the bound value before
    QString startText;
    QString typed;
    // Chooses the expected event, Accepted or Rejected. For a refused text the end value has to
    // repeat the start value.
    bool taken;
    qint64 endNumber; // the bound value after
    QString endText;
    QString shown; // what the entry shows once taken
};

// Names the case in GoogleTest's output in place of a dump of its bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

class PictureInput : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureInput, FittingTextIsTakenAndTheRestRejectedWithTheValueKept) {
    const PictureCase& c = GetParam();
    ControlWindow w(windowWith({.field = 1,
                                .label = QStringLiteral("?ENTRY"),
                                .kind = ControlKind::Entry,
                                .at = {5, 5, 90, 12},
                                .picture = QString::fromLatin1(c.picture)}));
    qint64 number = c.startNumber;
    QString text = c.startText;
    runtime::EntryControl* entry = w.window().entry(1);
    ASSERT_NE(entry, nullptr);
    if (c.number) {
        entry->bindNumber([&] { return number; }, [&](qint64 v) { number = v; });
    } else {
        entry->bind([&] { return text; }, [&](const QString& v) { text = v; });
    }
    w.window().display();
    w.window().select(1);
    w.takeEvents();

    typeInto(w.widgetOf(1), c.typed);
    // Typed past an s-picture's length: each key that is not kept is refused as it is typed
    // (Rejected; the form's tests read what zone 1 then says).
    const bool cut =
        c.picture[0] == 's' && c.typed.size() > QString::fromLatin1(c.picture + 1).toInt();
    const EventList typing = w.takeKinds();
    if (cut) {
        EXPECT_FALSE(typing.empty()) << "the keys past the end went without a word";
        for (const auto& event : typing) {
            EXPECT_EQ(event, (std::pair<EventKind, int>{EventKind::Rejected, 1}));
        }
    }
    QTest::keyClick(w.widgetOf(1), Qt::Key_Tab); // leaves the entry
    const EventList expected = {{c.taken ? EventKind::Accepted : EventKind::Rejected, 1}};
    EXPECT_EQ(w.takeKinds(), expected);
    if (c.number) {
        EXPECT_EQ(number, c.endNumber);
    } else {
        EXPECT_EQ(text, c.endText);
    }
    if (c.taken) {
        EXPECT_EQ(entry->text(), c.shown);
    }
}

// Differs from every text typed in these tests, so a value that was not written cannot pass for
// one that was.
const QString Old = QStringLiteral("Old");

// Dates: 1/5/2024 comes back as 01/05/24, an emptied date is taken as 0, and 2/29/97 is refused
// because 1997 had no such day. Times: 17:45 is shown as 5:45PM, but 13:00PM and 5PM are refused.
// Numbers: n3 refuses 1000 for its fourth digit and -5 for its sign, and n13 reaches past 32 bits.
// Text that is too long is cut, not refused: of the sixteen characters of "Call the plumber", s10
// keeps the first ten, "Call the p".
INSTANTIATE_TEST_SUITE_P(
    Entries, PictureInput,
    ::testing::Values(
        PictureCase{"d1_MonthDayYear",
                    "d1",
                    true,
                    day(2000, 1, 1),
                    {},
                    QStringLiteral("10/31/96"),
                    true,
                    day(1996, 10, 31),
                    {},
                    QStringLiteral("10/31/96")},
        PictureCase{"d1_FourDigitYear",
                    "d1",
                    true,
                    day(2000, 1, 1),
                    {},
                    QStringLiteral("1/5/2024"),
                    true,
                    day(2024, 1, 5),
                    {},
                    QStringLiteral("01/05/24")},
        PictureCase{
            "d1_Emptied", "d1", true, day(2000, 1, 1), {}, QString(), true, 0, {}, QString()},
        PictureCase{"d1_NoSuchDay",
                    "d1",
                    true,
                    day(2000, 1, 1),
                    {},
                    QStringLiteral("2/29/97"),
                    false,
                    day(2000, 1, 1),
                    {},
                    {}},
        PictureCase{"d1_Words",
                    "d1",
                    true,
                    day(2000, 1, 1),
                    {},
                    QStringLiteral("tomorrow"),
                    false,
                    day(2000, 1, 1),
                    {},
                    {}},
        PictureCase{"t3_Afternoon",
                    "t3",
                    true,
                    time(8, 0),
                    {},
                    QStringLiteral("5:30PM"),
                    true,
                    time(17, 30),
                    {},
                    QStringLiteral("5:30PM")},
        PictureCase{"t3_TwentyFourHours",
                    "t3",
                    true,
                    time(8, 0),
                    {},
                    QStringLiteral("17:45"),
                    true,
                    time(17, 45),
                    {},
                    QStringLiteral("5:45PM")},
        PictureCase{"t3_HourPastTwelveWithMarker",
                    "t3",
                    true,
                    time(8, 0),
                    {},
                    QStringLiteral("13:00PM"),
                    false,
                    time(8, 0),
                    {},
                    {}},
        PictureCase{"t3_NoMinutes",
                    "t3",
                    true,
                    time(8, 0),
                    {},
                    QStringLiteral("5PM"),
                    false,
                    time(8, 0),
                    {},
                    {}},
        PictureCase{
            "n3_Fits", "n3", true, 7, {}, QStringLiteral("42"), true, 42, {}, QStringLiteral("42")},
        PictureCase{"n3_BlanksAround",
                    "n3",
                    true,
                    7,
                    {},
                    QStringLiteral(" 9 "),
                    true,
                    9,
                    {},
                    QStringLiteral("9")},
        PictureCase{"n3_FourDigits", "n3", true, 7, {}, QStringLiteral("1000"), false, 7, {}, {}},
        PictureCase{"n3_Negative", "n3", true, 7, {}, QStringLiteral("-5"), false, 7, {}, {}},
        PictureCase{"n3_Letters", "n3", true, 7, {}, QStringLiteral("ten"), false, 7, {}, {}},
        PictureCase{"n13_ThirteenDigits",
                    "n13",
                    true,
                    3,
                    {},
                    QStringLiteral("1234567890123"),
                    true,
                    1234567890123,
                    {},
                    QStringLiteral("1234567890123")},
        PictureCase{"n13_FourteenDigits",
                    "n13",
                    true,
                    3,
                    {},
                    QStringLiteral("12345678901234"),
                    false,
                    3,
                    {},
                    {}},
        PictureCase{"s10_Text", "s10", false, 0, Old, QStringLiteral("Call Mum"), true, 0,
                    QStringLiteral("Call Mum"), QStringLiteral("Call Mum")},
        PictureCase{"s10_CutToItsLength", "s10", false, 0, Old, QStringLiteral("Call the plumber"),
                    true, 0, QStringLiteral("Call the p"), QStringLiteral("Call the p")},
        PictureCase{"s10_Windows1252", "s10", false, 0, Old, QStringLiteral("Caf\u00e9 \u20ac5"),
                    true, 0, QStringLiteral("Caf\u00e9 \u20ac5"),
                    QStringLiteral("Caf\u00e9 \u20ac5")}),
    [](const auto& info) { return std::string(info.param.name); });

// One text with characters that Windows-1252 lacks. The last character of `typed` must be a
// refused one, because the test looks for exactly that character in the status bar.
struct RefusedCharacter {
    const char* name;
    QString typed;
    QString kept; // what the entry holds and takes afterwards
};

class CharacterInput : public ::testing::TestWithParam<RefusedCharacter> {};

// A character that Windows-1252 has no code for is refused as it is typed, with a word in
// zone 1 of the frame's status bar; the rest of the text stays and is taken on leaving.
TEST_P(CharacterInput, OutsideWindows1252IsRefusedAsItIsTypedAndTheRestStays) {
    const RefusedCharacter& c = GetParam();
    core::Thread frameThread(7, 0);
    runtime::Window frame({.label = QStringLiteral("FRAME$APPFRAME"),
                           .kind = runtime::WindowKind::Frame,
                           .at = {-1, -1, 200, 100},
                           .statusZones = {-1}},
                          frameThread);
    frame.display();
    ControlWindow w(windowWith({.field = 1,
                                .label = QStringLiteral("?ENTRY"),
                                .kind = ControlKind::Entry,
                                .at = {5, 5, 90, 12},
                                .picture = QStringLiteral("s10")}));
    QString text = Old;
    runtime::EntryControl* entry = w.window().entry(1);
    entry->bind([&] { return text; }, [&](const QString& v) { text = v; });
    w.window().display();
    w.window().select(1);
    w.takeEvents();

    typeInto(w.widgetOf(1), c.typed);
    EXPECT_EQ(entry->text(), c.kept);
    const auto refusedAsTyped = w.takeKinds();
    ASSERT_FALSE(refusedAsTyped.empty());
    for (const auto& event : refusedAsTyped) {
        EXPECT_EQ(event, std::make_pair(EventKind::Rejected, 1));
    }
    entry->showRejected(); // as the procedure does for Rejected
    EXPECT_TRUE(runtime::frameStatusText(1).contains(c.typed.right(1)))
        << runtime::frameStatusText(1).toStdString();
    EXPECT_EQ(text, Old) << "nothing is taken while typing";

    QTest::keyClick(w.widgetOf(1), Qt::Key_Tab);
    EXPECT_EQ(w.takeKinds(), (EventList{{EventKind::Accepted, 1}}));
    EXPECT_EQ(text, c.kept);
    EXPECT_FALSE(runtime::frameStatusText(1).contains(c.typed.right(1))) << "the message stayed";
}

// "Snow " and "Tea " keep their trailing blank: only the refused character is dropped, and the
// text is not trimmed while it is edited.
INSTANTIATE_TEST_SUITE_P(
    Entries, CharacterInput,
    ::testing::Values(
        RefusedCharacter{"Snowman", QStringLiteral("Snow \u2603"), QStringLiteral("Snow ")},
        RefusedCharacter{"Cyrillic", QStringLiteral("\u041f\u0440\u0438"), QString()},
        RefusedCharacter{"Chinese", QStringLiteral("Tea \u4e2d"), QStringLiteral("Tea ")}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers both ends of taking a value: leaving an untouched entry must not raise Accepted, while
// Enter must take a changed one without the focus moving away.
TEST(EntryInput, EnterTakesTheTextAndATextLeftUnchangedRaisesNothing) {
    ControlWindow w(windowWith({.field = 1,
                                .label = QStringLiteral("?ENTRY"),
                                .kind = ControlKind::Entry,
                                .at = {5, 5, 90, 12},
                                .picture = QStringLiteral("n3")}));
    qint64 number = 5;
    w.window().entry(1)->bindNumber([&] { return number; }, [&](qint64 v) { number = v; });
    w.window().display();
    w.window().select(1);
    w.takeEvents();
    QTest::keyClick(w.widgetOf(1), Qt::Key_Tab);
    EXPECT_EQ(w.takeKinds(), EventList{}) << "nothing typed, nothing taken";

    // Tab took the focus away, so the entry is selected again before typing. typeInto replaces the
    // 5 shown there, which gives 12 and not 512.
    w.window().select(1);
    typeInto(w.widgetOf(1), QStringLiteral("12"));
    QTest::keyClick(w.widgetOf(1), Qt::Key_Return);
    EXPECT_EQ(w.takeKinds(), (EventList{{EventKind::Accepted, 1}}));
    EXPECT_EQ(number, 12);
    EXPECT_EQ(w.window().focusedField(), 1) << "no default button: Enter stays in the entry";
}

// Spins ------------------------------------------------------------------------------------

struct SpinCase {
    const char* name;
    const char* picture;
    // Where low and high are both 0 the spin has no range, and the limits come from its picture
    // instead.
    qint64 low;
    qint64 high;
    // Counted in the units of the bound value: 6000 is a minute for a time, 1 is a day for a date.
    qint64 step;
    // May lie outside the range, as the 10 in a range of 1 to 5 does.
    qint64 start;
    Qt::Key key;
    qint64 end;
};

// Lets a failing spin case be reported by its name.
void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}

class SpinSteps : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SpinSteps, AnArrowKeyStepsWithinTheRangeAndAcceptsTheValue) {
    const SpinCase& c = GetParam();
    core::setTestClock(QDateTime(QDate(2024, 6, 14), QTime(9, 0)), false);
    ControlWindow w(windowWith({.field = 1,
                                .label = QStringLiteral("?SPIN"),
                                .kind = ControlKind::Spin,
                                .at = {5, 5, 90, 12},
                                .picture = QString::fromLatin1(c.picture),
                                .rangeLow = c.low,
                                .rangeHigh = c.high,
                                .step = c.step}));
    qint64 value = c.start;
    w.window().spin(1)->bindNumber([&] { return value; }, [&](qint64 v) { value = v; });
    w.window().display();
    w.window().select(1);
    w.takeEvents();
    QTest::keyClick(w.widgetOf(1), c.key);
    EXPECT_EQ(value, c.end);
    EXPECT_EQ(w.takeKinds(), (EventList{{EventKind::Accepted, 1}}));
    core::resetClock();
}

constexpr qint64 Day = core::TimeUnitsPerDay;

// From 10, either arrow lands on 5, the nearest end of the range 1 to 5, and not on 9 or 11. A
// step that would leave the day is not made, so 23:59 stays. A start of Day + time(0, 1) loses its
// whole day first and then steps, giving 0:02. The dates cross 29 February, since 2024 is a leap
// year. Without a range, the repeats stop at 0 and at 999, the limits of n3.
INSTANTIATE_TEST_SUITE_P(
    Spins, SpinSteps,
    ::testing::Values(
        // the recording time: 1 to 5, opened with 10
        SpinCase{"RecordTimeUp", "n13", 1, 5, 1, 3, Qt::Key_Up, 4},
        SpinCase{"RecordTimeDown", "n13", 1, 5, 1, 3, Qt::Key_Down, 2},
        SpinCase{"RecordTimeStaysAtItsTop", "n13", 1, 5, 1, 5, Qt::Key_Up, 5},
        SpinCase{"RecordTimeStaysAtItsBottom", "n13", 1, 5, 1, 1, Qt::Key_Down, 1},
        SpinCase{"RecordTimeTenStepsDownIntoTheRange", "n13", 1, 5, 1, 10, Qt::Key_Down, 5},
        SpinCase{"RecordTimeTenStepsUpIntoTheRange", "n13", 1, 5, 1, 10, Qt::Key_Up, 5},
        // the reminder's time: 1 to 8640000 by minutes
        SpinCase{"TimeOneMinuteOn", "t3", 1, Day, 6000, time(17, 30), Qt::Key_Up, time(17, 31)},
        SpinCase{"TimeOneMinuteBack", "t3", 1, Day, 6000, time(17, 30), Qt::Key_Down, time(17, 29)},
        SpinCase{"TimeNoneStepsToMidnight", "t3", 1, Day, 6000, 0, Qt::Key_Up, time(0, 0)},
        SpinCase{"TimeLastMinuteOfTheDayStays", "t3", 1, Day, 6000, time(23, 59), Qt::Key_Up,
                 time(23, 59)},
        SpinCase{"TimeMidnightStays", "t3", 1, Day, 6000, time(0, 0), Qt::Key_Down, time(0, 0)},
        SpinCase{"TimePastMidnightStepsFromTheTimeItReached", "t3", 1, Day, 6000, Day + time(0, 1),
                 Qt::Key_Up, time(0, 2)},
        SpinCase{"TimeWithoutRangeStaysInTheDay", "t3", 0, 0, 6000, time(23, 59), Qt::Key_Up,
                 time(23, 59)},
        // the date: no range, by days
        SpinCase{"DateNextDay", "d1", 0, 0, 1, day(2024, 2, 28), Qt::Key_Up, day(2024, 2, 29)},
        SpinCase{"DatePreviousDay", "d1", 0, 0, 1, day(2024, 3, 1), Qt::Key_Down, day(2024, 2, 29)},
        SpinCase{"DateNoneStepsToToday", "d1", 0, 0, 1, 0, Qt::Key_Up, day(2024, 6, 14)},
        // the repeats: no range, an unsigned number of three places
        SpinCase{"RepeatsUp", "n3", 0, 0, 1, 1, Qt::Key_Up, 2},
        SpinCase{"RepeatsStayAtZero", "n3", 0, 0, 1, 0, Qt::Key_Down, 0},
        SpinCase{"RepeatsStayAtThreePlaces", "n3", 0, 0, 1, 999, Qt::Key_Up, 999}),
    [](const auto& info) { return std::string(info.param.name); });

// The range limits what the user enters, not what the program has stored: a bound 10 has to
// survive display, a visit by the focus and update() although the range ends at 5.
TEST(SpinRange, ABoundValueOutsideTheRangeIsShownAndKeptUntilTheUserChangesIt) {
    ControlWindow w(windowWith({.field = 1,
                                .label = QStringLiteral("?RECORDTIME"),
                                .kind = ControlKind::Spin,
                                .at = {5, 5, 90, 12},
                                .picture = QStringLiteral("n13"),
                                .rangeLow = 1,
                                .rangeHigh = 5}));
    qint64 seconds = 10;
    runtime::SpinControl* spin = w.window().spin(1);
    spin->bindNumber([&] { return seconds; }, [&](qint64 v) { seconds = v; });
    w.window().display();
    EXPECT_EQ(spin->text(), QStringLiteral("10"));

    // Through the entry and out again, and through the accept-all pass: still 10.
    w.window().select(1);
    QTest::keyClick(w.widgetOf(1), Qt::Key_Tab);
    // True means that the pass may go on: the untouched 10 does not count as a wrong entry.
    EXPECT_TRUE(spin->update());
    EXPECT_EQ(seconds, 10);
    w.takeEvents();

    // Typed, a value outside the range is refused.
    w.window().select(1);
    // 7 fits the picture n13, so only the range of 1 to 5 can be the reason for refusing it.
    typeInto(w.widgetOf(1), QStringLiteral("7"));
    QTest::keyClick(w.widgetOf(1), Qt::Key_Tab);
    EXPECT_EQ(w.takeKinds(), (EventList{{EventKind::Rejected, 1}}));
    EXPECT_EQ(seconds, 10);
}

// An arrow key pressed with typed text still pending must take that text first and step from
// there, not from the older bound value.
TEST(SpinRange, TypedTextIsTakenBeforeTheStepThatFollowsIt) {
    ControlWindow w(windowWith({.field = 1,
                                .label = QStringLiteral("?REM:TIME"),
                                .kind = ControlKind::Spin,
                                .at = {5, 5, 90, 12},
                                .picture = QStringLiteral("t3"),
                                .rangeLow = 1,
                                .rangeHigh = Day,
                                .step = 6000}));
    qint64 value = 0;
    w.window().spin(1)->bindNumber([&] { return value; }, [&](qint64 v) { value = v; });
    w.window().display();
    w.window().select(1);
    w.takeEvents();
    typeInto(w.widgetOf(1), QStringLiteral("9:15AM"));
    // The variable is still 0 here. A step from that would give midnight, as
    // TimeNoneStepsToMidnight shows; taking 9:15AM first gives 9:16.
    QTest::keyClick(w.widgetOf(1), Qt::Key_Up);
    EXPECT_EQ(value, time(9, 16));
    EXPECT_EQ(w.window().spin(1)->text(), QStringLiteral("9:16AM"));
    // The first Accepted belongs to the typed text, the second to the step.
    EXPECT_EQ(w.takeKinds(), (EventList{{EventKind::Accepted, 1}, {EventKind::Accepted, 1}}));
}

} // namespace

namespace {

// Here the entry loses the focus because another window becomes active, not through a key. The
// text has to be taken all the same, or the next display would bring the old value back.
TEST(EntryInput, TypedTextIsTakenWhenTheUserGoesToAnotherWindow) {
    ControlWindow w(windowWith({.field = 1,
                                .label = QStringLiteral("?ENTRY"),
                                .kind = ControlKind::Entry,
                                .at = {5, 5, 90, 12},
                                .picture = QStringLiteral("s20")}));
    QString text = QStringLiteral("Old");
    w.window().entry(1)->bind([&] { return text; }, [&](const QString& v) { text = v; });
    w.window().display();
    w.window().select(1);
    typeInto(w.widgetOf(1), QStringLiteral("New"));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // The wait runs the event loop, which lets the entry learn that its window is no longer active
    // before the variable is checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(text, QStringLiteral("New")) << "the refresh on coming back shows it, not Old";
    const auto kinds = w.takeKinds();
    // The queue was not emptied after select, so it may hold other events, and the list is
    // searched for Accepted instead of being compared whole.
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), std::make_pair(EventKind::Accepted, 1)),
              kinds.end());
}

// A date spin offers a calendar beside its arrows; a day picked there is the spin's date,
// as a step would set it. Other spins have none.
TEST(SpinCalendar, ADayPickedInTheDateSpinsCalendarIsItsDate) {
    core::setTestClock(QDateTime(QDate(2026, 12, 22), QTime(9, 0)), false);
    ControlWindow w(windowWith({.field = 1,
                                .label = QStringLiteral("?REM:DATE"),
                                .kind = ControlKind::Spin,
                                .at = {5, 5, 90, 12},
                                .picture = QStringLiteral("d1")}));
    qint64 date = 0;
    runtime::SpinControl* spin = w.window().spin(1);
    spin->bindNumber([&] { return date; }, [&](qint64 v) { date = v; });
    w.window().display();
    w.window().select(1);
    w.takeEvents();
    ASSERT_TRUE(spin->hasCalendar());

    spin->openCalendar();
    ASSERT_TRUE(vocalert::testing::spinUntil([&] { return spin->calendarPopup() != nullptr; }));
    auto* calendar = qobject_cast<QCalendarWidget*>(spin->calendarPopup());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 22)) << "no date yet: it opens on today";
    emit calendar->clicked(QDate(2027, 1, 2));
    EXPECT_EQ(date, day(2027, 1, 2));
    EXPECT_EQ(spin->text(), QStringLiteral("01/02/27"));
    EXPECT_EQ(w.takeKinds(), (EventList{{EventKind::Accepted, 1}}));
    EXPECT_TRUE(vocalert::testing::spinUntil([&] { return spin->calendarPopup() == nullptr; }))
        << "the calendar stayed open";
    core::resetClock();

    ControlWindow other(windowWith({.field = 1,
                                    .label = QStringLiteral("?REM:TIME"),
                                    .kind = ControlKind::Spin,
                                    .at = {5, 5, 90, 12},
                                    .picture = QStringLiteral("t3")}));
    EXPECT_FALSE(other.window().spin(1)->hasCalendar());
}

} // namespace
