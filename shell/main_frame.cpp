#include "shell/main_frame.h"

#include "runtime/clock.h"
#include "runtime/message_box.h"
#include "runtime/pictures.h"
#include "shell/procedure.h"

namespace vocalert::shell {

using runtime::EventKind;
using runtime::MenuItemDescription;
using runtime::StdAction;

namespace {

MenuItemDescription item(const char* text, const char* label, int field, const char* help,
                         StdAction action = StdAction::None) {
    MenuItemDescription m;
    m.text = QString::fromUtf8(text);
    m.label = QString::fromUtf8(label);
    m.field = field;
    m.statusMessage = QString::fromUtf8(help);
    m.action = action;
    return m;
}

MenuItemDescription separator() {
    MenuItemDescription m;
    m.separator = true;
    return m;
}

MenuItemDescription menu(const char* text, const char* help, std::vector<MenuItemDescription> items,
                         StdAction action = StdAction::None) {
    MenuItemDescription m;
    m.text = QString::fromUtf8(text);
    m.statusMessage = QString::fromUtf8(help);
    m.items = std::move(items);
    m.action = action;
    return m;
}

} // namespace

runtime::WindowDescription mainFrameDescription() {
    runtime::WindowDescription d;
    d.label = QStringLiteral("MAIN$APPFRAME");
    d.title = QStringLiteral("Vocalert");
    d.kind = runtime::WindowKind::Frame;
    d.icon = QStringLiteral("CALNDR2.ICO");
    d.font = runtime::FontDescription{.family = QStringLiteral("MS Sans Serif"), .pointSize = 8};
    d.at = runtime::Rect{-1, -1, 429, 232};
    d.resizable = true;
    d.maximizable = true;
    d.timerHundredths = 100;
    d.statusZones = {-1, 80, 120, 45};
    d.menu = {
        menu("&File", "",
             {item("&Print Setup ...", "?PRINTSETUP", FieldPrintSetup, "Setup printer",
                   StdAction::PrintSetup),
              separator(),
              item("E&xit", "?EXIT", FieldExit, "Exit this application", StdAction::Close)}),
        menu("&Edit", "",
             {item("Cu&t", "?CUT", FieldCut, "Remove item to Windows Clipboard", StdAction::Cut),
              item("&Copy", "?COPY", FieldCopy, "Copy item to Windows Clipboard", StdAction::Copy),
              item("&Paste", "?PASTE", FieldPaste, "Paste contents of Windows Clipboard",
                   StdAction::Paste)}),
        menu("&Window", "Create and Arrange windows",
             {item("Browse Reminder List", "?WINDOWBROWSEREMINDERLIST", FieldBrowseReminderList,
                   "Browse Reminder List"),
              item("T&ile", "?TILE", FieldTile, "Make all open windows visible", StdAction::Tile),
              item("&Cascade", "?CASCADE", FieldCascade, "Stack all open windows",
                   StdAction::Cascade),
              item("&Arrange Icons", "?ARRANGE", FieldArrange, "Align all window icons",
                   StdAction::ArrangeIcons)},
             StdAction::WindowList),
        menu("&Help", "Windows Help",
             {item("Vocalert", "?HELPITEM12", FieldHelpVocalert, ""),
              item("About Vocalert", "?HELPABOUTVOCALERT", FieldHelpAbout, "")}),
    };
    runtime::ControlDescription button;
    button.field = FieldScheduleButton;
    button.label = QStringLiteral("?BUTTON1");
    button.kind = runtime::ControlKind::Button;
    button.at = runtime::Rect{9, 2, 29, 24};
    button.icon = QStringLiteral("CALNDR2.ICO");
    button.tooltip = QStringLiteral("Schedule a Reminder");
    d.toolbar.height = 28;
    d.toolbar.width = 445;
    d.toolbar.controls = {button};
    return d;
}

QCoro::Task<> Main(runtime::Thread& thread, MainProcedures procedures) {
    WindowProcedure main(thread, QStringLiteral("Main"));
    runtime::Window& frame = main.open(mainFrameDescription());
    main.takeRequest();
    if (procedures.logoScreen) {
        co_await procedures.logoScreen(thread);
    }
    if (runtime::lastKeyCode() == runtime::KeyCode::RightMouse) {
        runtime::setLastKeyCode(runtime::KeyCode::None);
    }
    main.restorePosition();

    while (auto event = co_await frame.accept()) {
        if (main.handleCommon(*event, false)) {
            continue;
        }
        switch (event->kind) {
        case EventKind::Timer:
            frame.setStatusText(3, runtime::formatPicture(QStringLiteral("d4"), runtime::today()));
            frame.setStatusText(4,
                                runtime::formatPicture(QStringLiteral("t6"), runtime::timeOfDay()));
            break;
        case EventKind::Accepted:
            switch (event->field) {
            case FieldBrowseReminderList:
            case FieldScheduleButton:
                if (procedures.browseReminders) {
                    runtime::startThread(procedures.browseReminders);
                }
                main.resumeAfterCall();
                break;
            case FieldHelpVocalert:
                if (procedures.vocalertHelp) {
                    runtime::startThread(procedures.vocalertHelp);
                }
                main.resumeAfterCall();
                break;
            case FieldHelpAbout:
                if (procedures.aboutVocalert) {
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
    // Every other window ends first, as if its user had closed it, while the frame and the
    // desktop its document windows live on still stand.
    co_await runtime::closeDownAll();
    main.end();
}

} // namespace vocalert::shell
