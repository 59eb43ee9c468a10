// The calls the list window makes on its own thread and waits for: the update form for
// insert, change and delete, and the help viewer. While they run this window takes no
// event; its minute scan goes on all the same (scan_during_call.h).
#include "runtime/window.h"
#include "scheduler/browse_procedure.h"
#include "scheduler/browse_reminders_window.h"
#include "scheduler/scan_during_call.h"
#include "store/reminder_file.h"

namespace vocalert::scheduler {

using core::Request;
using core::Response;
using runtime::EventKind;

QCoro::Task<Response> BrowseProcedure::CallForm() {
    // The view holds no reading open while the form writes.
    engine_->CloseView();
    thread_.callRequest = proc_.activeRequest;
    co_await callWhileScanning(callees_.updateForm);
    const Response response = thread_.callResponse;
    proc_.pendingResponse = response;
    co_await engine_->ResetView();
    co_return response;
}

QCoro::Task<> BrowseProcedure::callWhileScanning(const core::Procedure& callee) {
    ScanDuringCall scanning(thread_, scan_);
    co_await callee(thread_);
    co_await scanning.finish();
}

QCoro::Task<> BrowseProcedure::AfterForm() {
    co_await engine_->BuildKeyStops();
    engine_->PostSelection();
    window_->select(FieldBrowseList);
    proc_.activeRequest = proc_.entryRequest;
    co_await RefreshWindow();
}

QCoro::Task<> BrowseProcedure::Insert() {
    if (!callees_.updateForm) {
        co_return;
    }
    // The form starts from a blank reminder, and nothing it does acts on the record that
    // was current before.
    store::ReminderFile file(thread_);
    file.forgetCurrentRecord();
    file.clear();

    proc_.activeRequest = Request::Insert;
    const Response response = co_await CallForm();
    // The form has had the typing held for it (browse_keys.cpp) or never opened.
    window_->releaseTyping();
    InsertAgain = response == Response::Completed;
    if (InsertAgain) {
        // The form opens again for the next new reminder, until the user cancels it.
        window_->post(EventKind::Accepted, FieldInsert);
    }
    if (response == Response::Completed) {
        co_await engine_->LocateRecord(); // the buffer holds the new reminder as saved
    } else {
        engine_->state().rebuildMode = RebuildMode::KeepPage;
        co_await engine_->RebuildPage();
    }
    co_await AfterForm();
}

bool BrowseProcedure::hasReminderToCall() const {
    // A press of Change or Delete may have waited in the queue while the page emptied
    // (another station deleted the last reminder, a read failed and the window is
    // closing): the buffer then holds no reminder, and the form would open on nothing.
    return !engine_->page().isEmpty() && !engine_->closeRequested();
}

QCoro::Task<> BrowseProcedure::Change() {
    if (!callees_.updateForm || !hasReminderToCall()) {
        co_return;
    }
    proc_.activeRequest = Request::Change;
    const Response response = co_await CallForm();
    if (response == Response::Completed) {
        co_await engine_->LocateRecord(); // highlighted at its new place in the order
    } else {
        engine_->state().rebuildMode = RebuildMode::KeepPage;
        co_await engine_->RebuildPage();
    }
    co_await AfterForm();
}

QCoro::Task<> BrowseProcedure::Delete() {
    if (!callees_.updateForm || !hasReminderToCall()) {
        co_return;
    }
    proc_.activeRequest = Request::Delete;
    const Response response = co_await CallForm();
    if (response == Response::Completed) {
        // The reminder after the deleted one is highlighted, or the one before it when it
        // was on the last row.
        engine_->RemoveHighlightedEntry();
    }
    engine_->state().rebuildMode = RebuildMode::KeepPage;
    co_await engine_->RebuildPage();
    co_await AfterForm();
}

QCoro::Task<> BrowseProcedure::Help() {
    if (!callees_.help) {
        co_return;
    }
    co_await callWhileScanning(callees_.help);
    proc_.activeRequest = proc_.entryRequest;
    co_await RefreshWindow();
}

} // namespace vocalert::scheduler
