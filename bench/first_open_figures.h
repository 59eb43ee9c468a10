#pragma once

namespace vocalert::bench {

// The first opening in a run of REMINDER in the current folder (a large file, already
// filled), through the list window inside the frame: the first page on the screen, the
// longest time the GUI thread is away from its event loop, the end of the background
// check, the memory with the list open once the check has ended; and SQLite's own
// integrity check of the same file for comparison. Then, in openings of their own, the time
// from a Page Down pressed on the list while the check runs until the list has painted the
// next page.
void firstOpenFigures();

} // namespace vocalert::bench
