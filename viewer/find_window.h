#pragma once
// Find: the Find window asks for the search text and the options. It returns how it was
// closed; a window closed otherwise than by its Find or Cancel button (its close box, the
// program closing down) leaves the previous outcome.

#include "core/thread.h"
#include "runtime/window.h"
#include "viewer/viewer_search.h"

#include <QCoro/QCoroTask>

namespace vocalert::viewer {

enum class FindOutcome { Find, Cancel };

struct FindWindowResult {
    FindOutcome outcome = FindOutcome::Cancel;
    bool closedDown = false; // the program is ending: nothing more is to be asked
};

// Opens the Find window for `thread` with `settings` (the search text emptied on opening),
// lets the user change them and returns the outcome, `previous` unless a button closed it.
// Its place counts from `over` (the viewer), not from the corner of the screen, where it
// would lie over the frame's title and menus.
QCoro::Task<FindWindowResult> askSearchSettings(core::Thread& thread, SearchSettings& settings,
                                                FindOutcome previous,
                                                const runtime::Window* over = nullptr);

} // namespace vocalert::viewer
