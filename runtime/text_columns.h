#pragma once
// How wide a list must be, in dialogue units of its window's font, to show lines of a given
// number of characters whole: a window described in dialogue units of one font that shows a
// text in another (the help viewer's fixed-pitch lines) takes its first width from here.

#include "runtime/window_description.h"

namespace vocalert::runtime {

// The width in dialogue units of `windowFont` of a list whose rows, in `textFont`, show
// `columns` of its widest characters whole beside the list's frame, its item margins and
// its vertical scroll bar. Needs the application's fonts (a QGuiApplication).
int listWidthForColumns(const FontDescription& textFont, const FontDescription& windowFont,
                        int columns);

} // namespace vocalert::runtime
