/*
 * Puts the frame behind a tray icon and decides when closing it means hiding it. start creates the
 * icon; where there is no tray icon_ stays null, and the other methods allow for that. Events
 * enter through handle, which shows or hides the windows, changes the setting or calls one of the
 * procedures given at construction. hide and show work as a pair over hidden_ and the list of
 * windows hidden along with the frame.
 */
#include "shell/frame_tray.h"

#include "runtime/window.h"
#include "shell/main_frame.h"
#include "shell/program_store.h"
#include "shell/tray_setting.h"
#include "shell/window_position.h"

#include <algorithm>

namespace vocalert::shell {

using runtime::EventKind;

namespace {

constexpr qint64 ToolTipEveryMs = 5000;

const QString NoTrayReason = QStringLiteral("This desktop has no system tray to keep running in");

// Each entry but the separator carries the field number that handle switches on, so a new entry
// needs a case there too.
std::vector<runtime::MenuItemDescription> trayMenu() {
    return {
        {.text = QStringLiteral("&Show Vocalert"),
         .field = FieldTrayShow,
         .statusMessage = QStringLiteral("Show the Vocalert window")},
        {.text = QStringLiteral("&New Reminder..."),
         .field = FieldTrayNewReminder,
         .statusMessage = QStringLiteral("Add a reminder")},
        {.text = QStringLiteral("&Missed Reminders"),
         .field = FieldTrayMissedReminders,
         .statusMessage = QStringLiteral("Reminders whose time passed unplayed")},
        {.text = QStringLiteral("&Again in 5 minutes"),
         .field = FieldTrayAgain,
         .statusMessage = QStringLiteral("Play the reminder that played last again in 5 minutes")},
        {.separator = true},
        {.text = QStringLiteral("E&xit"),
         .field = FieldTrayExit,
         .statusMessage = QStringLiteral("Exit this application")},
    };
}

} // namespace

FrameTray::FrameTray(runtime::Window& frame, FrameTrayProcedures procedures)
    : frame_(frame), procedures_(std::move(procedures)) {}

FrameTray::~FrameTray() = default;

bool FrameTray::start(bool intoTray) {
    if (!runtime::systemTrayAvailable()) {
        // With icon_ still null, keeps() is false from here on and the close box really closes the
        // frame.
        frame_.setMenuChecked(FieldKeepInTray, false);
        frame_.setMenuEnabled(FieldKeepInTray, false, NoTrayReason);
        return false;
    }
    icon_ = std::make_unique<runtime::TrayIcon>(frame_, frame_.description().icon, trayMenu(),
                                                FieldTrayClick, FieldTrayShow);
    frame_.setMenuChecked(FieldKeepInTray, keepsRunningInTray(IniFileName));
    // The callback holds this, which stays valid because the object cannot be copied or moved and
    // owns the icon.
    icon_->setBeforeMenu([this] {
        icon_->setItemEnabled(FieldTrayAgain,
                              procedures_.lastPlayKnown && procedures_.lastPlayKnown());
    });
    icon_->setItemEnabled(FieldTrayAgain, false);
    if (intoTray) {
        // Not done through hide(): no other windows are recorded and no list is opened here.
        // startedInTray sees to the list later.
        frame_.setHidden(true);
        hidden_ = true;
    }
    return intoTray;
}

void FrameTray::startedInTray(bool listComing) {
    openListIfNone(listComing);
}

void FrameTray::openListIfNone(bool listComing) {
    // The test of icon_ also guards the message below, as startedInTray may be called where there
    // is no tray.
    if (listComing || listOpen() || !procedures_.browseReminders || !icon_) {
        return;
    }
    // The list window scans the reminders: without one nothing would play.
    core::startThread(procedures_.browseReminders);
    icon_->showMessage(QStringLiteral("Vocalert"),
                       QStringLiteral("Vocalert keeps running in the tray. A reminder list "
                                      "was opened so that reminders play."));
}

// Asked afresh each time: the tray can go away while the program runs, and a frame hidden then
// would have no icon to bring it back.
bool FrameTray::keeps() const {
    return icon_ && runtime::systemTrayAvailable() && keepsRunningInTray(IniFileName);
}

bool FrameTray::listOpen() const {
    const std::vector<runtime::Window*> open = runtime::openWindows();
    return std::any_of(open.begin(), open.end(), [&](runtime::Window* w) {
        return w->description().label == procedures_.listWindowLabel;
    });
}

void FrameTray::hide() {
    // A second pass would empty hiddenWindows_ and then skip the windows already hidden, so show()
    // could no longer bring them back.
    if (hidden_) {
        return;
    }
    hiddenWindows_.clear();
    for (runtime::Window* w : runtime::openWindows()) {
        // Windows that are hidden already are left out, so that show() does not bring up one that
        // was hidden for another reason.
        if (w != &frame_ && w->isShown() && !w->isHidden()) {
            w->setHidden(true);
            // Asks the window again, as only one that did become hidden is to be shown later.
            if (w->isHidden()) {
                hiddenWindows_.emplace_back(w);
            }
        }
    }
    frame_.setHidden(true);
    hidden_ = true;
    openListIfNone(false);
}

void FrameTray::show() {
    if (icon_) {
        icon_->setMarked(false);
    }
    if (!hidden_) {
        frame_.setHidden(false);
        return;
    }
    hidden_ = false;
    frame_.setHidden(false);
    // A window may have gone while the frame was hidden: the QPointer is null once it is
    // destroyed, and isClosed() covers one that is closed but still exists.
    for (const QPointer<runtime::Window>& w : hiddenWindows_) {
        if (w && !w->isClosed()) {
            w->setHidden(false);
        }
    }
    hiddenWindows_.clear();
}

void FrameTray::refreshToolTip() {
    // Every few seconds: a reminder added or played shows soon, and the file is not read
    // on every tick of the frame's timer.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A tick 4999 ms after the last refresh returns here, one at 5000 ms goes on. The last test is
    // for a clock set back: an hour back gives a negative difference, which would otherwise keep
    // the old text for that hour.
    if (!icon_ ||
        (toolTipAt_.isValid() && toolTipAt_.msecsTo(now) < ToolTipEveryMs && toolTipAt_ <= now)) {
        return;
    }
    toolTipAt_ = now;
    const QString next =
        procedures_.nextReminder ? procedures_.nextReminder(programStore()) : QString();
    icon_->setToolTip(next.isEmpty() ? QStringLiteral("Vocalert") : next);
}

bool FrameTray::handle(const runtime::Event& event) {
    if (event.kind == EventKind::Timer) {
        refreshToolTip();
        return false;
    }
    if (event.kind == EventKind::CloseWindow) {
        // Only the close box leads to the tray. A close posted by Exit falls through to the frame
        // and ends it.
        if (event.byCloseBox && keeps()) {
            // The close under way has to be called off, or the frame would go on closing after it
            // was hidden.
            frame_.cancelClose();
            hide();
            return true;
        }
        return false;
    }
    if (event.kind != EventKind::Accepted) {
        return false;
    }
    switch (event.field.as<MainField>()) {
    case FieldKeepInTray: {
        if (!icon_) {
            frame_.setMenuChecked(FieldKeepInTray, false);
            return true;
        }
        // Flips the setting read from the INI file, not the menu's mark, so a mark that is out of
        // step cannot reverse the choice.
        setKeepRunningInTray(IniFileName, !keepsRunningInTray(IniFileName));
        // The mark shows what is kept, whatever the writing achieved.
        frame_.setMenuChecked(FieldKeepInTray, keepsRunningInTray(IniFileName));
        return true;
    }
    case FieldTrayShow:
        show();
        return true;
    case FieldTrayClick:
        // Hides a frame that shows, where the tray is kept; else shows it (raised).
        if (!hidden_ && keeps()) {
            hide();
        } else {
            show();
        }
        return true;
    case FieldTrayNewReminder:
        // The form opens over the frame's windows: the frame shows first.
        show();
        if (procedures_.newReminder) {
            procedures_.newReminder();
        }
        return true;
    case FieldTrayMissedReminders:
        show();
        if (procedures_.missedReminders) {
            procedures_.missedReminders();
        }
        return true;
    case FieldTrayAgain:
        // Tested again although the menu greys the item, since the event may arrive without that.
        if (procedures_.lastPlayKnown && procedures_.lastPlayKnown() &&
            procedures_.againInFiveMinutes) {
            procedures_.againInFiveMinutes();
        }
        return true;
    case FieldTrayExit:
        // As File > Exit: the frame's loop ends and closes every window.
        frame_.post(EventKind::CloseWindow);
        return true;
    default:
        return false;
    }
}

} // namespace vocalert::shell
