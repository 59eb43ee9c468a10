#pragma once
// The pattern every window procedure follows: the prologue (open the window, take the
// request, restore the window's position), the events every window handles the same way
// (window opened, gain focus, rejected input, refresh) and the epilogue (save the position,
// give the response, close the window). A procedure keeps one WindowProcedure and calls its
// steps in the order its own description gives.

#include "core/thread.h"
#include "runtime/window.h"

#include <QString>

#include <functional>
#include <memory>

namespace vocalert::shell {

class WindowProcedure {
public:
    // `name` is the procedure's name, also its section of the INI file.
    WindowProcedure(core::Thread& thread, QString name);
    ~WindowProcedure();
    WindowProcedure(const WindowProcedure&) = delete;
    WindowProcedure& operator=(const WindowProcedure&) = delete;

    // Prologue step: open the window from its description.
    runtime::Window& open(const runtime::WindowDescription& description);

    // Prologue step: copy the caller's request into ActiveRequest and EntryRequest, start the
    // response as cancelled, clear the thread's call words, and drop a pending right-button
    // key code.
    void takeRequest();

    // Prologue step: restore the window's position and size from the INI file, note that it
    // was done, and display the window.
    void restorePosition();

    // The common events. Returns true when `event` was one of them and has been handled.
    // Window opened: refresh the first time, then (unless `selectFirst` is false, as for the
    // frame) select control 1. Gain focus: refresh. Rejected: beep and redisplay the control.
    bool handleCommon(const runtime::Event& event, bool selectFirst = true);

    // Redisplays every control (unless the accept-all pass runs) after `onRefresh`.
    void refresh();
    std::function<void()> onRefresh;

    // After a procedure it called or started returns: take the request back from the kept
    // copy and refresh the window.
    void resumeAfterCall();

    // Epilogue: save the position (if it was restored), set the thread's CallResponse, and
    // close the window.
    void end();

    runtime::Window& window() { return *window_; }
    core::Thread& thread() { return thread_; }
    const QString& name() const { return name_; }

    core::Request activeRequest = core::Request::None;
    core::Request entryRequest = core::Request::None;
    core::Response pendingResponse = core::Response::Cancelled;
    bool opened = false;
    bool refreshPending = false;
    bool positionRestored = false;

private:
    core::Thread& thread_;
    QString name_;
    std::unique_ptr<runtime::Window> window_;
};

} // namespace vocalert::shell
