#include "scheduler/browse_reminders_window.h"

namespace vocalert::scheduler {

using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::Rect;

namespace {

ControlDescription button(runtime::FieldId field, const QString& label, const QString& text,
                          Rect at) {
    ControlDescription c;
    c.field = field;
    c.label = label;
    c.kind = ControlKind::Button;
    c.text = text;
    c.at = at;
    return c;
}

} // namespace

runtime::WindowDescription browseRemindersDescription() {
    runtime::WindowDescription d;
    d.label = QStringLiteral("BROWSEREMINDERS$QUICKWINDOW");
    d.title = QStringLiteral("Browse Reminders");
    d.kind = runtime::WindowKind::Document;
    d.font = runtime::FontDescription{.family = QStringLiteral("MS Sans Serif"), .pointSize = 8};
    d.at = Rect{-1, -1, 358, 191};
    // Its size as described is its smallest: the list grows with the window.
    d.resizable = true;
    d.maximizable = true;
    d.statusMessage = QStringLiteral("Browse reminders in selected sort order");
    // Escape closes dialogs; closing the list by habit would stop every reminder from
    // playing, with nothing to show for it. (Short enough for zone 1 to show whole.)
    d.escapeKeepsOpen = QStringLiteral("Reminders play only while this is open");
    // Ticks just after the start of every minute of the clock: the minute scan.
    d.timer = runtime::clockMinuteTimer();

    ControlDescription list;
    list.field = FieldBrowseList;
    list.label = QStringLiteral("?BROWSE:1");
    list.kind = ControlKind::List;
    list.at = Rect{8, 20, 342, 124};
    list.statusMessage = QStringLiteral("Browse Reminders in sorted order");
    list.accessibleName = QStringLiteral("Reminder List");
    list.picture = BrowseListFormat;
    // One page of the file at a time: the page engine fills it and drives its scroll bar.
    list.paged = true;

    ControlDescription change = button(FieldChange, QStringLiteral("?CHANGE:2"),
                                       QStringLiteral("&Change"), Rect{256, 148, 45, 14});
    change.defaultButton = true;

    ControlDescription tabs;
    tabs.field = FieldCurrentTab;
    tabs.label = QStringLiteral("?CURRENTTAB");
    tabs.kind = ControlKind::TabSheet;
    tabs.at = Rect{4, 4, 350, 162};
    tabs.items = {QStringLiteral("Sorted By Reminder"), QStringLiteral("Sorted By Date"),
                  QStringLiteral("Sorted By WaveFile")};
    tabs.accessibleName = QStringLiteral("Sort Order");

    d.controls = {
        list,
        button(FieldInsert, QStringLiteral("?INSERT"), QStringLiteral("&Insert"),
               Rect{207, 148, 45, 14}),
        change,
        button(FieldDelete, QStringLiteral("?DELETE:2"), QStringLiteral("&Delete"),
               Rect{305, 148, 45, 14}),
        tabs,
        button(FieldClose, QStringLiteral("?CLOSE"), QStringLiteral("Close"),
               Rect{256, 170, 45, 14}),
        button(FieldHelp, QStringLiteral("?HELP"), QStringLiteral("&Help"), Rect{305, 170, 45, 14}),
    };
    return d;
}

} // namespace vocalert::scheduler
