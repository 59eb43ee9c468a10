#pragma once
// The state and steps of one run of BrowseReminders, split by what they handle: the start,
// the event loop, the window refresh and the end (browse_reminders.cpp); the list's keys
// and popup menu (browse_keys.cpp); the calls of the update form and the help viewer
// (browse_form_calls.cpp).

#include "core/thread.h"
#include "runtime/event.h"
#include "scheduler/browse_page_list.h"
#include "scheduler/browse_reminders.h"
#include "scheduler/due_reminder_scan.h"
#include "scheduler/list_selection.h"
#include "scheduler/page_engine.h"
#include "shell/procedure.h"
#include "store/file_change_watch.h"

#include <QPoint>
#include <QTimer>

#include <memory>
#include <optional>

namespace vocalert::scheduler {

class BrowseProcedure {
public:
    BrowseProcedure(core::Thread& thread, BrowseCallees callees);
    BrowseProcedure(const BrowseProcedure&) = delete;
    BrowseProcedure& operator=(const BrowseProcedure&) = delete;

    QCoro::Task<> run();

private:
    // The event loop's table.
    QCoro::Task<> handle(const runtime::Event& event);
    QCoro::Task<> handleListEvent(const runtime::Event& event);
    QCoro::Task<> handleAccepted(runtime::FieldId field);

    // Refresh the window: the sort order of the tab (rebuilding when it changed or
    // RebuildAll is set), the thumb, a redisplay.
    QCoro::Task<> RefreshWindow();

    // browse_keys.cpp
    QCoro::Task<> HandleAlertKey(const runtime::Event& event);
    QCoro::Task<> ShowPopupMenu(QPoint at);
    // Insert pressed in the list: the form for a new reminder, with what is typed on.
    void insertByKey();

    // browse_form_calls.cpp
    QCoro::Task<> Insert();
    QCoro::Task<> Change();
    QCoro::Task<> Delete();
    QCoro::Task<> Help();
    // Whether Change and Delete have a reminder to call the form for: one on the page, and
    // the window not closing after a failed read.
    bool hasReminderToCall() const;
    // Calls the update form with ActiveRequest; returns its CallResponse.
    QCoro::Task<core::Response> CallForm();
    // Calls `callee` on this thread while the minute scan goes on.
    QCoro::Task<> callWhileScanning(const core::Procedure& callee);
    // What every form call ends with: stops, a posted selection, the list's focus, the
    // request back and a refresh.
    QCoro::Task<> AfterForm();

    const PageEntry* highlightedEntry() const;

    // Finds the reminders missed up to the minute `upTo` and shows them (missed_reminders.h).
    QCoro::Task<> checkMissed(qint64 upTo);
    // The check at opening runs beside the window's events (browse_opening_check.cpp): its
    // write waits for the file's first full check, and the list answers meanwhile.
    void startOpeningCheck(qint64 upTo);
    // Waits for the check at opening to end, when it runs; before another check and before
    // the window ends.
    QCoro::Task<> finishOpeningCheck();
    bool openingCheckRunning() const;
    std::optional<QCoro::Task<>> openingCheck_;
    // More real time than this between two ticks is a gap the scan did not cover.
    static constexpr qint64 UnscannedGapMs = 90 * 1000;

    core::Thread& thread_;
    BrowseCallees callees_;
    shell::WindowProcedure proc_;
    runtime::Window* window_ = nullptr;
    std::unique_ptr<BrowsePageList> list_;
    std::unique_ptr<PageEngine> engine_;
    // What the frame's menu items that act on the list's selection find (list_selection.h),
    // while the window is open.
    std::optional<ListSelectionEntry> selection_;

    // The minute timer's scan, with its TimerRefreshPending: the page is read again after
    // the event that ran it.
    DueReminderScan scan_;
    core::Thread checkThread_; // the missed-reminder check's record buffer

    // Other stations' changes (and other windows') show within a second or two: a look
    // at the file every second, a FileChanged event when it changed, and the page read
    // again as the scan's rebuild does. An unchanged file costs one look.
    void pollFileChanges();
    std::optional<store::FileChangeWatch> changeWatch_; // from the opening on
    QTimer changePoll_;
    bool changePosted_ = false;

    bool WindowIsOpen = false;  // the position is saved at the end only when set
    bool WindowReady = false;   // set by the first refresh after opening
    bool InsertAgain = false;   // a completed insert opens the form again
    bool MissedChecked = false; // the missed-reminder check at opening has started
};

} // namespace vocalert::scheduler
