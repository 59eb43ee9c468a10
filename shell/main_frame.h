#pragma once
// Main: the procedure of the application frame. Its menu starts procedures that live in
// layers above this one (the reminder list, the help viewer), so the caller hands them in.

#include "core/thread.h"
#include "runtime/window_description.h"
#include "store/reminder_backend.h"

#include <functional>
#include <vector>

namespace vocalert::shell {

struct MainProcedures {
    core::Procedure logoScreen;      // called once before the frame's event loop
    core::Procedure browseReminders; // started on a new thread (menu item -6, toolbar -12)
    core::Procedure vocalertHelp;    // started on a new thread (menu item -10)
    core::Procedure aboutVocalert;   // called directly (menu item -11)
    core::Procedure speechVoice;     // started on a new thread (menu item -13)
    core::Procedure importCalendar;  // started on a new thread (menu item -23)
    core::Procedure exportCalendar;  // started on a new thread (menu item -24)
    // Opens the Missed Reminders window (menu item -15) unless one is open already (the
    // Window menu lists that one).
    std::function<void()> missedReminders;
    // The document windows that the frame's first size (no saved place) holds whole.
    std::vector<runtime::WindowDescription> documents;
    // The label of the list window's description: when one is open as the frame closes, the
    // next start opens one (browseReminders).
    QString listWindowLabel;
    // Start straight into the tray (the frame kept off the screen, no splash) where the
    // desktop has one; without a tray the frame shows as ever.
    bool startInTray = false;
    // The tray menu's New Reminder..., and its Again in 5 minutes for the last play (whether
    // there is one, and its snooze).
    std::function<void()> newReminder;
    std::function<bool()> lastPlayKnown;
    std::function<void()> againInFiveMinutes;
    // The tray icon's tooltip: "Next: " and the next reminder; empty when none.
    std::function<QString(store::ReminderBackend& store)> nextReminder;
};

// Field numbers of the frame's menu items and toolbar button.
enum class MainField : int {
    FieldPrintSetup = -1,
    FieldExit = -2,
    FieldCut = -3,
    FieldCopy = -4,
    FieldPaste = -5,
    FieldBrowseReminderList = -6,
    FieldTile = -7,
    FieldCascade = -8,
    FieldArrange = -9,
    FieldHelpVocalert = -10,
    FieldHelpAbout = -11,
    FieldScheduleButton = -12,
    FieldSpeechVoice = -13,
    FieldStartAtLogin = -14,
    FieldMissedReminders = -15,
    FieldKeepInTray = -16,
    // The tray icon's menu items and a click on the icon (shell/frame_tray.h).
    FieldTrayShow = -17, // also a double click on the icon
    FieldTrayClick = -18,
    FieldTrayExit = -19,
    FieldTrayNewReminder = -20,
    FieldTrayMissedReminders = -21,
    FieldTrayAgain = -22,
    FieldImportCalendar = -23,
    FieldExportCalendar = -24,
};
using enum MainField;

// The description MAIN$APPFRAME.
runtime::WindowDescription mainFrameDescription();

QCoro::Task<> Main(core::Thread& thread, MainProcedures procedures);

} // namespace vocalert::shell
