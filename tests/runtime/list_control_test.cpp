// List controls driven as a user drives them: the paged list turns what happens at its
// page's edges into scroll events for its procedure, reports the keys it is told to, and
// never holds more rows than it shows; the list of lines holds and scrolls many lines.
#include "core/date_time.h"
#include "tests/runtime/control_window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBrush>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

using namespace vocalert;
using runtime::ControlKind;
using runtime::Event;
using runtime::EventKind;
using runtime::KeyCode;
using vocalert::testing::ControlWindow;

namespace {

// Sends mouse, wheel and key input to the widgets behind a list and a tab sheet and compares the
// queued events and the controls' state with what is expected. The windows are built from
// listWindow(), and small helpers find the inner view, its scroll bar and the points to click.
// Where events are compared exactly, the queue is emptied after the setup, so that what remains
// comes from the action. The tables hold their actions as functions of the ControlWindow, because
// no window exists when a table is built. The last key code is kept outside the window, so the
// tests that read it set it first.
const QString BrowseFormat = QStringLiteral(
    "125L|M~Reminder~@s30@40L|M~Date~@d1@36L|M~Time~@t3@27L|M~Repeat~@n3@60L|M~WaveFile~@s50@");

// Field 1 is the list and field 2 a button beneath it. One flag decides two things: a paged list
// gets no horizontal scroll bar, a list of lines does.
runtime::WindowDescription listWindow(bool paged, QString format = BrowseFormat) {
    return {.label = QStringLiteral("LIST$WINDOW"),
            .at = {-1, -1, 358, 191},
            .controls = {{.field = 1,
                          .label = QStringLiteral("?BROWSE:1"),
                          .kind = ControlKind::List,
                          .at = {8, 20, 342, 124},
                          .picture = std::move(format),
                          .paged = paged,
                          .horizontalScrollBar = !paged},
                         {.field = 2,
                          .label = QStringLiteral("?INSERT"),
                          .kind = ControlKind::Button,
                          .text = QStringLiteral("&Insert"),
                          .at = {207, 148, 45, 14}}}};
}

// Values in the order of the columns of BrowseFormat. Date and time go in as plain numbers, and
// the pictures turn them into text: row 1 reads 10/31/96, 5:30PM and, through n3, the number 1
// filled up to three places.
QVariantList reminderRow(int n) {
    return {QStringLiteral("Reminder %1").arg(n), core::dayNumber(QDate(1996, 10, 31)),
            core::timeValue(QTime(17, 30)), n, QStringLiteral("REM%1.WAV").arg(n)};
}

// Numbers start at 1, as the list's rows do, so row 4 of the list holds "Reminder 4".
std::vector<QVariantList> rows(int count) {
    std::vector<QVariantList> all;
    for (int n = 1; n <= count; ++n) {
        all.push_back(reminderRow(n));
    }
    return all;
}

// The tree view may sit inside the control's widget or be that widget itself; both are tried, the
// child first. The result is null if neither fits.
QTreeView* viewOf(ControlWindow& w) {
    return w.widgetOf(1)->findChild<QTreeView*>() ? w.widgetOf(1)->findChild<QTreeView*>()
                                                  : qobject_cast<QTreeView*>(w.widgetOf(1));
}

// Finds the bar by its object name and gives null when there is none, so the callers need a paged
// list whose scroll bar is switched on.
QScrollBar* pageBarOf(ControlWindow& w) {
    return w.widgetOf(1)->findChild<QScrollBar*>(QStringLiteral("pageScrollBar"));
}

// Takes a row counted from 1 and asks the model for the one counted from 0: row 4 is index 3. The
// point is in the viewport's coordinates, so clicks at it must go to the viewport and not to the
// view.
QPoint rowCentre(QTreeView* view, int row) {
    return view->visualRect(view->model()->index(row - 1, 0)).center();
}

// Where a part of the scroll bar is, as its style draws it.
QPoint partOf(QScrollBar* bar, QStyle::SubControl part) {
    // The style works out the parts from this option alone. Range, position and page step must be
    // copied from the bar as it is now, or the slider would be looked for in a different place
    // from where it is drawn.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    option.subControls = QStyle::SC_All;
    // The centre of the part, in the bar's own coordinates.
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

void wheel(QWidget* target, int notches) {
    const QPoint at = target->rect().center();
    // Qt counts 120 units for one notch of an ordinary wheel; positive values turn it away from
    // the user, which scrolls up.
    QWheelEvent turn(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered before the call returns, so the event may live on the stack.
    QApplication::sendEvent(target, &turn);
}

// A user's double click: a click, and the press that makes it double.
void doubleClick(QWidget* target, QPoint at) {
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

using KeyedEvents = std::vector<std::pair<EventKind, KeyCode>>;

// Takes the queue empty and keeps the list's own events without the focus moves. The key is kept
// in place of the field, because AlertKey events differ by nothing else in these comparisons.
KeyedEvents keyedEvents(ControlWindow& w) {
    KeyedEvents seen;
    for (const Event& e : w.takeEvents()) {
        if (e.kind != EventKind::Selected && e.field == 1) {
            seen.emplace_back(e.kind, e.key);
        }
    }
    return seen;
}

// One user action on a page of five rows. A case states the highlighted row after the action as
// well as the events, since at the page's edges the highlight must stay where it is.
struct PagedCase {
    const char* name;
    int selected; // the highlighted row before
    // Called with the view focused, the row highlighted and the queue empty.
    std::function<void(ControlWindow&)> act;
    KeyedEvents events;
    int selectedAfter;
};

void PrintTo(const PagedCase& c, std::ostream* os) {
    *os << c.name;
}

class PagedList : public ::testing::TestWithParam<PagedCase> {};

TEST_P(PagedList, UserActionsBecomeTheEventsOfTheList) {
    const PagedCase& c = GetParam();
    ControlWindow w(listWindow(true));
    runtime::ListControl* list = w.window().list(1);
    ASSERT_NE(list, nullptr);
    // Keys outside this list raise no AlertKey, so the keys the table expects as alerts have to be
    // named here. Letters are covered by type-ahead instead.
    list->reportKeys({KeyCode::DoubleClick, KeyCode::Insert, KeyCode::Delete, KeyCode::CtrlEnter});
    list->setTypeAhead(true);
    // Five rows make row 1 the upper edge and row 5 the lower one for the cases below.
    list->setRows(rows(5));
    list->setScrollBar(true);
    // Leaves room on both sides of the thumb, which the clicks above and below it need.
    list->setThumbPosition(50);
    list->selectRow(c.selected);
    viewOf(w)->setFocus();
    w.takeEvents();
    c.act(w);
    EXPECT_EQ(keyedEvents(w), c.events);
    EXPECT_EQ(list->selectedRow(), c.selectedAfter);
    // An empty list is asked for first, because back() must not be called on one. After a drag the
    // thumb may stand elsewhere; after any other action it must be at 50 again, even when an arrow
    // or the space beside the thumb was clicked.
    if (c.events.empty() || c.events.back().first != EventKind::ScrollDrag) {
        EXPECT_EQ(list->thumbPosition(), 50) << "the procedure places the thumb, not the bar";
    }
}

// Builds an action for the tables. Key and modifiers are captured by value, since the action runs
// long after this call has returned; the view is looked up when the action runs.
const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return [k, m](ControlWindow& w) { QTest::keyClick(viewOf(w), k, m); };
};
// The place to click is worked out at the moment of the click, when the thumb has already been
// set.
const auto barClick = [](QStyle::SubControl part) {
    return [part](ControlWindow& w) {
        QTest::mouseClick(pageBarOf(w), Qt::LeftButton, Qt::NoModifier, partOf(pageBarOf(w), part));
    };
};
// Marks the expected events that carry no key.
const KeyCode None = KeyCode::None;

// Where the highlight can move within the page, the event is NewSelection and the row changes: Up
// from 3 gives 2. At an edge, and for paging, wheel and bar, the row stays and the event asks the
// procedure for other rows. One notch of the wheel gives as many scroll events as the system
// scrolls lines, so a setting of 3 gives three; the round brackets there build a vector of that
// many equal entries.
INSTANTIATE_TEST_SUITE_P(
    Events, PagedList,
    ::testing::Values(
        PagedCase{"UpOnTheFirstRow", 1, key(Qt::Key_Up), {{EventKind::ScrollUp, None}}, 1},
        PagedCase{"UpWithinThePage", 3, key(Qt::Key_Up), {{EventKind::NewSelection, None}}, 2},
        PagedCase{"DownOnTheLastRow", 5, key(Qt::Key_Down), {{EventKind::ScrollDown, None}}, 5},
        PagedCase{"DownWithinThePage", 1, key(Qt::Key_Down), {{EventKind::NewSelection, None}}, 2},
        PagedCase{"PageUp", 3, key(Qt::Key_PageUp), {{EventKind::PageUp, None}}, 3},
        PagedCase{"PageDown", 3, key(Qt::Key_PageDown), {{EventKind::PageDown, None}}, 3},
        PagedCase{"CtrlHome",
                  3,
                  key(Qt::Key_Home, Qt::ControlModifier),
                  {{EventKind::ScrollTop, None}},
                  3},
        PagedCase{"CtrlEnd",
                  3,
                  key(Qt::Key_End, Qt::ControlModifier),
                  {{EventKind::ScrollBottom, None}},
                  3},
        PagedCase{"HomeWithinThePage", 3, key(Qt::Key_Home), {{EventKind::NewSelection, None}}, 1},
        PagedCase{"WheelUp", 3, [](ControlWindow& w) { wheel(viewOf(w)->viewport(), 1); },
                  KeyedEvents(static_cast<std::size_t>(QApplication::wheelScrollLines()),
                              {EventKind::ScrollUp, None}),
                  3},
        PagedCase{"WheelDown", 3, [](ControlWindow& w) { wheel(viewOf(w)->viewport(), -1); },
                  KeyedEvents(static_cast<std::size_t>(QApplication::wheelScrollLines()),
                              {EventKind::ScrollDown, None}),
                  3},
        PagedCase{"BarUpArrow",
                  3,
                  barClick(QStyle::SC_ScrollBarSubLine),
                  {{EventKind::ScrollUp, None}},
                  3},
        PagedCase{"BarDownArrow",
                  3,
                  barClick(QStyle::SC_ScrollBarAddLine),
                  {{EventKind::ScrollDown, None}},
                  3},
        PagedCase{"BarAboveTheThumb",
                  3,
                  barClick(QStyle::SC_ScrollBarSubPage),
                  {{EventKind::PageUp, None}},
                  3},
        PagedCase{"BarBelowTheThumb",
                  3,
                  barClick(QStyle::SC_ScrollBarAddPage),
                  {{EventKind::PageDown, None}},
                  3},
        PagedCase{"ThumbDragged",
                  3,
                  [](ControlWindow& w) {
                      QScrollBar* bar = pageBarOf(w);
                      // Taken once before the press, as the slider moves away from this point
                      // during the drag.
                      const QPoint from = partOf(bar, QStyle::SC_ScrollBarSlider);
                      QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
                      QTest::mouseMove(bar, from + QPoint(0, 25));
                      // Released where the move ended. Press, move and release together must give
                      // a single ScrollDrag.
                      QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier,
                                          from + QPoint(0, 25));
                      // Checked inside the action, because the common check of the thumb leaves
                      // drags out.
                      EXPECT_GT(w.window().list(1)->thumbPosition(), 50);
                  },
                  {{EventKind::ScrollDrag, None}},
                  3},
        PagedCase{"ClickOnARow",
                  1,
                  [](ControlWindow& w) {
                      // From row 1 to row 4, so the highlight has to jump to the row under the
                      // pointer and not just one step.
                      QTest::mouseClick(viewOf(w)->viewport(), Qt::LeftButton, Qt::NoModifier,
                                        rowCentre(viewOf(w), 4));
                  },
                  {{EventKind::NewSelection, None}},
                  4},
        PagedCase{
            "DoubleClickOnARow",
            1,
            [](ControlWindow& w) { doubleClick(viewOf(w)->viewport(), rowCentre(viewOf(w), 2)); },
            {{EventKind::NewSelection, None}, {EventKind::AlertKey, KeyCode::DoubleClick}},
            2},
        PagedCase{"Insert", 2, key(Qt::Key_Insert), {{EventKind::AlertKey, KeyCode::Insert}}, 2},
        PagedCase{"Delete", 2, key(Qt::Key_Delete), {{EventKind::AlertKey, KeyCode::Delete}}, 2},
        PagedCase{"CtrlEnter",
                  2,
                  key(Qt::Key_Return, Qt::ControlModifier),
                  {{EventKind::AlertKey, KeyCode::CtrlEnter}},
                  2},
        PagedCase{"TypeAhead", 2, key(Qt::Key_K), {{EventKind::AlertKey, KeyCode::Character}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PagedListKeys, KeysNotReportedAreNotAlerts) {
    ControlWindow w(listWindow(true));
    runtime::ListControl* list = w.window().list(1);
    list->setRows(rows(3));
    list->selectRow(1);
    viewOf(w)->setFocus();
    w.takeEvents();
    // No keys were reported to this list, so Insert leaves no trace. The two presses that follow
    // each give a NewSelection, the second one although the row is already highlighted.
    QTest::keyClick(viewOf(w), Qt::Key_Insert);
    doubleClick(viewOf(w)->viewport(), rowCentre(viewOf(w), 2));
    EXPECT_EQ(keyedEvents(w),
              (KeyedEvents{{EventKind::NewSelection, None}, {EventKind::NewSelection, None}}))
        << "the second press of a double click only highlights again";
}

TEST(PagedListKeys, TypeAheadCarriesTheCharacterTyped) {
    ControlWindow w(listWindow(true));
    w.window().list(1)->setTypeAhead(true);
    w.window().list(1)->setRows(rows(3));
    viewOf(w)->setFocus();
    w.takeEvents();
    QTest::keyClick(viewOf(w), Qt::Key_K);
    // Whole events are taken here, because keyedEvents() drops the text.
    const auto events = w.takeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, EventKind::AlertKey);
    // Key_K without Shift types a small k; the event carries the character and not the name of the
    // key.
    EXPECT_EQ(events.back().text, QStringLiteral("k"));
}

TEST(PagedListPage, HoldsNeverMoreRowsThanItShowsInFull) {
    ControlWindow w(listWindow(true));
    runtime::ListControl* list = w.window().list(1);
    // Offers far more rows than fit, so that the list has to cut them off.
    list->setRows(rows(200));
    const int page = list->visibleRows();
    // Stops the test if the list has hardly any height, where the measurements below would say
    // little.
    ASSERT_GT(page, 3);
    EXPECT_EQ(list->rowCount(), page);
    QTreeView* view = viewOf(w);
    const QRect last = view->visualRect(view->model()->index(page - 1, 0));
    EXPECT_LE(last.bottom(), view->viewport()->height()) << "the last row shows in full";
    // With rows 10 pixels high in a viewport of 95, nine rows end at 89, which fits, and a tenth
    // would end at 99, which does not.
    EXPECT_GT(last.bottom() + last.height(), view->viewport()->height())
        << "one more row would not";
    // Rows are read as displayed text with a tab between columns, so this line also checks the
    // picture of each column.
    EXPECT_EQ(list->rowText(1), QStringLiteral("Reminder 1\t10/31/96\t5:30PM\t  1\tREM1.WAV"));
}

TEST(PagedListPage, GreyedRowsAreDrawnInTheDisabledTextColourAndStaySo) {
    ControlWindow w(listWindow(true));
    runtime::ListControl* list = w.window().list(1);
    list->setRows(rows(3));
    // Two flags for three rows: the first flag belongs to row 1, and a row beyond the end counts
    // as not grey.
    list->setRowsGreyed({false, true});
    QAbstractItemModel* model = viewOf(w)->model();
    const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    EXPECT_FALSE(list->isRowGreyed(1));
    EXPECT_TRUE(list->isRowGreyed(2));
    EXPECT_FALSE(list->isRowGreyed(3)) << "a row without a flag is not grey";
    // A normal row gives no colour of its own, so the view draws it in its usual one.
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::ForegroundRole).isValid());
    // The colour is given per cell, so a grey row must supply it in all five columns.
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(model->data(model->index(1, column), Qt::ForegroundRole).value<QBrush>().color(),
                  grey);
    }
    // The text itself is what it was.
    EXPECT_EQ(list->rowText(2), QStringLiteral("Reminder 2\t10/31/96\t5:30PM\t  2\tREM2.WAV"));
    // An empty list of flags takes the grey away again.
    list->setRowsGreyed({});
    EXPECT_FALSE(list->isRowGreyed(2));
}

TEST(PagedListPage, ColumnsComeFromTheListFormat) {
    ControlWindow w(listWindow(true));
    runtime::ListControl* list = w.window().list(1);
    // Must hold before the loop below, which reads five columns by index.
    ASSERT_EQ(list->columns().size(), 5u);
    QHeaderView* header = viewOf(w)->header();
    EXPECT_FALSE(header->isHidden());
    const QStringList headings = {QStringLiteral("Reminder"), QStringLiteral("Date"),
                                  QStringLiteral("Time"), QStringLiteral("Repeat"),
                                  QStringLiteral("WaveFile")};
    // The numbers that open each column's part in BrowseFormat, such as 125 in "125L". They are
    // dialog units, so they go through the window's own conversion before they are compared with
    // pixels.
    const int widths[] = {125, 40, 36, 27, 60};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(viewOf(w)->model()->headerData(i, Qt::Horizontal).toString(), headings[i]);
        EXPECT_EQ(header->sectionSize(i), w.window().duToPixelsX(widths[i]));
        EXPECT_EQ(header->sectionResizeMode(i), QHeaderView::Interactive) << "M: resizable";
    }
}

TEST(PagedListMouse, ARightClickHighlightsTheRowAndRecordsTheRightButton) {
    ControlWindow w(listWindow(true));
    runtime::ListControl* list = w.window().list(1);
    list->setRows(rows(5));
    list->selectRow(1);
    // Cleared first, so the code read below can only come from this click.
    runtime::setLastKeyCode(KeyCode::None);
    w.takeEvents();
    QTreeView* view = viewOf(w);
    const QPoint at = rowCentre(view, 3);
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(runtime::lastKeyCode(), KeyCode::RightMouse);
    // Pins the number behind the name: giving the enumeration other values would fail here.
    EXPECT_EQ(static_cast<int>(runtime::lastKeyCode()), 2);
    EXPECT_EQ(list->selectedRow(), 3);
    const auto events = w.takeEvents();
    // The click may queue other events too, so the selection is searched for and not expected in
    // first place.
    const auto selection = std::find_if(events.begin(), events.end(), [](const Event& e) {
        return e.kind == EventKind::NewSelection;
    });
    ASSERT_NE(selection, events.end());
    // The event gives the position in the coordinates of the list's parent, while the click was
    // made in those of the viewport; mapTo() carries the point up through the widgets between.
    EXPECT_EQ(selection->position, view->viewport()->mapTo(w.widgetOf(1)->parentWidget(), at))
        << "the popup menu opens where the pointer is";
}

// The last key -------------------------------------------------------------------------

struct LastKeyCase {
    const char* name;
    std::function<void(ControlWindow&)> act;
    // The code left after the action, starting from RightMouse, so any other value was set by the
    // action.
    KeyCode expected;
};

void PrintTo(const LastKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class LastKey : public ::testing::TestWithParam<LastKeyCase> {};

TEST_P(LastKey, IsTheLastKeyOrButtonPressed) {
    ControlWindow w(listWindow(true));
    w.window().list(1)->setRows(rows(5));
    viewOf(w)->setFocus();
    runtime::setLastKeyCode(KeyCode::RightMouse); // left from an earlier right click
    // The action may go to the list or to the button; the code is shared by the whole program and
    // not kept per control.
    GetParam().act(w);
    EXPECT_EQ(runtime::lastKeyCode(), GetParam().expected);
    // Clears it for the tests that follow as well, since the value outlives this window.
    runtime::setLastKeyCode(KeyCode::None);
    EXPECT_EQ(runtime::lastKeyCode(), KeyCode::None) << "cleared";
}

// Builds a click on row 2. With twice set the button is not looked at, because doubleClick() uses
// the left one.
const auto onRow = [](Qt::MouseButton button, bool twice = false) {
    return [button, twice](ControlWindow& w) {
        const QPoint at = rowCentre(viewOf(w), 2);
        if (twice) {
            doubleClick(viewOf(w)->viewport(), at);
        } else {
            QTest::mouseClick(viewOf(w)->viewport(), button, Qt::NoModifier, at);
        }
    };
};

// Letters share the code Character, and an arrow gives OtherKey. Shift pressed alone leaves the
// code from the earlier right click in place, so a held modifier does not wipe out what the
// procedure wants to know.
INSTANTIATE_TEST_SUITE_P(
    Keys, LastKey,
    ::testing::Values(
        LastKeyCase{"RightClick", onRow(Qt::RightButton), KeyCode::RightMouse},
        LastKeyCase{"LeftClick", onRow(Qt::LeftButton), KeyCode::LeftMouse},
        LastKeyCase{"DoubleClick", onRow(Qt::LeftButton, true), KeyCode::DoubleClick},
        LastKeyCase{"LeftClickOnAButton",
                    [](ControlWindow& w) { QTest::mouseClick(w.widgetOf(2), Qt::LeftButton); },
                    KeyCode::LeftMouse},
        LastKeyCase{"Insert", key(Qt::Key_Insert), KeyCode::Insert},
        LastKeyCase{"Delete", key(Qt::Key_Delete), KeyCode::Delete},
        LastKeyCase{"CtrlEnter", key(Qt::Key_Return, Qt::ControlModifier), KeyCode::CtrlEnter},
        LastKeyCase{"Enter", key(Qt::Key_Return), KeyCode::Enter},
        LastKeyCase{"ALetter", key(Qt::Key_M), KeyCode::Character},
        LastKeyCase{"AnArrow", key(Qt::Key_Down), KeyCode::OtherKey},
        LastKeyCase{"ShiftAloneKeepsTheRightButton", key(Qt::Key_Shift), KeyCode::RightMouse}),
    [](const auto& info) { return std::string(info.param.name); });

// The list of lines ---------------------------------------------------------------------

TEST(ListOfLines, HoldsTensOfThousandsOfLinesAndScrollsToTheOneSelected) {
    // Not paged: this list keeps the lines it is given and scrolls them itself.
    ControlWindow w(listWindow(false, QString()));
    runtime::ListControl* list = w.window().list(1);
    for (int chunk = 0; chunk < 10; ++chunk) {
        QStringList lines;
        for (int i = 1; i <= 5000; ++i) {
            // Numbers run on across the chunks: the last line of chunk 7 is 7 * 5000 + 5000 =
            // 40000, so a line's number is also its row.
            lines << QStringLiteral("Line %1 of the help text").arg(chunk * 5000 + i);
        }
        list->appendLines(lines);
    }
    // Made wider than the list, so that there is something to scroll sideways; it is row 50001.
    list->appendLines({QString(400, QLatin1Char('x'))});
    ASSERT_EQ(list->rowCount(), 50001);
    EXPECT_EQ(list->rowText(40000), QStringLiteral("Line 40000 of the help text"));
    w.takeEvents();

    // Far from the top, so the row cannot be in view unless the list has scrolled to it.
    list->selectRow(40000);
    QTreeView* view = viewOf(w);
    EXPECT_TRUE(
        view->viewport()->rect().intersects(view->visualRect(view->model()->index(40000 - 1, 0))))
        << "selecting a row scrolls it into view";
    EXPECT_TRUE(w.takeEvents().empty()) << "the program's selection raises nothing";

    view->setFocus();
    // The same change of row made by a key, which does raise an event, unlike the program's own
    // selection above.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(list->selectedRow(), 40001);
    const auto events = w.takeEvents();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const Event& e) {
        return e.kind == EventKind::NewSelection && e.field == 1;
    }));
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0) << "the long line scrolls across";
}

// The tab sheet ---------------------------------------------------------------------------

runtime::WindowDescription sheetWindow() {
    runtime::WindowDescription d = listWindow(true);
    // Added last although it covers the area of both the list and the button: it spans 4 to 354
    // across and 4 to 166 down. The stacking test depends on this order.
    d.controls.push_back(
        {.field = 5,
         .label = QStringLiteral("?CURRENTTAB"),
         .kind = ControlKind::TabSheet,
         .at = {4, 4, 350, 162},
         .items = {QStringLiteral("Sorted By Reminder"), QStringLiteral("Sorted By Date"),
                   QStringLiteral("Sorted By WaveFile")}});
    return d;
}

TEST(TabSheet, PickingATabGivesTabChangingThenNewSelection) {
    ControlWindow w(sheetWindow());
    runtime::TabSheetControl* sheet = w.window().tabSheet(5);
    ASSERT_NE(sheet, nullptr);
    // Tabs are counted from 1, and the first is current without being picked.
    EXPECT_EQ(sheet->currentTab(), 1);
    EXPECT_EQ(sheet->tabCount(), 3);
    auto* tabBar = w.widgetOf(5)->findChild<QTabBar*>();
    ASSERT_NE(tabBar, nullptr);
    // The tab bar counts from 0, so its tab 1 is the control's tab 2.
    QTest::mouseClick(tabBar, Qt::LeftButton, Qt::NoModifier, tabBar->tabRect(1).center());
    EXPECT_EQ(sheet->currentTab(), 2);
    // Order matters: TabChanging comes before NewSelection. Taking the events also empties the
    // queue for the check after setCurrentTab().
    EXPECT_EQ(w.takeKinds(), (vocalert::testing::EventList{{EventKind::TabChanging, 5},
                                                           {EventKind::NewSelection, 5}}));
    sheet->setCurrentTab(3);
    EXPECT_EQ(sheet->currentTab(), 3);
    EXPECT_TRUE(w.takeKinds().empty()) << "the program's choice raises nothing";
}

TEST(TabSheet, TheControlsPlacedOverItStayInFront) {
    ControlWindow w(sheetWindow());
    QWidget* list = w.widgetOf(1);
    // The controls are siblings in this one parent, so which of them is in front is decided here.
    QWidget* client = list->parentWidget();
    for (runtime::FieldId field : {1, 2}) {
        QWidget* control = w.widgetOf(field);
        // geometry() is in the parent's coordinates, as childAt() expects.
        QWidget* top = client->childAt(control->geometry().center());
        ASSERT_NE(top, nullptr);
        // childAt() returns the innermost widget, which for the list can be a part such as its
        // viewport, so a descendant of the control counts as the control.
        EXPECT_TRUE(top == control || control->isAncestorOf(top)) << "field " << field;
    }
}

} // namespace
