// The page engine's reading: opening the view, filling the page from its edge, rebuilding
// it around the highlighted reminder and locating a key value.
#include "scheduler/page_engine.h"

#include "core/error_state.h"
#include "warnings/show_warning.h"

#include <algorithm>
#include <cstring>

namespace vocalert::scheduler {

namespace {

// The busy cursor for the life of one rebuild, whichever way it ends.
class BusyCursor {
public:
    explicit BusyCursor(PageListControl& list) : list_(list) { list_.setBusyCursor(true); }
    ~BusyCursor() { list_.setBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    PageListControl& list_;
};

} // namespace

SortTab sortTabOf(int tabNumber) {
    switch (tabNumber) {
    case static_cast<int>(SortTab::ByDate):
        return SortTab::ByDate;
    case static_cast<int>(SortTab::ByWaveFile):
        return SortTab::ByWaveFile;
    default:
        return SortTab::ByReminder;
    }
}

store::ReminderKey keyOfTab(SortTab tab) {
    switch (tab) {
    case SortTab::ByDate:
        return store::ReminderKey::DateKey;
    case SortTab::ByWaveFile:
        return store::ReminderKey::Key1;
    case SortTab::ByReminder:
        break;
    }
    return store::ReminderKey::Key2;
}

PageEngine::PageEngine(core::Thread& thread, PageListControl& list)
    : list_(list), file_(thread), view_(thread) {}

store::ReminderKey PageEngine::sortKey() const {
    return state_.sortKey.value_or(store::ReminderKey::Key2);
}

int PageEngine::rows() const {
    return std::max(1, list_.visibleRows());
}

void PageEngine::CloseView() {
    standsOn_.clear();
    view_.close();
}

void PageEngine::openView(store::ReminderKey key, const store::Position& position) {
    standsOn_.clear();
    view_.close();
    viewStatus_ = view_.openAtPosition(key, position);
}

void PageEngine::readOn(ReadDirection direction) {
    viewStatus_ = direction == ReadDirection::Forward ? view_.next() : view_.previous();
    // Only a record just read is a place to go on from; after a failed read the view's
    // place is taken as unknown.
    if (!viewStatus_.ok()) {
        standsOn_.clear();
    } else {
        standsOn_ = view_.position();
    }
}

void PageEngine::regetAt(const store::Position& position) {
    viewStatus_ = view_.reget(position);
    standsOn_.clear();
}

void PageEngine::showPage() {
    list_.showPage(state_.page);
}

QCoro::Task<> PageEngine::readFailed() {
    // Once is enough: the window is closing, and every further read or opening would fail
    // the same way and only repeat a box.
    closeRequested_ = true;
    co_await warnings::showWarning(warnings::Warning::RecordRetrieval, viewStatus_.error(),
                                   store::ReminderFileLabel);
    list_.postCloseWindow();
}

QCoro::Task<> PageEngine::viewDidNotOpen() {
    if (!closeRequested_) {
        co_await warnings::showWarning(warnings::Warning::ViewOpen, viewStatus_.error());
    }
}

QCoro::Task<> PageEngine::ResetView() {
    standsOn_.clear();
    view_.close();
    viewStatus_ = view_.openAtStart(sortKey());
    if (!viewStatus_.ok()) {
        co_await viewDidNotOpen();
    }
}

PageEntry PageEngine::EntryFromRecord() const {
    const store::ReminderRecord& r = record();
    PageEntry entry;
    std::memcpy(entry.word.data(), r.word, entry.word.size());
    entry.date = r.date;
    entry.time = r.time;
    entry.repeats = r.repeatNum;
    std::memcpy(entry.waveFile.data(), r.waveFile, entry.waveFile.size());
    entry.wordId = r.wordId;
    entry.position = view_.position();
    return entry;
}

void PageEngine::RecordFromEntry(const PageEntry& entry) {
    store::ReminderRecord& r = record();
    std::memcpy(r.word, entry.word.data(), entry.word.size());
    r.date = entry.date;
    r.time = entry.time;
    r.repeatNum = entry.repeats;
    std::memcpy(r.waveFile, entry.waveFile.data(), entry.waveFile.size());
    r.wordId = entry.wordId;
}

QCoro::Task<> PageEngine::ReadIntoPage() {
    if (closeRequested_) {
        co_return;
    }
    const bool forward = state_.readDirection == ReadDirection::Forward;
    ListPage& page = state_.page;

    // Continue from the page's edge: the view must stand on the edge record, so that the
    // next read in either direction returns the record beyond it. When the view's last
    // read was that very record it already does, and a row scroll costs one read.
    if (!page.isEmpty()) {
        const PageEntry& edge = forward ? page.last() : page.first();
        if (standsOn_.isEmpty() || standsOn_ != edge.position) {
            openView(sortKey(), edge.position);
            regetAt(edge.position);
            // A record deleted meanwhile leaves the view just before its successor.
            if (!viewStatus_.ok() && !viewStatus_.is(core::ErrorCode::NoRecord)) {
                co_await readFailed();
                co_return;
            }
        }
    }

    const int pageRows = rows();
    while (state_.rowsToRead != 0) {
        readOn(state_.readDirection);
        if (viewStatus_.is(core::ErrorCode::NoRecord)) {
            state_.addToPage = true;
            break;
        }
        if (!viewStatus_.ok()) {
            co_await readFailed();
            co_return;
        }
        if (state_.addToPage) {
            while (page.count() >= pageRows) {
                if (forward) {
                    page.removeFirst();
                } else {
                    page.removeLast();
                }
            }
            if (forward) {
                page.append(EntryFromRecord());
            } else {
                page.prepend(EntryFromRecord());
            }
        }
        --state_.rowsToRead;
    }
}

QCoro::Task<> PageEngine::RebuildPage() {
    BusyCursor busy(list_);
    ListPage& page = state_.page;
    const RebuildMode mode = state_.rebuildMode;

    if (mode == RebuildMode::AtCursor && !view_.position().isEmpty()) {
        // A locate has just read that record: it is in the buffer.
        state_.highlightPosition = view_.position();
        state_.highlightId = record().wordId;
        openView(sortKey(), state_.highlightPosition);
    } else if (!page.isEmpty()) {
        const bool onPage = state_.highlightRow >= 1 && state_.highlightRow <= page.count();
        const PageEntry& target = onPage ? page.row(state_.highlightRow) : page.last();
        state_.highlightPosition = target.position;
        state_.highlightId = target.wordId;
        openView(sortKey(), page.first().position);
    } else {
        state_.highlightPosition.clear();
        state_.highlightId = 0;
        co_await ResetView();
    }

    page.clear();
    state_.rowsToRead = rows();
    const bool atEnd = mode == RebuildMode::AtEnd;
    state_.readDirection = atEnd ? ReadDirection::Backward : ReadDirection::Forward;
    co_await ReadIntoPage();

    // The order ended before the page was full: complete it with the records before it
    // (after it, for the last page), so that a page near the end of the order is full.
    if (!state_.highlightPosition.isEmpty() && state_.rowsToRead != 0) {
        if (page.isEmpty()) {
            co_await ResetView();
        }
        state_.readDirection = atEnd ? ReadDirection::Forward : ReadDirection::Backward;
        co_await ReadIntoPage();
    }

    const bool wantsOne = !state_.highlightPosition.isEmpty();
    const auto found = std::find_if(page.begin(), page.end(), [&](const PageEntry& entry) {
        return entry.wordId == state_.highlightId;
    });
    if (wantsOne && found == page.end() && mode != RebuildMode::AtCursor && !page.isEmpty()) {
        // Its key values changed (the minute scan moved its time, another station changed
        // it) and took it off this page: follow it while it exists. Once: a page read at
        // the reminder itself holds it.
        const bool exists = co_await probeReminder(state_.highlightId);
        if (exists) {
            page.clear();
            state_.rebuildMode = RebuildMode::AtCursor;
            co_await RebuildPage();
            co_return;
        }
    }

    showPage();
    if (!page.isEmpty()) {
        if (!wantsOne) {
            state_.highlightRow = atEnd ? page.count() : 1;
        } else {
            state_.highlightRow =
                found == page.end() ? page.count() : static_cast<int>(found - page.begin()) + 1;
        }
        list_.selectRow(state_.highlightRow);
        RecordFromEntry(page.row(state_.highlightRow));
        list_.enableChangeAndDelete(true);
    } else {
        file_.clear();
        state_.highlightRow = 0;
        list_.selectRow(0);
        list_.enableChangeAndDelete(false);
        // Nothing to scroll: a file emptied meanwhile must not leave a scroll bar behind.
        if (list_.hasScrollBar()) {
            list_.setScrollBar(false);
        }
    }
    state_.rebuildMode = RebuildMode::KeepPage;
}

QCoro::Task<bool> PageEngine::probeReminder(std::uint32_t wordId) {
    if (closeRequested_) {
        co_return false;
    }
    const store::ReminderRecord before = record();
    // Its place in REM:KEY1, which holds exactly one record per identifier ...
    record().wordId = wordId;
    standsOn_.clear();
    view_.close();
    viewStatus_ = view_.openAtBuffer(store::ReminderKey::Key1);
    readOn(ReadDirection::Forward);
    bool found = viewStatus_.ok() && record().wordId == wordId;
    // ... taken as that record in the sort order, and read there.
    if (found) {
        openView(sortKey(), view_.position());
        readOn(ReadDirection::Forward);
        found = viewStatus_.ok() && record().wordId == wordId;
    }
    if (!viewStatus_.ok() && !viewStatus_.is(core::ErrorCode::NoRecord)) {
        record() = before;
        co_await readFailed();
        co_return false;
    }
    if (!found) {
        record() = before;
        CloseView(); // whatever reads next places the view in the sort order again
    }
    co_return found;
}

QCoro::Task<> PageEngine::LocateByKey() {
    standsOn_.clear();
    view_.close();
    viewStatus_ = view_.openAtBuffer(sortKey());
    if (!viewStatus_.ok()) {
        co_await viewDidNotOpen();
    }
    state_.page.clear();

    // Probe without showing: is there a record at or after the key values?
    state_.rowsToRead = 1;
    state_.readDirection = ReadDirection::Forward;
    state_.addToPage = false;
    co_await ReadIntoPage();
    state_.addToPage = true;

    state_.rebuildMode = state_.rowsToRead == 0 ? RebuildMode::AtCursor : RebuildMode::AtEnd;
    co_await RebuildPage();
    PostSelection();
}

QCoro::Task<> PageEngine::LocateRecord() {
    const bool exists = co_await probeReminder(record().wordId);
    if (exists) {
        state_.page.clear();
        state_.rebuildMode = RebuildMode::AtCursor;
        co_await RebuildPage();
        PostSelection();
    } else if (!closeRequested_) {
        co_await LocateByKey();
    }
}

void PageEngine::RemoveHighlightedEntry() {
    if (state_.highlightRow >= 1 && state_.highlightRow <= state_.page.count()) {
        state_.page.removeRow(state_.highlightRow);
        showPage();
    }
}

} // namespace vocalert::scheduler
