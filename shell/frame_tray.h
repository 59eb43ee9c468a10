#pragma once
// The frame's part of the tray: the tray icon and its menu while the desktop has a tray,
// File > Keep Running in the Tray, and the frame going to the tray at its close box and
// back. While the frame is hidden the reminder list windows go on scanning; when none is
// open, one is opened (hidden with the frame) so that reminders still play.

#include "core/thread.h"
#include "runtime/event.h"
#include "runtime/tray_icon.h"
#include "store/reminder_backend.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace vocalert::runtime {
class Window;
}

namespace vocalert::shell {

struct FrameTrayProcedures {
    core::Procedure browseReminders;       // opens a list window
    QString listWindowLabel;               // the description label of a list window
    std::function<void()> newReminder;     // the form for a new reminder
    std::function<void()> missedReminders; // the Missed Reminders window
    // Whether a reminder has played since the start, and a snooze of the last one.
    std::function<bool()> lastPlayKnown;
    std::function<void()> againInFiveMinutes;
    // The tooltip's "Next: ..." text; empty when none is to come.
    std::function<QString(store::ReminderBackend& store)> nextReminder;
};

class FrameTray {
public:
    FrameTray(runtime::Window& frame, FrameTrayProcedures procedures);
    ~FrameTray();
    FrameTray(const FrameTray&) = delete;
    FrameTray& operator=(const FrameTray&) = delete;

    // Shows the icon where the desktop has a tray and sets the menu item to the setting, or
    // greys it with its reason where there is none. With `intoTray`, where there is a tray,
    // the frame is kept off the screen from its first display (true is then returned);
    // without a tray it shows as ever.
    bool start(bool intoTray);
    // After a start into the tray: opens a list window (hidden) unless `listComing` (one
    // is being opened already), so that reminders play, and says so.
    void startedInTray(bool listComing);
    // Takes the events that are the tray's: the close box while the tray is kept (the close
    // is cancelled and the frame goes to the tray), the tray menu's Show, Exit and the
    // click, and File > Keep Running in the Tray. True when `event` was taken. The frame's
    // timer keeps the tooltip up to date (and is left to the frame).
    bool handle(const runtime::Event& event);
    bool isHidden() const { return hidden_; }
    runtime::TrayIcon* icon() const { return icon_.get(); }

private:
    bool keeps() const;
    void hide();
    void openListIfNone(bool listComing);
    void refreshToolTip();
    void show();
    bool listOpen() const;

    runtime::Window& frame_;
    FrameTrayProcedures procedures_;
    std::unique_ptr<runtime::TrayIcon> icon_;
    std::vector<QPointer<runtime::Window>> hiddenWindows_; // other windows hidden with it
    QDateTime toolTipAt_; // when the tooltip was last brought up to date
    bool hidden_ = false;
};

} // namespace vocalert::shell
