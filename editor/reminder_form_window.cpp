#include "editor/reminder_form_window.h"

#include "runtime/date_time.h"

#include <QColor>

namespace vocalert::editor {

using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::FontDescription;
using runtime::Rect;

namespace {

const FontDescription DataFont{.family = QStringLiteral("MS Sans Serif"), .pointSize = 12};

ControlDescription control(int field, const QString& label, ControlKind kind, Rect at) {
    ControlDescription c;
    c.field = field;
    c.label = label;
    c.kind = kind;
    c.at = at;
    return c;
}

ControlDescription prompt(int field, const QString& label, const QString& text, Rect at,
                          FontDescription font = DataFont) {
    ControlDescription c = control(field, label, ControlKind::Prompt, at);
    c.text = text;
    c.font = std::move(font);
    return c;
}

ControlDescription text(int field, const QString& label, const QString& content, Rect at) {
    ControlDescription c = control(field, label, ControlKind::Text, at);
    c.text = content;
    return c;
}

ControlDescription spin(int field, const QString& label, const QString& picture, Rect at,
                        const QString& statusMessage, const QString& tooltip) {
    ControlDescription c = control(field, label, ControlKind::Spin, at);
    c.picture = picture;
    c.font = DataFont;
    c.statusMessage = statusMessage;
    c.tooltip = tooltip;
    return c;
}

// A button with an icon over its text, 38 by 33 units, along the bottom of the form.
ControlDescription iconButton(int field, const QString& label, const QString& caption,
                              const QString& icon, int x, const QString& statusMessage,
                              const QString& tooltip) {
    ControlDescription c = control(field, label, ControlKind::Button, Rect{x, 113, 38, 33});
    c.text = caption;
    c.icon = icon;
    c.statusMessage = statusMessage;
    c.tooltip = tooltip;
    return c;
}

} // namespace

runtime::WindowDescription reminderUpdateFormDescription() {
    runtime::WindowDescription d;
    d.label = ReminderFormLabel;
    d.title = QStringLiteral("Add / Edit Reminder");
    // A window of its own rather than a child of the frame: the frame opens smaller than
    // the form, whose buttons along its bottom would then be cut off.
    d.kind = runtime::WindowKind::Dialog;
    d.at = Rect{-1, -1, 227, 153};
    d.font = FontDescription{.family = QStringLiteral("Arial"), .pointSize = 10};

    ControlDescription word =
        control(FieldWord, QStringLiteral("?REM:WORD"), ControlKind::Entry, Rect{51, 7, 127, 13});
    word.picture = QStringLiteral("s30");
    word.font = DataFont;
    word.statusMessage = QStringLiteral("Reminder to play");
    word.tooltip =
        QStringLiteral("Enter the reminder to play through your sound card and speakers.");

    ControlDescription help =
        control(FieldHelp, QStringLiteral("?HELP"), ControlKind::Button, Rect{205, 113, 16, 33});
    help.text = QStringLiteral("?");
    help.tooltip = QStringLiteral("Help");
    // A display face for the one character; the face itself is free to choose, so one that
    // comes with the standard PostScript fonts, shown in the window's own face where absent.
    help.font = FontDescription{
        .family = QStringLiteral("Z003"), .pointSize = 36, .bold = true, .color = QColor(Qt::red)};

    ControlDescription date = spin(
        FieldDate, QStringLiteral("?REM:DATE"), QStringLiteral("d1"), Rect{105, 27, 53, 12},
        QStringLiteral("Enter date to play reminder."),
        QStringLiteral("Enter a date if you want the reminder to be played on a specific date."));

    ControlDescription time = spin(FieldTime, QStringLiteral("?REM:TIME"), QStringLiteral("t3"),
                                   Rect{105, 43, 53, 12}, QStringLiteral("Enter time of reminder."),
                                   QStringLiteral("Enter a specific time to begin playing this "
                                                  "reminder."));
    time.rangeLow = runtime::FirstTime;
    time.rangeHigh = runtime::LastTime;
    time.step = runtime::TimeUnitsPerMinute;

    ControlDescription repeats =
        spin(FieldRepeatNum, QStringLiteral("?REM:REPEATNUM"), QStringLiteral("n3"),
             Rect{127, 59, 31, 12}, QStringLiteral("Number of times to repeat this reminder."),
             QStringLiteral("Enter the number of times to repeat this reminder."));
    // The count is one byte in the record: a spin without limits would step from 0 to -1
    // and store 255, or from 255 to 256 and store 0.
    repeats.rangeLow = 0;
    repeats.rangeHigh = 255;

    ControlDescription recordTime =
        spin(FieldRecordTime, QStringLiteral("?RECORDTIME"), QStringLiteral("n13"),
             Rect{112, 75, 46, 12}, QString(),
             QStringLiteral("Currently, Windows only allows a five second record time."));
    recordTime.rangeLow = 1;
    recordTime.rangeHigh = 5;

    ControlDescription deleteAfter =
        control(FieldDeleteReminder, QStringLiteral("?REM:DELETEREMINDER"), ControlKind::CheckBox,
                Rect{33, 90, -1, -1});
    deleteAfter.text = QStringLiteral("Delete reminder after playing");
    deleteAfter.font = DataFont;
    deleteAfter.trueValue = QStringLiteral("1");
    deleteAfter.falseValue = QStringLiteral("0");
    deleteAfter.statusMessage = QStringLiteral("Delete after playing all repeats");
    deleteAfter.tooltip = QStringLiteral("Check here if this is a one time entry. The reminder "
                                         "will be deleted after playing all repeats.");

    ControlDescription reset =
        control(FieldReset, QStringLiteral("?RESET"), ControlKind::Button, Rect{193, 6, 18, 16});
    reset.icon = QStringLiteral("CLOCK.ICO");
    reset.tooltip =
        QStringLiteral("Press this button to reset Date and Time to current system settings.");

    ControlDescription record = iconButton(
        FieldRecord, QStringLiteral("?RECORD"), QStringLiteral("&Record"),
        QStringLiteral("RCDNG.ICO"), 5, QStringLiteral("Record/Stop Button"),
        QStringLiteral("Press this button to begin recording this reminder. When finished, "
                       "press again to stop recording."));
    record.disabled = true;
    ControlDescription play =
        iconButton(FieldPlay, QStringLiteral("?PLAY"), QStringLiteral("&Play"),
                   QStringLiteral("SPEAKER.ICO"), 57, QStringLiteral("Play Reminder Button"),
                   QStringLiteral("Press this button to play/replay this reminder."));
    play.disabled = true;
    ControlDescription ok =
        iconButton(FieldOk, QStringLiteral("?OK"), QStringLiteral("&Save"),
                   QStringLiteral("3DDISK35.ICO"), 109, QStringLiteral("Save Reminder Button."),
                   QStringLiteral("Press this button to save this reminder for later play back."));
    ok.defaultButton = true;
    ControlDescription cancel =
        iconButton(FieldCancel, QStringLiteral("?CANCEL"), QStringLiteral("Cancel"),
                   QStringLiteral("CANCEL.ICO"), 160, QStringLiteral("Cancel Reminder Button"),
                   QStringLiteral("Press this button to cancel this reminder."));

    d.controls = {
        prompt(FieldWordPrompt, QStringLiteral("?REM:WORD:PROMPT"), QStringLiteral("Reminder"),
               Rect{5, 9, 43, 12}),
        word,
        prompt(FieldDatePrompt, QStringLiteral("?DATEPROMPT"),
               QStringLiteral("Date to play reminder"), Rect{14, 28, -1, -1}),
        help,
        date,
        prompt(FieldTimePrompt, QStringLiteral("?TIMEPROMPT"),
               QStringLiteral("Time of next reminder"), Rect{14, 44, -1, -1}),
        time,
        prompt(FieldRepeatPrompt, QStringLiteral("?PROMPT8"), QStringLiteral("Repeat reminder"),
               Rect{33, 60, -1, -1}),
        repeats,
        text(FieldTimesText, QStringLiteral("?STRING1"), QStringLiteral("time(s)"),
             Rect{163, 61, -1, -1}),
        prompt(FieldRecordTimePrompt, QStringLiteral("?PROMPT2"), QStringLiteral("Recording Time"),
               Rect{37, 77, -1, -1},
               FontDescription{.family = QStringLiteral("Arial"), .pointSize = 12}),
        recordTime,
        text(FieldSecondsText, QStringLiteral("?PROMPT3"), QStringLiteral("Second(s)"),
             Rect{163, 77, -1, -1}),
        deleteAfter,
        reset,
        record,
        play,
        ok,
        cancel,
    };
    return d;
}

} // namespace vocalert::editor
