#pragma once
// Where windows go, as plain geometry: rectangles in, a rectangle out, no widgets. The
// window host asks the window system for the screens, the frames and the sizes, and these
// functions decide the place, so every rule can be tested on its own with numbers.
//
// Rectangles of top-level windows are their frames (title bar included) in screen
// coordinates; rectangles of document windows are in the document area's coordinates,
// whose top left corner is (0, 0).

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace vocalert::runtime::placement {

// The frame of a top-level window moved (and shrunk, where it is larger) onto the available
// area of a screen, so that the user can reach its title bar: the screen the title bar is
// on; else the one the frame overlaps most; else the nearest, since a screen that was there
// when the place was saved may be gone. Without screens, the frame as it is.
QRect keepInReach(const QRect& frame, const std::vector<QRect>& screens);

// `frame` centred on `over` (the frame of the window it opens for, or a screen), then kept
// in reach.
QRect centredOn(const QRect& frame, const QRect& over, const std::vector<QRect>& screens);

// A document window given a place from outside (a saved one), wholly inside a document
// area of size `area`: no larger than the area yet no smaller than `minimum`, moved in from
// the right and bottom edges, never above or left of the area's corner. An empty area
// leaves the window as it is.
QRect keepInArea(const QRect& window, const QSize& area, const QSize& minimum);

// What decides a document window's place as it opens.
struct Cascade {
    QSize window;             // the document window's size, its frame included
    QSize area;               // the document area's size
    QPoint at;                // where the window stands now
    bool placed = false;      // its place was described or given from outside
    std::vector<QPoint> open; // where the other shown document windows stand, oldest first
    int step = 8;             // one step of the cascade: a title bar's height
};

// The place of a document window: one given no place goes a step down and right of the
// window opened last (the first at the corner); one given a place keeps it unless another
// window stands exactly there, and then steps on. Each step keeps the window wholly inside
// the area; at the area's end the cascade starts again from the corner. A window larger
// than the area, or one for which every step is taken, goes where its title bar can be
// reached.
QPoint cascade(const Cascade& c);

// The size a document area needs to hold each of `documents` whole (each the rectangle a
// document window takes as it opens: a place of -1 counts as 0), with room for `steps`
// more cascade steps of `step` pixels.
QSize documentAreaFor(const std::vector<QRect>& documents, int steps, int step);

// `wanted` fitted to a screen whose room for it is `room`: no dimension larger than the
// room's. An empty room (no screen) leaves it as it is.
QSize fitToScreen(const QSize& wanted, const QSize& room);

} // namespace vocalert::runtime::placement
