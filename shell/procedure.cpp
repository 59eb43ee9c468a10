/*
 * Carries the steps shared by window procedures: opening, taking the caller's request, common
 * events and the ending. open must come first, since handleCommon, refresh and resumeAfterCall use
 * the window without checking for it.
 */
#include "shell/procedure.h"

#include "runtime/error_beep.h"
#include "shell/window_position.h"

namespace vocalert::shell {

using runtime::EventKind;

WindowProcedure::WindowProcedure(core::Thread& thread, QString name)
    : thread_(thread), name_(std::move(name)) {}

WindowProcedure::~WindowProcedure() = default;

// A second call destroys the earlier window, so references returned before it become invalid.
runtime::Window& WindowProcedure::open(const runtime::WindowDescription& description) {
    window_ = std::make_unique<runtime::Window>(description, thread_);
    return *window_;
}

void WindowProcedure::takeRequest() {
    activeRequest = thread_.callRequest;
    entryRequest = thread_.callRequest;
    pendingResponse = core::Response::Cancelled;
    refreshPending = false;
    thread_.callRequest = core::Request::None;
    thread_.callResponse = core::Response::None;
    if (runtime::lastKeyCode() == runtime::KeyCode::RightMouse) {
        runtime::setLastKeyCode(runtime::KeyCode::None);
    }
}

void WindowProcedure::restorePosition() {
    if (!window_) {
        return;
    }
    RestoreWindowPosition(*window_, name_, IniFileName);
    positionRestored = true;
    window_->display();
}

bool WindowProcedure::handleCommon(const runtime::Event& event, bool selectFirst) {
    switch (event.kind) {
    case EventKind::OpenWindow:
        // Focus may arrive before this event; it sets `opened` too, which spares a second
        // first-time refresh.
        if (!opened) {
            refresh();
            opened = true;
        }
        if (selectFirst && !window_->controls().empty()) {
            window_->select(window_->controls().front()->field());
        }
        return true;
    case EventKind::GainFocus:
        // Set before refreshing because refresh returns early during an accept-all pass; the flag
        // then stays true.
        refreshPending = true;
        refresh();
        opened = true;
        return true;
    case EventKind::Rejected:
        runtime::errorBeep();
        window_->showRejected(event.field);
        return true;
    default:
        return false;
    }
}

void WindowProcedure::refresh() {
    if (window_->isAcceptingAll()) {
        return;
    }
    if (onRefresh) {
        onRefresh();
    }
    window_->display();
    refreshPending = false;
}

void WindowProcedure::resumeAfterCall() {
    // Undoes whatever the procedure did to activeRequest since takeRequest.
    activeRequest = entryRequest;
    refresh();
}

void WindowProcedure::end() {
    // Must precede close, since a closed window's place is not saved.
    if (positionRestored && window_ && !window_->isClosed()) {
        SaveWindowPosition(*window_, name_, IniFileName);
    }
    // A response of None is reported as Cancelled, so the caller gets a definite answer.
    thread_.callResponse =
        pendingResponse == core::Response::None ? core::Response::Cancelled : pendingResponse;
    if (window_) {
        window_->close();
    }
}

} // namespace vocalert::shell
