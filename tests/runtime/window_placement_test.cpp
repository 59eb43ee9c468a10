// Where windows go, as geometry alone: rectangles in, a rectangle out. Each table row names
// the situation a user meets (a saved place on a screen that is gone, a window larger than
// the screen, the cascade running out of room).
#include "runtime/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Hands plain rectangles, sizes and points to the placement functions and compares the complete
// result, so a wrong size is caught as well as a wrong position. Rows of the three tables become
// the parameters of fixtures without state of their own, and the plain tests below them work
// through sums that need more than one input. The screen constants are read-only, so the cases can
// run in any order. The printing overloads come first because they must sit in the namespace of
// the Qt types: GoogleTest finds them by argument-dependent lookup and would otherwise fall back
// to dumping raw bytes.
QT_BEGIN_NAMESPACE
// Failure messages show rectangles, points and sizes as numbers.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << p.x() << "," << p.y();
}
inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << "x" << s.height();
}
QT_END_NAMESPACE

namespace vocalert::runtime::placement {
namespace {

// Two screens side by side, each with a panel along its top edge.
const QRect Left(0, 30, 1280, 994);
// Begins at x 1280, the first column past the other screen, and ends before x 2304. It is also
// shorter, ending before y 768 where the other ends before y 1024, so a result shows which screen
// was chosen.
const QRect Right(1280, 30, 1024, 738);

struct ReachCase {
    std::string name;
    std::vector<QRect> screens;
    // The wanted place in the same desktop coordinates as the screens; it may lie partly or wholly
    // outside them.
    QRect frame;
    QRect expected;
};

class KeepInReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(KeepInReach, PutsTheTitleBarOnAScreenThatExists) {
    const ReachCase& c = GetParam();
    EXPECT_EQ(keepInReach(c.frame, c.screens), c.expected);
}

// A frame is moved before it is shrunk: one 400 wide at x 1100 would end at 1500, so it goes back
// to 1280 - 400 = 880 at full width. With two screens, the frame at (2200, -200) has its top edge
// on neither but reaches down into the second, so it lands at 2304 - 400 = 1904, y 30. The row
// names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Frames, KeepInReach,
                         ::testing::Values(ReachCase{"InsideStaysWhereItIs",
                                                     {Left},
                                                     QRect(100, 100, 400, 300),
                                                     QRect(100, 100, 400, 300)},
                                           ReachCase{"AboveThePanelMovesDownOntoTheArea",
                                                     {Left},
                                                     QRect(100, 0, 400, 300),
                                                     QRect(100, 30, 400, 300)},
                                           ReachCase{"PastTheRightEdgeMovesBackWhole",
                                                     {Left},
                                                     QRect(1100, 100, 400, 300),
                                                     QRect(880, 100, 400, 300)},
                                           ReachCase{"LargerThanTheScreenShrinksToIt",
                                                     {Left},
                                                     QRect(-50, -50, 2000, 1200),
                                                     QRect(0, 30, 1280, 994)},
                                           ReachCase{"TitleBarOnTheSecondScreenStaysThere",
                                                     {Left, Right},
                                                     QRect(1500, 100, 400, 300),
                                                     QRect(1500, 100, 400, 300)},
                                           ReachCase{"OverlappingMostlyTheSecondScreenGoesOntoIt",
                                                     {Left, Right},
                                                     QRect(2200, -200, 400, 300),
                                                     QRect(1904, 30, 400, 300)},
                                           ReachCase{"SavedOnAScreenThatIsGoneComesToTheNearest",
                                                     {Left},
                                                     QRect(3000, 200, 400, 300),
                                                     QRect(880, 200, 400, 300)},
                                           ReachCase{"NoScreensLeavesItAsItIs",
                                                     {},
                                                     QRect(5000, 5000, 10, 10),
                                                     QRect(5000, 5000, 10, 10)}),
                         [](const auto& info) { return info.param.name; });

TEST(CentredOn, CentresOnTheWindowItOpensForAndKeepsItInReach) {
    // The owner's centre is (400, 300); taking off half of 200x100 gives (300, 250). In the next
    // check the centre (50, 80) less half of 200x300 gives (-50, -70), which is then pulled to the
    // screen's corner (0, 30).
    EXPECT_EQ(centredOn(QRect(0, 0, 200, 100), QRect(100, 100, 600, 400), {Left}),
              QRect(300, 250, 200, 100));
    // Centred on a frame near the screen's corner, it would stick out above the panel.
    EXPECT_EQ(centredOn(QRect(0, 0, 200, 300), QRect(0, 30, 100, 100), {Left}),
              QRect(0, 30, 200, 300));
}

struct AreaCase {
    std::string name;
    QRect window;
    QSize area;
    // Takes precedence over the area: when the two conflict, the window sticks out rather than
    // becoming smaller than this.
    QSize minimum;
    QRect expected;
};

class KeepInArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(KeepInArea, KeepsADocumentWindowWhollyInsideTheDocumentArea) {
    const AreaCase& c = GetParam();
    EXPECT_EQ(keepInArea(c.window, c.area, c.minimum), c.expected);
}

// The furthest corner that still fits is area less window: 800 - 300 = 500 and 600 - 200 = 400. A
// default QSize is invalid (-1 by -1) and stands for an area not known yet, so clamping against it
// must not happen.
INSTANTIATE_TEST_SUITE_P(
    Documents, KeepInArea,
    ::testing::Values(AreaCase{"InsideStays", QRect(10, 20, 300, 200), QSize(800, 600),
                               QSize(100, 50), QRect(10, 20, 300, 200)},
                      AreaCase{"PastTheBottomRightMovesIn", QRect(700, 500, 300, 200),
                               QSize(800, 600), QSize(100, 50), QRect(500, 400, 300, 200)},
                      AreaCase{"LeftOfTheCornerMovesToIt", QRect(-40, -10, 300, 200),
                               QSize(800, 600), QSize(100, 50), QRect(0, 0, 300, 200)},
                      AreaCase{"LargerShrinksToTheArea", QRect(50, 50, 1000, 900), QSize(800, 600),
                               QSize(100, 50), QRect(0, 0, 800, 600)},
                      AreaCase{"NeverBelowItsSmallestSize", QRect(50, 50, 1000, 900),
                               QSize(800, 600), QSize(900, 700), QRect(0, 0, 900, 700)},
                      AreaCase{"NoAreaYetLeavesItAsItIs", QRect(700, 500, 300, 200), QSize(),
                               QSize(100, 50), QRect(700, 500, 300, 200)}),
    [](const auto& info) { return info.param.name; });

struct CascadeCase {
    std::string name;
    Cascade cascade;
    QPoint expected;
};

class CascadePlace : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(CascadePlace, GivesEachDocumentWindowAFreePlaceItFits) {
    const CascadeCase& c = GetParam();
    EXPECT_EQ(cascade(c.cascade), c.expected);
}

// Leaves the placed flag at its default, so the place has to come from the open windows. Their
// order matters: the last element counts as the latest opened.
Cascade unplaced(std::vector<QPoint> open, QSize area = QSize(800, 600)) {
    return {.window = QSize(300, 200),
            .area = area,
            .at = QPoint(0, 0),
            .open = std::move(open),
            .step = 20};
}

Cascade placedAt(QPoint at, std::vector<QPoint> open) {
    return {.window = QSize(300, 200),
            .area = QSize(800, 600),
            .at = at,
            .placed = true,
            .open = std::move(open),
            .step = 20};
}

// From (40, 40) the next step is (60, 60); if that is taken, (80, 80). From (500, 400) a step
// would end at 520 + 300 = 820, past 800, so the search restarts at the corner.
INSTANTIATE_TEST_SUITE_P(
    Documents, CascadePlace,
    ::testing::Values(
        CascadeCase{"FirstGoesToTheCorner", unplaced({}), QPoint(0, 0)},
        CascadeCase{"NextGoesAStepOnFromTheLastOpened", unplaced({{0, 0}, {40, 40}}),
                    QPoint(60, 60)},
        CascadeCase{"StepsOverAPlaceAnotherTakes", unplaced({{60, 60}, {40, 40}}), QPoint(80, 80)},
        CascadeCase{"AtTheAreasEndStartsAgainAtTheCorner", unplaced({{500, 400}}), QPoint(0, 0)},
        CascadeCase{"AtTheAreasEndTheCornerTakenStepsOnFromIt", unplaced({{0, 0}, {500, 400}}),
                    QPoint(20, 20)},
        CascadeCase{"LargerThanTheAreaGoesToTheCorner", unplaced({{100, 100}}, QSize(200, 150)),
                    QPoint(0, 0)},
        CascadeCase{"APlaceOfItsOwnIsKept", placedAt({100, 50}, {{0, 0}}), QPoint(100, 50)},
        CascadeCase{"APlaceOfItsOwnThatAnotherTakesStepsOn", placedAt({100, 50}, {{100, 50}}),
                    QPoint(120, 70)}),
    [](const auto& info) { return info.param.name; });

TEST(CascadePlaceWhenFull, EveryPlaceTakenKeepsTheTitleBarWithinReach) {
    // Every step from the corner to the area's end is taken.
    std::vector<QPoint> open;
    // Height is the tighter limit: k runs from 0 to 20, so the last taken place is (400, 400),
    // although the width alone would allow x up to 500.
    for (int k = 0; k * 20 + 200 <= 600; ++k) {
        open.emplace_back(k * 20, k * 20);
    }
    // Its own place lies past the area's corner: it goes where its title bar is reached.
    EXPECT_EQ(cascade(placedAt({700, 500}, open)), QPoint(500, 400));
}

TEST(DocumentAreaFor, HoldsEveryDocumentWholeWithRoomToCascade) {
    // The furthest right edge is 300 and the furthest bottom is 10 + 250 = 260, each from a
    // different window; four steps of 20 add 80 both ways.
    EXPECT_EQ(documentAreaFor({QRect(0, 0, 300, 200), QRect(50, 10, 200, 250)}, 4, 20),
              QSize(380, 340));
    // A document window given no place of its own counts from the corner.
    EXPECT_EQ(documentAreaFor({QRect(-1, -1, 300, 200)}, 0, 20), QSize(300, 200));
}

TEST(FitToScreen, NoLargerThanTheRoomInEitherDirection) {
    // Width and height are limited independently, without keeping the proportions. An invalid size
    // for the room means no limit, so the wanted size comes back unchanged.
    EXPECT_EQ(fitToScreen(QSize(900, 700), QSize(1280, 994)), QSize(900, 700));
    EXPECT_EQ(fitToScreen(QSize(1500, 700), QSize(1280, 994)), QSize(1280, 700));
    EXPECT_EQ(fitToScreen(QSize(900, 1200), QSize(1280, 994)), QSize(900, 994));
    EXPECT_EQ(fitToScreen(QSize(900, 1200), QSize()), QSize(900, 1200));
}

} // namespace
} // namespace vocalert::runtime::placement
