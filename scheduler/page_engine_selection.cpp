// The page engine and the highlighted reminder: following the list's selection, placing
// the scroll thumb, switching the sort order, reading the highlighted reminder again for
// the update form, and the key stops the thumb is placed by.
#include "scheduler/page_engine.h"

#include "core/error_state.h"
#include "scheduler/key_stops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vocalert::scheduler {

namespace {

// Byte-wise, as the text stops are ordered by character code.
bool textAtOrAfter(const QByteArray& stop, const QByteArray& value) {
    const auto n = static_cast<std::size_t>(std::min(stop.size(), value.size()));
    const int c = std::memcmp(stop.constData(), value.constData(), n);
    return c > 0 || (c == 0 && stop.size() >= value.size());
}

// A number stop as the integer it stands for: its integer part, except that a stop that
// is a whole number but for rounding error (33 steps of 3/99, say) counts as that number.
// Kept within the range of the field it is compared with.
template <class Int> Int wholeStop(double stop) {
    const double nearest = std::round(stop);
    const double whole = std::abs(stop - nearest) < 1e-6 ? nearest : std::trunc(stop);
    const double lo = static_cast<double>(std::numeric_limits<Int>::min());
    const double hi = static_cast<double>(std::numeric_limits<Int>::max());
    return static_cast<Int>(std::clamp(whole, lo, hi));
}

} // namespace

void PageEngine::PostSelection() {
    if (!state_.selectionPosted) {
        state_.selectionPosted = true;
        list_.postToList(runtime::EventKind::NewSelection);
    }
}

void PageEngine::OnNewSelection() {
    state_.selectionPosted = false;
    ListPage& page = state_.page;
    if (page.isEmpty()) {
        return;
    }
    const int selected = list_.selectedRow();
    if (selected >= 1) {
        state_.highlightRow = std::min(selected, page.count());
    }
    state_.highlightRow = std::clamp(state_.highlightRow, 1, page.count());
    RecordFromEntry(page.row(state_.highlightRow));

    if (page.count() >= rows()) {
        if (!list_.hasScrollBar()) {
            list_.setScrollBar(true);
        }
        updateThumbPosition();
    } else if (list_.hasScrollBar()) {
        list_.setScrollBar(false); // every reminder fits on the page
    }
    list_.setThumbPosition(state_.thumbPosition);
}

// The thumb goes to the first stop at or after the highlighted reminder's key value: a
// guess from the key's value range, with no record counted.
void PageEngine::updateThumbPosition() {
    const store::ReminderRecord& r = record();
    const KeyStopTables& stops = state_.stops;
    int found = -1; // 0-based stop index
    for (int i = 0; i < StopCount && found < 0; ++i) {
        const auto at = static_cast<std::size_t>(i);
        bool atOrAfter = false;
        switch (sortKey()) {
        case store::ReminderKey::DateKey:
            atOrAfter = stops.dateStops[at] >= r.date; // REM:TIME is not looked at
            break;
        case store::ReminderKey::Key1:
            atOrAfter = stops.idStops[at] >= r.wordId;
            break;
        case store::ReminderKey::Key2:
            atOrAfter =
                textAtOrAfter(stops.textStops[at], store::upperWordKey(store::wordBytes(r)));
            break;
        }
        if (atOrAfter) {
            found = i;
        }
    }
    if (found < 0) {
        state_.thumbPosition = 100;
    } else {
        state_.thumbPosition = static_cast<std::uint8_t>(found == 0 ? 0 : found + 1);
    }
}

QCoro::Task<> PageEngine::ChooseSortKey(SortTab tab) {
    state_.previousSortKey = state_.sortKey;
    state_.sortKey = keyOfTab(tab);
    ListPage& page = state_.page;

    if (state_.sortKey == state_.previousSortKey && !state_.rebuildAll) {
        if (!page.isEmpty()) {
            RecordFromEntry(page.row(std::clamp(state_.highlightRow, 1, page.count())));
        }
        co_return;
    }

    RereadHighlighted();
    co_await ResetView();
    if (!state_.previousSortKey) {
        co_await RebuildPage(); // the window has just opened: from the start of the order
        PostSelection();
    } else {
        // The highlighted reminder in the new order: it stays highlighted, now as the
        // first row (or within the last page), even among reminders of equal key values.
        co_await LocateRecord();
    }
    if (!page.isEmpty()) {
        RecordFromEntry(page.row(state_.highlightRow));
    }
    co_await BuildKeyStops();
    state_.rebuildAll = false;
}

void PageEngine::RereadHighlighted() {
    ListPage& page = state_.page;
    if (page.isEmpty()) {
        return;
    }
    const int selected = list_.selectedRow();
    state_.highlightRow =
        std::clamp(selected >= 1 ? selected : state_.highlightRow, 1, page.count());
    const PageEntry& entry = page.row(state_.highlightRow);
    // The buffer holds the highlighted reminder even when the read below fails because
    // another station deleted it: a locate on its values still finds its place.
    RecordFromEntry(entry);
    if (!view_.isOpen()) {
        openView(sortKey(), entry.position);
    }
    view_.watch();
    regetAt(entry.position); // not examined: the form's guarded write reports what changed
}

QCoro::Task<> PageEngine::BuildKeyStops() {
    if (closeRequested_) {
        co_return;
    }
    const store::ReminderKey key = sortKey();

    // Last, then first record of the order.
    store::ReminderRecord limits[2];
    for (int which = 0; which < 2; ++which) {
        co_await ResetView();
        readOn(which == 0 ? ReadDirection::Backward : ReadDirection::Forward);
        if (viewStatus_.is(core::ErrorCode::NoRecord)) {
            co_return; // no records: the table stays as it was
        }
        if (!viewStatus_.ok()) {
            co_await readFailed();
            co_return;
        }
        limits[which] = record();
    }
    const store::ReminderRecord& high = limits[0];
    const store::ReminderRecord& low = limits[1];

    KeyStopTables& stops = state_.stops;
    switch (key) {
    case store::ReminderKey::Key2:
        // Upper-cased limits: the key ignores letter case and the thumb compares with the
        // upper-cased text, so a lower-case common prefix must not put every stop after
        // every value.
        SetupTextStops(store::upperWordKey(store::wordBytes(low)),
                       store::upperWordKey(store::wordBytes(high)), store::WordWidth,
                       StopClass::Letters);
        for (QByteArray& stop : stops.textStops) {
            stop = NextTextStop().leftJustified(store::WordWidth, ' ', true);
        }
        break;
    case store::ReminderKey::DateKey:
        SetupNumberStops(low.date, high.date);
        for (std::int32_t& stop : stops.dateStops) {
            stop = wholeStop<std::int32_t>(NextNumberStop());
        }
        break;
    case store::ReminderKey::Key1:
        SetupNumberStops(low.wordId, high.wordId);
        for (std::uint32_t& stop : stops.idStops) {
            stop = wholeStop<std::uint32_t>(NextNumberStop());
        }
        break;
    }
}

} // namespace vocalert::scheduler
