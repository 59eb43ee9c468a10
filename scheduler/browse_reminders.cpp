// BrowseReminders: its start, its event loop, the window refresh and its end.
#include "scheduler/browse_reminders.h"

#include "core/clock.h"
#include "editor/reminder_update_form.h"
#include "runtime/message_box.h"
#include "runtime/window.h"
#include "scheduler/browse_procedure.h"
#include "scheduler/browse_reminders_window.h"
#include "scheduler/missed_reminders.h"
#include "scheduler/missed_reminders_window.h"
#include "scheduler/reminders_to_come.h"
#include "shell/reminder_opening.h"
#include "store/leftover_reservations.h"
#include "store/reminder_file.h"
#include "store/store_context.h"
#include "viewer/vocalert_help.h"

#include <algorithm>

namespace vocalert::scheduler {

using runtime::EventKind;
using runtime::KeyCode;

namespace {

// How often the list looks whether the reminders were changed. A look costs next to nothing
// (the file's header; on a server, the notices already received), and a change made at
// another station shows within a second, the server's notice on its way included.
constexpr int FileChangePollMs = 250;

int OpenListWindows = 0; // of the whole program
} // namespace

QCoro::Task<> BrowseReminders(core::Thread& thread, BrowseCallees callees) {
    BrowseProcedure procedure(thread, std::move(callees));
    co_await procedure.run();
}

BrowseProcedure::BrowseProcedure(core::Thread& thread, BrowseCallees callees)
    : thread_(thread), callees_(std::move(callees)), proc_(thread, BrowseRemindersName),
      scan_(thread), checkThread_(thread.id(), 0) {}

QCoro::Task<> BrowseProcedure::run() {
    proc_.takeRequest();
    // The list shows at once; a large file's first check goes on behind it.
    shell::ReminderFileUse use =
        co_await shell::ReminderFileUse::acquire(thread_, shell::CheckWait::InBackground);
    if (!use.held()) {
        // The file could not be opened (the warning was shown): no window opens.
        thread_.callResponse = core::Response::Cancelled;
        co_return;
    }
    // The opening handed this thread its store: the window's other threads work on it too.
    store::ReminderBackend& store = store::storeOf(thread_);
    store::handStore(checkThread_, store);
    // Blank records reserved by programs that ended with an insert form open go now.
    co_await store::RemoveLeftoverReservations(store);

    window_ = &proc_.open(browseRemindersDescription());
    WindowIsOpen = true;
    ++OpenListWindows;
    takeBackListsClosed();
    list_ = std::make_unique<BrowsePageList>(*window_, store);
    engine_ = std::make_unique<PageEngine>(thread_, *list_);
    selection_.emplace(*window_, [this]() -> std::optional<HighlightedReminder> {
        const PageEntry* entry = highlightedEntry();
        if (entry == nullptr) {
            return std::nullopt;
        }
        return HighlightedReminder{entry->wordId,
                                   BrowsePageList::rowOf(*entry).constFirst().toString()};
    });
    proc_.restorePosition();
    list_->list().reportKeys(
        {KeyCode::DoubleClick, KeyCode::Insert, KeyCode::Delete, KeyCode::CtrlEnter});
    list_->list().setTypeAhead(true);

    changeWatch_.emplace(store);
    changePoll_.setInterval(FileChangePollMs);
    QObject::connect(&changePoll_, &QTimer::timeout, [this] { pollFileChanges(); });
    changePoll_.start();

    while (auto event = co_await window_->accept()) {
        co_await handle(*event);
        if (WindowReady && !MissedChecked) {
            // Once the first page shows: up to this minute, which no scan of this window
            // takes.
            // With another list window open, that one scans this minute.
            MissedChecked = true;
            const qint64 now = wallMinuteOf(core::clockNow()).index();
            startOpeningCheck(OpenListWindows > 1 ? now - 1 : now);
        }
        // Whatever the event was: what the scan changed in the file shows now.
        if (scan_.TimerRefreshPending) {
            co_await engine_->RebuildPage();
            scan_.TimerRefreshPending = false;
        }
    }

    selection_.reset();
    changePoll_.stop();
    co_await finishOpeningCheck();
    // The view's reading ends before the file may close with its last user.
    engine_->CloseView();
    --OpenListWindows;
    if (OpenListWindows == 0) {
        store::ReminderFile file(thread_);
        tellListsClosed(file);
    }
    co_await RecordMinutesScanned(checkThread_);
    core::markRunning(&thread_);
    use.release();
    if (shell::ReminderUsers(thread_) == 0) {
        forgetMinutesScanned();
    }
    proc_.end();
}

void BrowseProcedure::pollFileChanges() {
    // One event at a time: while the list is busy (a form open, say) the change waits in
    // the queue, and later changes are read with it.
    if (!changePosted_ && changeWatch_ && changeWatch_->changed()) {
        changePosted_ = true;
        window_->post(EventKind::FileChanged);
    }
}

QCoro::Task<> BrowseProcedure::handle(const runtime::Event& event) {
    switch (event.kind) {
    case EventKind::OpenWindow:
        if (!WindowReady) {
            co_await RefreshWindow();
            WindowReady = true;
        }
        window_->select(FieldBrowseList);
        co_return;
    case EventKind::GainFocus:
        // Another window may have changed the file meanwhile: read the page and the
        // stops again.
        engine_->state().rebuildAll = true;
        co_await RefreshWindow();
        WindowReady = true;
        co_return;
    case EventKind::Timer:
        // The reminders due in this minute play; their new times show after the event. A
        // tick that waited while a called form was open stands for a minute the scan took
        // meanwhile: every minute is scanned once.
        if (event.minute.isValid() && event.minute == scan_.lastScanned()) {
            scan_.TimerRefreshPending = true;
            co_return;
        }
        if (scan_.lastScanned().isValid() &&
            scan_.lastScanned().msecsTo(core::clockNow()) > UnscannedGapMs) {
            // Real time jumped (a suspend, a clock set on): the minutes in between are
            // listed, not played; the scan takes the minute it is now. One check at a time:
            // the one at opening ends first.
            co_await finishOpeningCheck();
            co_await checkMissed(wallMinuteOf(core::clockNow()).index() - 1);
        } else if (MissedChecked && !openingCheckRunning() &&
                   !minutesJoined(store::storeOf(thread_))) {
            // The check could not run (another station held the file): it is tried again
            // before this minute's scan, and until it has run the seen mark stays put.
            co_await checkMissed(wallMinuteOf(core::clockNow()).index() - 1);
        }
        co_await scan_.PlayDueReminders(event.minute);
        co_await scan_.RecordMinutesSeen();
        co_return;
    case EventKind::FileChanged:
        // Rows another station added, changed or deleted show as the scan's changes do.
        changePosted_ = false;
        engine_->state().rebuildMode = RebuildMode::KeepPage;
        co_await engine_->RebuildPage();
        co_return;
    case EventKind::Sized:
        engine_->state().rebuildAll = true;
        co_await RefreshWindow();
        co_return;
    case EventKind::Rejected:
        runtime::beep();
        window_->showRejected(event.field);
        co_return;
    default:
        break;
    }

    switch (event.field.as<BrowseField>()) {
    case FieldBrowseList:
        co_await handleListEvent(event);
        break;
    case FieldCurrentTab:
        switch (event.kind) {
        case EventKind::Accepted:
        case EventKind::NewSelection:
        case EventKind::TabChanging:
        case EventKind::Selected:
            co_await RefreshWindow(); // switches the sort order when the tab changed
            break;
        default:
            break;
        }
        break;
    default:
        if (event.kind == EventKind::Accepted) {
            co_await handleAccepted(event.field);
        }
        break;
    }
}

QCoro::Task<> BrowseProcedure::handleListEvent(const runtime::Event& event) {
    switch (event.kind) {
    case EventKind::NewSelection:
        engine_->state().selectionPosted = false;
        if (runtime::lastKeyCode() == KeyCode::RightMouse) {
            // Taken once: the selections posted later are not the right button's.
            runtime::setLastKeyCode(KeyCode::None);
            co_await ShowPopupMenu(event.position);
        } else {
            engine_->OnNewSelection();
            if (!engine_->page().isEmpty()) {
                co_await RefreshWindow();
            }
        }
        break;
    case EventKind::ScrollUp:
    case EventKind::ScrollDown:
    case EventKind::PageUp:
    case EventKind::PageDown:
    case EventKind::ScrollTop:
    case EventKind::ScrollBottom:
        co_await engine_->OnScroll(event.kind);
        break;
    case EventKind::AlertKey:
        co_await HandleAlertKey(event);
        break;
    case EventKind::ScrollDrag:
        if (!engine_->page().isEmpty()) {
            co_await engine_->DragThumb();
        }
        break;
    default:
        break;
    }
}

QCoro::Task<> BrowseProcedure::handleAccepted(runtime::FieldId field) {
    switch (field.as<BrowseField>()) {
    case FieldInsert:
        engine_->RereadHighlighted();
        co_await Insert();
        break;
    case FieldChange:
        engine_->RereadHighlighted();
        co_await Change();
        break;
    case FieldDelete:
        engine_->RereadHighlighted();
        co_await Delete();
        break;
    case FieldClose:
        engine_->RereadHighlighted();
        proc_.pendingResponse = core::Response::Cancelled;
        window_->post(EventKind::CloseWindow);
        break;
    case FieldHelp:
        engine_->RereadHighlighted();
        co_await Help();
        break;
    default:
        break;
    }
}

QCoro::Task<> BrowseProcedure::checkMissed(qint64 upTo) {
    const bool missed = co_await CheckMissedReminders(checkThread_, WallMinute::fromIndex(upTo));
    core::markRunning(&thread_);
    if (missed) {
        showMissedReminders();
    }
}

QCoro::Task<> BrowseProcedure::RefreshWindow() {
    if (window_->isAcceptingAll()) {
        co_return;
    }
    const runtime::TabSheetControl* tabs = window_->tabSheet(FieldCurrentTab);
    co_await engine_->ChooseSortKey(tabs ? sortTabOf(tabs->currentTab()) : SortTab::ByReminder);
    list_->setThumbPosition(engine_->state().thumbPosition);
    window_->display();
    engine_->state().rebuildAll = false;
}

const PageEntry* BrowseProcedure::highlightedEntry() const {
    const ListPage& page = engine_->page();
    if (page.isEmpty()) {
        return nullptr;
    }
    const int selected = list_->selectedRow();
    const int row = selected >= 1 && selected <= page.count()
                        ? selected
                        : std::clamp(engine_->state().highlightRow, 1, page.count());
    return &page.row(row);
}

QCoro::Task<> BrowseReminders(core::Thread& thread) {
    co_await BrowseReminders(
        thread, {.updateForm = editor::ReminderUpdateForm, .help = viewer::VocalertHelp});
}

} // namespace vocalert::scheduler
