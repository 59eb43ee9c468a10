#pragma once
// The page engine of one browse window. The list never holds the whole REMINDER file: it
// shows one page, at most as many reminders as it has visible rows, read through an
// ordered view in the order of the key that the window's tab sheet selects. The engine
// reads that page forwards or backwards from a remembered position, scrolls it by a row,
// by a page and to either end, finds a key value that is typed or reached by dragging the
// scroll thumb, keeps the highlighted reminder across rebuilds and order switches, and
// places the thumb from a table of 100 key stops (scheduler/key_stops.h), so that no
// record is ever counted.
//
// Everything runs on the browse window's thread, on that thread's record buffer. The
// operations that may show a warning are coroutines: a failed read of the view shows
// warning 35 ("REMINDER") and asks the window to close; a view that does not open shows
// warning 36. Reaching either end of the order (error 33) is normal and never reported.

#include "scheduler/page_list.h"
#include "store/reminder_file.h"
#include "store/reminder_view.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace vocalert::core {
class Thread;
}

namespace vocalert::scheduler {

enum class ReadDirection { Forward, Backward };

// How the next RebuildPage starts.
enum class RebuildMode {
    KeepPage, // at the first entry of the page, keeping the highlighted reminder
    AtCursor, // at the record the view read last (a locate found it)
    AtEnd,    // the last page of the order
};

enum class ScrollKind { None, RowUp, RowDown, PageUp, PageDown, Top, Bottom };

// The tabs of ?CURRENTTAB, in order: "Sorted By Reminder", "Sorted By Date",
// "Sorted By WaveFile", numbered as the tab sheet numbers them.
enum class SortTab : int { ByReminder = 1, ByDate = 2, ByWaveFile = 3 };
// The tab of the tab sheet's tab number; any other number means the first.
SortTab sortTabOf(int tabNumber);
store::ReminderKey keyOfTab(SortTab tab);

struct KeyStopTables {
    std::array<std::int32_t, 100> dateStops{}; // REM:DATEKEY, by REM:DATE
    std::array<std::uint32_t, 100> idStops{};  // REM:KEY1, by REM:WORDID
    std::array<QByteArray, 100> textStops{};   // REM:KEY2, 30 characters each
};

// The page state of one browse window.
struct PageState {
    ListPage page;        // its count() is the page count
    int highlightRow = 0; // 1-based; 0 when the page is empty
    int rowsToRead = 0;   // what a fill still has to read
    ReadDirection readDirection = ReadDirection::Forward;
    RebuildMode rebuildMode = RebuildMode::KeepPage;
    std::optional<store::ReminderKey> sortKey;         // none until the first refresh
    std::optional<store::ReminderKey> previousSortKey; // none when the window just opened
    bool rebuildAll = false;           // the next ChooseSortKey rebuilds even on the same key
    store::Position highlightPosition; // empty: none
    // The reminder (REM:WORDID) to highlight after a rebuild, while highlightPosition is not
    // empty. A rebuild finds it by this identifier, not by its position: the position holds
    // the key values, which the minute scan or another station may have changed meanwhile.
    std::uint32_t highlightId = 0;
    bool addToPage = true; // false only while a locate probes
    ScrollKind scrollKind = ScrollKind::None;
    bool selectionPosted = false;
    std::uint8_t thumbPosition = 0; // 0 to 100
    KeyStopTables stops;

    int pageCount() const { return page.count(); }
};

class PageEngine {
public:
    PageEngine(core::Thread& thread, PageListControl& list);
    PageEngine(const PageEngine&) = delete;
    PageEngine& operator=(const PageEngine&) = delete;

    PageState& state() { return state_; }
    const PageState& state() const { return state_; }
    const ListPage& page() const { return state_.page; }
    store::ReminderKey sortKey() const;
    // The view's order is not needed while the update form runs: the window closes the view
    // before it calls the form and opens it again with ResetView afterwards.
    void CloseView();
    // True once a failed read has asked the window to close; the engine then reads nothing
    // more and shows no more warnings.
    bool closeRequested() const { return closeRequested_; }

    // Closes the view and opens it at the start of the sort key (warning 36 on failure).
    QCoro::Task<> ResetView();
    // Reads rowsToRead records in readDirection into the page.
    QCoro::Task<> ReadIntoPage();
    // Between the record buffer and a page entry (the six fields the page keeps).
    PageEntry EntryFromRecord() const;
    void RecordFromEntry(const PageEntry& entry);
    // Reads a whole page again as rebuildMode says, keeping the highlighted reminder: when
    // it has moved out of the page (its key values changed meanwhile) but still exists, the
    // page is read again around it; when it no longer exists, the last row is highlighted.
    QCoro::Task<> RebuildPage();
    // Shows the page that starts at the first record at or after the key values in the
    // record buffer (the last page when that record is in it or there is none).
    QCoro::Task<> LocateByKey();
    // Shows the page that starts at the reminder whose identifier the record buffer holds
    // (the last page when it is in it), highlighted: among reminders with equal key values
    // (one date and time) it is that very one. When no reminder has that identifier, as
    // LocateByKey on the buffer's key values.
    QCoro::Task<> LocateRecord();

    // The list's scroll events; they do nothing while the page is empty. OnScroll takes any
    // of scroll-up, scroll-down, page-up, page-down, scroll-top and scroll-bottom, runs the
    // handler below, selects the highlighted row and posts a new selection.
    QCoro::Task<> OnScroll(runtime::EventKind kind);
    QCoro::Task<> ScrollByRow(bool up);
    QCoro::Task<> ScrollByPage(bool up);
    QCoro::Task<> ScrollToEnd(bool top);
    // A drag of the scroll thumb, to the position the list now reports.
    QCoro::Task<> DragThumb();
    // A typed character that no button takes.
    QCoro::Task<> TypeAhead(const QString& character);

    // A new selection in the list (not by the right mouse button): the record buffer and
    // the thumb follow the highlighted row. The window refreshes afterwards.
    void OnNewSelection();
    // Posts one new-selection event to the list unless one is already waiting.
    void PostSelection();
    // Takes the key of the selected tab and rebuilds when the key changed or rebuildAll
    // is set (which it clears).
    QCoro::Task<> ChooseSortKey(SortTab tab);
    // Reads the highlighted reminder again, whole and with change detection armed, so that
    // the update form works on the stored record.
    void RereadHighlighted();
    // Fills the stop table of the sort key from its first and last key values.
    QCoro::Task<> BuildKeyStops();

    // After the update form deleted the highlighted reminder: drops its entry, so that the
    // rebuild that follows highlights the entry after it (or before it, on the last row).
    void RemoveHighlightedEntry();

private:
    int rows() const;
    store::ReminderRecord& record() { return file_.record(); }
    const store::ReminderRecord& record() const { return file_.record(); }
    void openView(store::ReminderKey key, const store::Position& position);
    void readOn(ReadDirection direction);
    void regetAt(const store::Position& position);
    QCoro::Task<> readFailed();
    // Reads the reminder with this identifier through the view, in the sort order, as the
    // probe of a locate does. False (the buffer as it was) when no reminder has it.
    QCoro::Task<bool> probeReminder(std::uint32_t wordId);
    QCoro::Task<> viewDidNotOpen();
    void showPage();
    void updateThumbPosition();

    PageListControl& list_;
    store::ReminderFile file_;
    store::ReminderView view_;
    PageState state_;
    // The position of the record the view has just read, while reading on from it is
    // known to continue beyond it; empty otherwise.
    store::Position standsOn_;
    // How the view's last opening or read ended: what the engine goes on from, and what a
    // warning about it shows.
    store::Status viewStatus_;
    bool closeRequested_ = false;
};

} // namespace vocalert::scheduler
