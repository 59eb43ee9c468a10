/*
 * Describes the application's main window, with its menu, toolbar button and status bar, and runs
 * it from opening to shutdown. The coroutine opens the window, starts the tray part, shows the
 * splash unless it started in the tray, restores the saved place and then loops over events. An
 * event goes first to the common handling, then to the tray, and only then to the switch on field
 * numbers, which runs procedures the caller handed in. After the loop, the list window's state is
 * recorded before the other windows close, and the frame ends last.
 */
#include "shell/main_frame.h"

#include "core/clock.h"
#include "core/pictures.h"
#include "runtime/message_box.h"
#include "shell/frame_tray.h"
#include "shell/list_at_start.h"
#include "shell/login_start.h"
#include "shell/procedure.h"
#include "shell/window_position.h"

#include <algorithm>

namespace vocalert::shell {

using runtime::EventKind;
using runtime::MenuItemDescription;
using runtime::StdAction;

namespace {

// Builds a plain menu entry. It has no parameter for check marks, separators or submenus, so
// entries that need those are written out in full in the description below.
MenuItemDescription item(QString text, QString label, runtime::FieldId field, QString help,
                         StdAction action = StdAction::None) {
    return {.text = std::move(text),
            .label = std::move(label),
            .field = field,
            .statusMessage = std::move(help),
            .action = action};
}

} // namespace

// Entries without a StdAction reach the program as Accepted events carrying their field number, so
// a new one needs a case in Main or handling in the tray; otherwise it falls to the default branch
// and does nothing. The timer set here drives the date and time that Main writes into status zones
// 3 and 4, so the zone list must keep at least four entries.
runtime::WindowDescription mainFrameDescription() {
    return {
        .label = QStringLiteral("MAIN$APPFRAME"),
        .title = QStringLiteral("Vocalert"),
        .kind = runtime::WindowKind::Frame,
        .at = {-1, -1, 429, 232},
        .font = {.family = QStringLiteral("MS Sans Serif"), .pointSize = 8},
        .icon = QStringLiteral("CALNDR2.ICO"),
        .timer = runtime::intervalTimer(100),
        .statusZones = {-1, 80, 120, 45},
        .resizable = true,
        .maximizable = true,
        .menu =
            {
                {.text = QStringLiteral("&File"),
                 .items =
                     {
                         item(QStringLiteral("&Print Setup ..."), QStringLiteral("?PRINTSETUP"),
                              FieldPrintSetup, QStringLiteral("Setup printer"),
                              StdAction::PrintSetup),
                         item(QStringLiteral("&Import Calendar..."),
                              QStringLiteral("?IMPORTCALENDAR"), FieldImportCalendar,
                              QStringLiteral("Make reminders of the events of an iCalendar file")),
                         item(QStringLiteral("&Export Calendar..."),
                              QStringLiteral("?EXPORTCALENDAR"), FieldExportCalendar,
                              QStringLiteral(
                                  "Write every reminder, or the list's highlighted one, to an "
                                  "iCalendar file")),
                         item(QStringLiteral("Speech &Voice..."), QStringLiteral("?SPEECHVOICE"),
                              FieldSpeechVoice,
                              QStringLiteral("Choose the voice that speaks reminder texts")),
                         {.text = QStringLiteral("Start at &Login"),
                          .label = QStringLiteral("?STARTATLOGIN"),
                          .field = FieldStartAtLogin,
                          .statusMessage = QStringLiteral("Start Vocalert when you log in"),
                          .checkable = true},
                         {.text = QStringLiteral("Keep Running in the &Tray"),
                          .label = QStringLiteral("?KEEPINTRAY"),
                          .field = FieldKeepInTray,
                          .statusMessage = QStringLiteral(
                              "Closing the window keeps Vocalert reminding from the tray"),
                          .checkable = true},
                         {.separator = true},
                         item(QStringLiteral("E&xit"), QStringLiteral("?EXIT"), FieldExit,
                              QStringLiteral("Exit this application"), StdAction::Close),
                     }},
                {.text = QStringLiteral("&Edit"),
                 .items =
                     {
                         item(QStringLiteral("Cu&t"), QStringLiteral("?CUT"), FieldCut,
                              QStringLiteral("Remove item to Windows Clipboard"), StdAction::Cut),
                         item(QStringLiteral("&Copy"), QStringLiteral("?COPY"), FieldCopy,
                              QStringLiteral("Copy item to Windows Clipboard"), StdAction::Copy),
                         item(QStringLiteral("&Paste"), QStringLiteral("?PASTE"), FieldPaste,
                              QStringLiteral("Paste contents of Windows Clipboard"),
                              StdAction::Paste),
                     }},
                {.text = QStringLiteral("&Window"),
                 .statusMessage = QStringLiteral("Create and Arrange windows"),
                 .action = StdAction::WindowList,
                 .items =
                     {
                         item(QStringLiteral("Browse Reminder List"),
                              QStringLiteral("?WINDOWBROWSEREMINDERLIST"), FieldBrowseReminderList,
                              QStringLiteral("Browse Reminder List")),
                         item(QStringLiteral("&Missed Reminders"),
                              QStringLiteral("?WINDOWMISSEDREMINDERS"), FieldMissedReminders,
                              QStringLiteral("Reminders whose time passed unplayed")),
                         item(QStringLiteral("T&ile"), QStringLiteral("?TILE"), FieldTile,
                              QStringLiteral("Make all open windows visible"), StdAction::Tile),
                         item(QStringLiteral("&Cascade"), QStringLiteral("?CASCADE"), FieldCascade,
                              QStringLiteral("Stack all open windows"), StdAction::Cascade),
                         item(QStringLiteral("&Arrange Icons"), QStringLiteral("?ARRANGE"),
                              FieldArrange, QStringLiteral("Align all window icons"),
                              StdAction::ArrangeIcons),
                     }},
                {.text = QStringLiteral("&Help"),
                 .statusMessage = QStringLiteral("Windows Help"),
                 .items =
                     {
                         item(QStringLiteral("Vocalert"), QStringLiteral("?HELPITEM12"),
                              FieldHelpVocalert, QString()),
                         item(QStringLiteral("About Vocalert"),
                              QStringLiteral("?HELPABOUTVOCALERT"), FieldHelpAbout, QString()),
                     }},
            },
        .toolbar =
            {
                .height = 28,
                .width = 445,
                .controls = {{
                    .field = FieldScheduleButton,
                    .label = QStringLiteral("?BUTTON1"),
                    .kind = runtime::ControlKind::Button,
                    .at = {9, 2, 29, 24},
                    .icon = QStringLiteral("CALNDR2.ICO"),
                    .tooltip = QStringLiteral("Schedule a Reminder"),
                    .accessibleName = QStringLiteral("Browse Reminder List"),
                }},
            },
    };
}

// `procedures` is taken by value so that the coroutine keeps its own copy across every suspension.
// `thread` is only a reference and must outlive the whole run.
QCoro::Task<> Main(core::Thread& thread, MainProcedures procedures) {
    WindowProcedure main(thread, QStringLiteral("Main"));
    runtime::Window& frame = main.open(mainFrameDescription());
    main.takeRequest();
    // The procedures are passed without being moved, because the event loop below still calls
    // several of them. The tray is declared after `main` and so is destroyed before it, while the
    // window object that `main` owns still exists.
    FrameTray tray(frame, {.browseReminders = procedures.browseReminders,
                           .listWindowLabel = procedures.listWindowLabel,
                           .newReminder = procedures.newReminder,
                           .missedReminders = procedures.missedReminders,
                           .lastPlayKnown = procedures.lastPlayKnown,
                           .againInFiveMinutes = procedures.againInFiveMinutes,
                           .nextReminder = procedures.nextReminder});
    // The request and the outcome can differ: `startInTray` only asks, and the steps below go by
    // `inTray`, so a start that found no tray still shows the splash.
    const bool inTray = tray.start(procedures.startInTray);
    if (procedures.logoScreen && !inTray) {
        // Awaited, so the saved place is not restored and no event is taken until the splash has
        // finished.
        co_await procedures.logoScreen(thread);
    }
    // takeRequest cleared this key code before the splash ran; a right click made during the
    // splash would otherwise still be pending when the loop starts.
    if (runtime::lastKeyCode() == runtime::KeyCode::RightMouse) {
        runtime::setLastKeyCode(runtime::KeyCode::None);
    }
    // The first size holds a list window and the help viewer whole; a saved place, where
    // there is one, comes after.
    frame.holdDocuments(procedures.documents);
    // This also marks the position as restored, without which `main.end()` would not save the
    // frame's place at exit.
    main.restorePosition();
    frame.setMenuChecked(FieldStartAtLogin, startsAtLogin());
    // Reads back what the end of an earlier run recorded through keepListOpenAtExit, from the same
    // INI file.
    const bool listBack = procedures.browseReminders && listWasOpenAtExit(IniFileName);
    if (listBack) {
        // Started on its own thread and not awaited, so the frame goes straight on to its event
        // loop.
        core::startThread(procedures.browseReminders);
    }
    if (inTray) {
        tray.startedInTray(listBack);
    }

    // The loop ends when accept yields no event; everything below it is the shutdown.
    while (auto event = co_await frame.accept()) {
        // The order matters: an event that handleCommon takes, such as gaining focus, never
        // reaches the tray, and one that the tray takes never reaches the switch. The `false`
        // keeps the opening of the frame from selecting its first control.
        if (main.handleCommon(*event, false) || tray.handle(*event)) {
            continue;
        }
        switch (event->kind) {
        case EventKind::Timer:
            frame.setStatusText(3, core::formatPicture(QStringLiteral("d4"), core::today()));
            frame.setStatusText(4, core::formatPicture(QStringLiteral("t6"), core::timeOfDay()));
            break;
        case EventKind::Accepted:
            // Menu items and the toolbar button share one set of field numbers, which lets the
            // button and the Browse Reminder List item use the same case.
            switch (event->field.as<MainField>()) {
            case FieldBrowseReminderList:
            case FieldScheduleButton:
                if (procedures.browseReminders) {
                    core::startThread(procedures.browseReminders);
                }
                // startThread does not wait for the procedure to finish, so this refresh follows
                // the start at once, not the closing of the list. It also runs when no procedure
                // was handed in.
                main.resumeAfterCall();
                break;
            case FieldHelpVocalert:
                if (procedures.vocalertHelp) {
                    core::startThread(procedures.vocalertHelp);
                }
                main.resumeAfterCall();
                break;
            case FieldMissedReminders:
                if (procedures.missedReminders) {
                    // Called directly on the frame's own thread, unlike its neighbours; the
                    // function itself deals with a window that is already open.
                    procedures.missedReminders();
                }
                main.resumeAfterCall();
                break;
            case FieldSpeechVoice:
                if (procedures.speechVoice) {
                    core::startThread(procedures.speechVoice);
                }
                main.resumeAfterCall();
                break;
            case FieldImportCalendar:
                if (procedures.importCalendar) {
                    core::startThread(procedures.importCalendar);
                }
                main.resumeAfterCall();
                break;
            case FieldExportCalendar:
                if (procedures.exportCalendar) {
                    core::startThread(procedures.exportCalendar);
                }
                main.resumeAfterCall();
                break;
            case FieldStartAtLogin: {
                // The choice is the opposite of the present state of the login entry, not of the
                // menu's mark. With no entry, startsAtLogin() is false and `wanted` becomes true;
                // with an entry, `wanted` is false and the entry is to be removed.
                const bool wanted = !startsAtLogin();
                const LoginStart start = loginStartOfThisProgram();
                // A refusal only stops turning the entry on. Turning it off skips this test and
                // goes to setStartAtLogin, so an existing entry can still be removed when this
                // program could not be registered.
                if (wanted && !start.refusal.isEmpty()) {
                    runtime::MessageBoxRequest box;
                    box.text = start.refusal;
                    box.caption = QStringLiteral("Start at Login");
                    box.icon = runtime::BoxIcon::Exclamation;
                    co_await runtime::messageBox(box, &frame);
                } else if (!setStartAtLogin(wanted, start)) {
                    runtime::MessageBoxRequest box;
                    // Both values go into one arg call, which fills the places in a single pass.
                    // With chained calls, a path containing "%2" would have that part replaced as
                    // well.
                    box.text = QStringLiteral("The login entry %1 could not be %2.")
                                   .arg(loginStartEntryPath(), wanted ? QStringLiteral("written")
                                                                      : QStringLiteral("removed"));
                    box.caption = QStringLiteral("Start at Login");
                    box.icon = runtime::BoxIcon::Exclamation;
                    co_await runtime::messageBox(box, &frame);
                }
                // The mark shows what is on disk, whatever the choice achieved.
                frame.setMenuChecked(FieldStartAtLogin, startsAtLogin());
                main.resumeAfterCall();
                break;
            }
            case FieldHelpAbout:
                if (procedures.aboutVocalert) {
                    // Awaited on this thread, so the loop takes no further event until the About
                    // procedure returns.
                    co_await procedures.aboutVocalert(thread);
                }
                main.resumeAfterCall();
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    // Without a label the list window cannot be recognised, so nothing is recorded and the INI
    // file keeps its earlier state.
    if (!procedures.listWindowLabel.isEmpty()) {
        // This must come before closeDownAll below: once that has closed the other windows, the
        // list would be counted as closed on every exit and would not come back at the next start.
        const std::vector<runtime::Window*> open = runtime::openWindows();
        const bool listOpen = std::any_of(open.begin(), open.end(), [&](runtime::Window* w) {
            return w->description().label == procedures.listWindowLabel;
        });
        // Recorded in both cases, so that a list closed during this run does not reopen because of
        // an earlier exit.
        keepListOpenAtExit(IniFileName, listOpen);
    }
    // Every other window ends first, as if its user had closed it, while the frame and the
    // desktop its document windows live on still stand.
    co_await core::closeDownAll();
    // Saves the frame's place if the window is not closed yet, sets the thread's response and
    // closes the window. Nothing may use the frame for display after this.
    main.end();
}

} // namespace vocalert::shell
