#pragma once
// What a window is made of, written as data: the procedures open their windows from these
// descriptions. Geometry is in dialogue units of the window's font: x = du * average
// character width / 4, y = du * character height / 8.

#include "runtime/field_id.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace vocalert::runtime {

// A face, its size and style, as a window or control description names it. An empty family
// or a size of 0 takes the window's.
struct FontDescription {
    QString family;
    int pointSize = 0;
    bool bold = false;
    bool italic = false;
    QColor color; // invalid: the default text colour
};

// x, y, width, height in dialogue units. A width or height of -1 takes the natural size;
// an x or y of -1 lets the system choose (or centres a dialog when `centred`).
struct Rect {
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
};

enum class ControlKind {
    Button,
    Text,   // a static string
    Prompt, // a label for the next control
    Entry,
    Spin,
    CheckBox,
    List,
    TabSheet,
    Region, // an invisible area that reports the mouse entering and leaving
    Image,
    Progress,
    OptionGroup, // a group of radio buttons (ControlDescription::radios)
};

// One radio button of an option group: its text, the value it gives the group, its place.
struct RadioDescription {
    QString text;
    QString value;
    Rect at;
};

struct ControlDescription {
    FieldId field = 0;
    QString label; // "?OK"
    ControlKind kind = ControlKind::Text;
    QString text;
    Rect at;
    FontDescription font;
    QString icon; // image name among the program's resources ("CALNDR2.ICO")
    QString tooltip;
    QString statusMessage;
    // What assistive tools (a screen reader) call the control where nothing it shows says
    // what it does: an icon-only button, a "?", a list without a prompt. Empty: its own text,
    // or the text of the prompt before it (see Window's accessibility ties).
    QString accessibleName;
    // Entries and spins: "s30", "d1", "t3", "n3"... Lists: the list format
    // ("125L|M~Reminder~@s30@40L|M~Date~@d1@"); empty for a one-column list of plain lines.
    QString picture;
    bool disabled = false;
    bool transparent = false;
    bool defaultButton = false;
    bool centred = false; // centred text
    // Spins and progress bars: the range and the step; a spin whose range is empty
    // (low >= high) has no limits.
    qint64 rangeLow = 0;
    qint64 rangeHigh = 0;
    qint64 step = 1;
    QStringList items;                        // tab texts of a tab sheet
    std::vector<RadioDescription> radios;     // the radio buttons of an option group
    QString trueValue = QStringLiteral("1");  // check box: the bound value when ticked
    QString falseValue = QStringLiteral("0"); // ... and when cleared
    // Lists: whether the list holds every row itself and scrolls by itself (a list of
    // lines), or shows one page that its procedure fills and has a scroll bar of its own
    // whose moves it reports as scroll events (a page of a file; see ListControl).
    bool paged = false;
    bool horizontalScrollBar = false;
    bool verticalScrollBar = true;
};

// Standard actions that the runtime carries out itself.
enum class StdAction : int {
    None = 0,
    WindowList = 1,
    Tile = 2,
    Cascade = 3,
    ArrangeIcons = 4,
    Cut = 10,
    Copy = 11,
    Paste = 12,
    Close = 15,
    PrintSetup = 16,
};

struct MenuItemDescription {
    QString text; // with the accelerator mark "&"
    QString label;
    FieldId field = 0;
    QString statusMessage;
    StdAction action = StdAction::None;
    bool separator = false;
    bool checkable = false; // shows a check mark; the procedure sets it (Window::setMenuChecked)
    std::vector<MenuItemDescription> items; // a menu of the bar has items
};

struct ToolbarDescription {
    int height = 0;
    int width = 0;
    std::vector<ControlDescription> controls;
};

// What a window's timer follows. Each tick comes to the window's procedure as a Timer event.
enum class TimerKind {
    None,
    // Every so many hundredths of a second of elapsed time: paces work (the frame's second,
    // the splash's five seconds, a progress window's hundredth).
    Interval,
    // Just after each minute of the program's clock begins, with Event::minute naming that
    // minute; it follows the wall clock across sleep and clock changes (minute_timer.h).
    ClockMinute,
};

struct TimerDescription {
    TimerKind kind = TimerKind::None;
    int hundredths = 0; // an Interval timer's period
};

// A timer every `hundredths` hundredths of a second.
constexpr TimerDescription intervalTimer(int hundredths) {
    return {.kind = TimerKind::Interval, .hundredths = hundredths};
}
// A timer that ticks with the minutes of the program's clock.
constexpr TimerDescription clockMinuteTimer() {
    return {.kind = TimerKind::ClockMinute};
}

enum class WindowKind {
    Frame,    // the application frame: menu, toolbar, status bar, a desktop for documents
    Document, // a child window inside the frame
    Dialog,   // a window of its own
};

struct WindowDescription {
    QString label; // "MAIN$APPFRAME"
    QString title;
    WindowKind kind = WindowKind::Dialog;
    Rect at;
    FontDescription font{.family = QStringLiteral("MS Sans Serif"), .pointSize = 8};
    QString icon;
    TimerDescription timer;
    std::vector<int> statusZones; // widths in dialogue units; -1: the rest of the bar
    QString statusMessage;        // zone 1 while no control shows its own
    bool resizable = false;
    bool maximizable = false;
    bool centred = false;
    bool modal = false;
    // Any key pressed or mouse button clicked on the window comes as an AlertKey event of
    // field 0 (Event::key: KeyCode::OtherKey or LeftMouse), for a window that has no
    // control to take them (the splash).
    bool reportsAnyKey = false;
    // The fields in the order Tab visits them (and a prompt passes the focus on), where
    // the order of the controls is not the order a person reads the window in; the
    // controls not named follow in their own order. Empty: the controls' order.
    std::vector<FieldId> tabOrder;
    // Escape presses the window's Cancel or Close button, unless this is set: then Escape
    // closes nothing and zone 1 of the frame's status bar shows this text (a window whose
    // closing stops something the user would miss, such as the reminders playing).
    QString escapeKeepsOpen;
    std::vector<MenuItemDescription> menu;
    ToolbarDescription toolbar;
    std::vector<ControlDescription> controls;
};

} // namespace vocalert::runtime
