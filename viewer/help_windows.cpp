/*
 * Builds the viewer's three windows and its print report as plain values; nothing is opened here
 * and no state is shared. Each function fills a fresh description and returns it, using two small
 * helpers for the members that most controls have in common. The field ids set here are the ones
 * by which the window procedures look up controls and tell button events apart, so a control's id
 * and kind must keep matching those lookups.
 */
#include "viewer/help_windows.h"

#include "runtime/text_columns.h"

#include <algorithm>

namespace vocalert::viewer {

using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::Rect;

namespace {

// Sets the common members and leaves the rest at their defaults. A control that needs more is kept
// in a local and finished before it goes into d.controls, since the list takes a copy and later
// changes to the local would be lost.
ControlDescription control(runtime::FieldId field, const QString& label, ControlKind kind,
                           const QString& text, Rect at) {
    ControlDescription c;
    c.field = field;
    c.label = label;
    c.kind = kind;
    c.text = text;
    c.at = at;
    return c;
}

ControlDescription button(runtime::FieldId field, const QString& label, const QString& text,
                          Rect at) {
    return control(field, label, ControlKind::Button, text, at);
}

} // namespace

runtime::WindowDescription viewWindowDescription() {
    runtime::WindowDescription d;
    d.label = QStringLiteral("VOCALERTHELP$VIEWWINDOW");
    d.title = QStringLiteral("Vocalert Help Box");
    d.kind = runtime::WindowKind::Document;
    d.at = Rect{3, 7, 317, 160};
    d.resizable = true;
    d.maximizable = true;
    d.statusMessage = QStringLiteral("Enter search strings to find topic");

    ControlDescription box = control(FieldAsciiBox, QStringLiteral("?ASCIIBOX"), ControlKind::List,
                                     {}, Rect{8, 5, 301, 135});
    box.font = runtime::FontDescription{.family = QStringLiteral("Courier New"), .pointSize = 10};
    box.paged = false; // the list holds every line and scrolls by itself
    box.horizontalScrollBar = true;
    box.verticalScrollBar = true;
    box.statusMessage = QStringLiteral("Don't forget about the Find Buttons");
    box.accessibleName = QStringLiteral("Help Text");

    // The first width shows a whole line of the help text: the box grows to hold its
    // columns in its font, the window with it, and the buttons keep their place under the
    // box's right end.
    const int wider =
        std::max(0, runtime::listWidthForColumns(box.font, d.font, HelpLineColumns) - box.at.width);
    // For example, if the columns need a width of 340, wider is 340 - 301 = 39: the box becomes
    // 340 wide, the window 356, and Print moves from 130 to 169. If they need only 280, max()
    // gives 0 and the layout stays as written, so the box never shrinks.
    box.at.width += wider;
    d.at.width += wider;

    // The buttons start at 144, just below the box, which ends at 5 + 135 = 140. Only widths and
    // horizontal places depend on the font.
    d.controls = {
        box,
        button(FieldAsciiPrint, QStringLiteral("?ASCIIPRINT"), QStringLiteral("&Print"),
               Rect{130 + wider, 144, 35, 10}),
        button(FieldAsciiSearch, QStringLiteral("?ASCIISEARCH"), QStringLiteral("&Find..."),
               Rect{169 + wider, 144, 35, 10}),
        button(FieldAsciiRepeat, QStringLiteral("?ASCIIREPEAT"), QStringLiteral("Find Next"),
               Rect{208 + wider, 144, 39, 10}),
        button(FieldClose, QStringLiteral("?CLOSE"), QStringLiteral("&Close"),
               Rect{250 + wider, 144, 35, 10}),
    };
    return d;
}

// The title is a default, and both texts are empty, because readWithProgress() sets all three
// before it displays the window.
runtime::WindowDescription progressWindowDescription() {
    runtime::WindowDescription d;
    d.label = QStringLiteral("VOCALERTHELP$PROGRESSWINDOW");
    d.title = QStringLiteral("Progress...");
    d.kind = runtime::WindowKind::Dialog;
    d.at = Rect{-1, -1, 142, 59};
    d.centred = true;
    // This timer drives the load: readWithProgress() calls the reader once for each Timer event.
    // Without it the window would stay open with nothing read until the user cancelled.
    d.timer = runtime::intervalTimer(1);

    ControlDescription thermometer =
        control(FieldProgressThermometer, QStringLiteral("?PROGRESS:THERMOMETER"),
                ControlKind::Progress, {}, Rect{15, 15, 111, 12});
    thermometer.accessibleName = QStringLiteral("Progress"); // no prompt names it
    // The same range as the reader's percentage, so progressValue() goes to the bar without
    // scaling.
    thermometer.rangeLow = 0;
    thermometer.rangeHigh = 100;
    ControlDescription userString =
        control(FieldProgressUserString, QStringLiteral("?PROGRESS:USERSTRING"), ControlKind::Text,
                {}, Rect{0, 3, 141, 10});
    userString.centred = true;
    ControlDescription pctText = control(FieldProgressPctText, QStringLiteral("?PROGRESS:PCTTEXT"),
                                         ControlKind::Text, {}, Rect{0, 30, 141, 10});
    pctText.centred = true;

    d.controls = {
        thermometer,
        userString,
        pctText,
        button(FieldProgressCancel, QStringLiteral("?PROGRESS:CANCEL"), QStringLiteral("Cancel"),
               Rect{45, 42, 50, 15}),
    };
    return d;
}

// The entry, the two check boxes and the direction group carry no values here; askSearchSettings()
// binds them to the viewer's settings.
runtime::WindowDescription searchWindowDescription() {
    runtime::WindowDescription d;
    d.label = QStringLiteral("VOCALERTHELP$ASC1:SEARCHWINDOW");
    d.title = QStringLiteral("Searching Text...");
    d.kind = runtime::WindowKind::Dialog;
    d.at = Rect{43, 25, 267, 60};
    d.font = runtime::FontDescription{.family = QStringLiteral("MS Sans Serif"), .pointSize = 8};

    ControlDescription entry = control(FieldSearchString, QStringLiteral("?ASC1:SEARCHSTRING"),
                                       ControlKind::Entry, {}, Rect{53, 5, 149, 15});
    // Keeps the search text to the 20 characters that SearchSettings allows for.
    entry.picture = QStringLiteral("s20");

    ControlDescription direction =
        control(FieldDirection, QStringLiteral("?ASC1:DIRECTION"), ControlKind::OptionGroup,
                QStringLiteral("Direction"), Rect{111, 28, 81, 26});
    // Search() compares the stored direction with exactly "Down", trailing blanks aside, and takes
    // anything else as up. The value "Down" must therefore keep its spelling even if the label
    // beside it changes.
    direction.radios = {
        {.text = QStringLiteral("Up"), .value = QStringLiteral("Up"), .at = Rect{117, 39, -1, -1}},
        {.text = QStringLiteral("Down"),
         .value = QStringLiteral("Down"),
         .at = Rect{149, 39, -1, -1}},
    };

    ControlDescription search = button(FieldSearch, QStringLiteral("?ASC1:SEARCH"),
                                       QStringLiteral("Find"), Rect{208, 5, 53, 15});
    search.defaultButton = true;

    d.controls = {
        control(FieldTextPrompt, QStringLiteral("?ASC1:TEXTPROMPT"), ControlKind::Prompt,
                QStringLiteral("Find What:"), Rect{11, 5, -1, -1}),
        entry,
        control(FieldWholeWord, QStringLiteral("?ASC1:WHOLEWORD"), ControlKind::CheckBox,
                QStringLiteral("Match &Whole Word Only"), Rect{11, 30, -1, -1}),
        control(FieldMatchCase, QStringLiteral("?ASC1:MATCHCASE"), ControlKind::CheckBox,
                QStringLiteral("Match &Case"), Rect{11, 44, -1, -1}),
        direction,
        search,
        button(FieldCancelSearch, QStringLiteral("?ASC1:CANCELSEARCH"), QStringLiteral("Cancel"),
               Rect{208, 25, 53, 15}),
    };
    return d;
}

// Print() opens this report once and prints the detail band once for each line of the help text.
runtime::ReportDescription helpReportDescription() {
    runtime::ReportDescription r;
    r.label = QStringLiteral("VOCALERTHELP$ASC1:REPORT");
    r.jobName = QStringLiteral("Vocalert Help Box");
    r.font = runtime::FontDescription{.family = QStringLiteral("Fixedsys"), .pointSize = 9};
    r.area = runtime::ReportArea{.left = 1000, .top = 2500, .width = 6000, .height = 6000};
    // An area 6000 high holds 35 of these bands, 35 * 167 = 5845; a 36th would need 6012.
    r.detail.height = 167;
    // Print() passes a list of one text for each band, which matches the single control here. The
    // two must change together.
    r.detail.controls = {
        {.label = QStringLiteral("?QUEUE:ASCII"),
         .picture = QStringLiteral("s255"),
         .x = 104,
         .y = 0},
    };
    return r;
}

} // namespace vocalert::viewer
