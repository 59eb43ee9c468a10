#pragma once
// The browse list's page (the entries its rows show) and what the page engine needs of
// the browse window's list and buttons, and nothing more. The browse window implements
// PageListControl over its real list control; tests implement it with a recording list.
// Rows are numbered from 1; 0 means no row.

#include "runtime/event.h"
#include "store/reminder_file.h"
#include "store/reminder_record.h"

#include <array>
#include <cstdint>
#include <deque>

namespace vocalert::scheduler {

// One row of the list: the fields the list shows, the identifier, and the record's place
// in the page's order.
struct PageEntry {
    std::array<char, store::WordWidth> word{};         // REM:WORD, blank-padded
    std::int32_t date = 0;                             // REM:DATE
    std::int32_t time = 0;                             // REM:TIME
    std::uint8_t repeats = 0;                          // REM:REPEATNUM
    std::array<char, store::WaveFileWidth> waveFile{}; // REM:WAVEFILE, zero-terminated
    std::uint32_t wordId = 0;                          // REM:WORDID
    store::Position position;
};

// The page: entry n is shown on row n. It never holds more entries than the list has
// visible rows.
class ListPage {
public:
    int count() const { return static_cast<int>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    // Row 1 to count().
    const PageEntry& row(int n) const { return entries_[static_cast<std::size_t>(n - 1)]; }
    const PageEntry& first() const { return entries_.front(); }
    const PageEntry& last() const { return entries_.back(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    void clear() { entries_.clear(); }
    void append(PageEntry entry) { entries_.push_back(std::move(entry)); }
    void prepend(PageEntry entry) { entries_.push_front(std::move(entry)); }
    void removeFirst() { entries_.pop_front(); }
    void removeLast() { entries_.pop_back(); }
    void removeRow(int n) { entries_.erase(entries_.begin() + (n - 1)); }

private:
    std::deque<PageEntry> entries_;
};

class PageListControl {
public:
    virtual ~PageListControl() = default;

    // How many rows the list shows at its present size.
    virtual int visibleRows() const = 0;
    // The page to show, row n showing entry n; called after every change of the page,
    // before a row is selected.
    virtual void showPage(const ListPage& page) = 0;
    virtual int selectedRow() const = 0;
    virtual void selectRow(int row) = 0;

    // The vertical scroll bar and its thumb (0 to 100).
    virtual bool hasScrollBar() const = 0;
    virtual void setScrollBar(bool shown) = 0;
    virtual int thumbPosition() const = 0;
    virtual void setThumbPosition(int position) = 0;

    // Queues an event of the list (new-selection, scroll-top, scroll-bottom) after the one
    // being handled.
    virtual void postToList(runtime::EventKind kind) = 0;
    // Queues a close-window event to the browse window.
    virtual void postCloseWindow() = 0;

    // ?CHANGE:2 and ?DELETE:2 together.
    virtual void enableChangeAndDelete(bool enabled) = 0;
    // The busy cursor while a page is read again.
    virtual void setBusyCursor(bool busy) = 0;
};

} // namespace vocalert::scheduler
