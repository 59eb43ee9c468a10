#include "editor/reminder_form_window.h"

#include "core/date_time.h"

#include <QColor>

namespace vocalert::editor {

using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::FontDescription;
using runtime::Rect;

namespace {

// The face of the prompts, the entry, the spins and the check box.
const FontDescription DataFont{.family = QStringLiteral("MS Sans Serif"), .pointSize = 12};
// Same size as DataFont but another face; the "Recording Time" prompt passes it to prompt() in
// place of the default.
const FontDescription Arial12{.family = QStringLiteral("Arial"), .pointSize = 12};
// The "?" of Help: any decorative face of this size and colour will do; this one comes with
// the standard PostScript fonts, and a system without it shows the window's own face.
const FontDescription HelpFont{
    .family = QStringLiteral("Z003"), .pointSize = 36, .bold = true, .color = QColor(Qt::red)};

ControlDescription prompt(runtime::FieldId field, QString label, QString text, Rect at,
                          FontDescription font = DataFont) {
    return {.field = field,
            .label = std::move(label),
            .kind = ControlKind::Prompt,
            .text = std::move(text),
            .at = at,
            .font = std::move(font)};
}

ControlDescription text(runtime::FieldId field, QString label, QString content, Rect at) {
    return {.field = field,
            .label = std::move(label),
            .kind = ControlKind::Text,
            .text = std::move(content),
            .at = at};
}

// One of the buttons along the bottom of the form, an icon with its text, 38 by 33 units.
ControlDescription bottomButton(runtime::FieldId field, QString label, QString caption,
                                QString icon, int x, QString statusMessage, QString tooltip) {
    return {.field = field,
            .label = std::move(label),
            .kind = ControlKind::Button,
            .text = std::move(caption),
            .at = {x, 113, 38, 33},
            .icon = std::move(icon),
            .tooltip = std::move(tooltip),
            .statusMessage = std::move(statusMessage)};
}

// Speak sits in the free corner above Cancel and Help, right of the check box: the row of
// buttons along the bottom is full, and the designed controls keep their places.
ControlDescription speakButton() {
    // The right edge, 160 + 61 = 221, lines up with that of Help, 205 + 16, and the bottom, 89 +
    // 20 = 109, stays four units above the row at 113. It starts disabled because
    // updateSpeakButton() derives its state from Record, which starts disabled too.
    return {.field = FieldSpeak,
            .label = QStringLiteral("?SPEAK"),
            .kind = ControlKind::Button,
            .text = QStringLiteral("Spea&k"),
            .at = {160, 89, 61, 20},
            .icon = QStringLiteral("SPEAK.ICO"),
            .tooltip = QStringLiteral("Press this button to have the reminder's text spoken "
                                      "into its recording."),
            .statusMessage = QStringLiteral("Speak the Text Button"),
            .disabled = true};
}

// Recurrence sits right of the date and time it starts from, the rule in a few words below
// it, in the space the designed controls leave there.
ControlDescription recurrenceButton() {
    return {.field = FieldRecurrence,
            .label = QStringLiteral("?RECURRENCE"),
            .kind = ControlKind::Button,
            .text = QStringLiteral("Rec&urrence..."),
            .at = {162, 26, 60, 14},
            .tooltip = QStringLiteral("Press this button to have the reminder recur: daily, on "
                                      "chosen days of the week, monthly or yearly."),
            .statusMessage = QStringLiteral("Recurrence of this reminder")};
}

ControlDescription recurrenceSummary() {
    return {.field = FieldRecurrenceSummary,
            .label = QStringLiteral("?RECURRENCE:SUMMARY"),
            .kind = ControlKind::Text,
            .at = {163, 44, 60, -1}};
}

} // namespace

runtime::WindowDescription reminderUpdateFormDescription() {
    ControlDescription record = bottomButton(
        FieldRecord, QStringLiteral("?RECORD"), QStringLiteral("&Record"),
        QStringLiteral("RCDNG.ICO"), 5, QStringLiteral("Record/Stop Button"),
        QStringLiteral("Press this button to begin recording this reminder. When finished, "
                       "press again to stop recording."));
    record.disabled = true;
    ControlDescription play =
        bottomButton(FieldPlay, QStringLiteral("?PLAY"), QStringLiteral("&Play"),
                     QStringLiteral("SPEAKER.ICO"), 57, QStringLiteral("Play Reminder Button"),
                     QStringLiteral("Press this button to play/replay this reminder."));
    play.disabled = true;
    ControlDescription ok = bottomButton(
        FieldOk, QStringLiteral("?OK"), QStringLiteral("&Save"), QStringLiteral("3DDISK35.ICO"),
        109, QStringLiteral("Save Reminder Button."),
        QStringLiteral("Press this button to save this reminder for later play back."));
    ok.defaultButton = true;

    return {
        .label = ReminderFormLabel,
        .title = QStringLiteral("Add / Edit Reminder"),
        // A window of its own rather than a child of the frame: the frame opens smaller than
        // the form, whose buttons along its bottom would then be cut off.
        .kind = runtime::WindowKind::Dialog,
        .at = {-1, -1, 227, 153},
        .font = {.family = QStringLiteral("Arial"), .pointSize = 10},
        // As a person reads the form: the text, the date and time with the clock that resets
        // them and the recurrence that starts from them, the repeats, the recording time, the check
        // box and Speak beside it, then the buttons along the bottom from left to right, Help last.
        // In the controls' own order Help comes between the text and the date, and a date typed
        // after Tab was lost in it.
        .tabOrder = {FieldWordPrompt, FieldWord,        FieldDatePrompt,
                     FieldDate,       FieldTimePrompt,  FieldTime,
                     FieldReset,      FieldRecurrence,  FieldRepeatPrompt,
                     FieldRepeatNum,  FieldTimesText,   FieldRecordTimePrompt,
                     FieldRecordTime, FieldSecondsText, FieldDeleteReminder,
                     FieldSpeak,      FieldRecord,      FieldPlay,
                     FieldOk,         FieldCancel,      FieldHelp},
        .controls =
            {
                prompt(FieldWordPrompt, QStringLiteral("?REM:WORD:PROMPT"),
                       QStringLiteral("Reminder"), {5, 9, 43, 12}),
                {.field = FieldWord,
                 .label = QStringLiteral("?REM:WORD"),
                 .kind = ControlKind::Entry,
                 .at = {51, 7, 127, 13},
                 .font = DataFont,
                 .tooltip = QStringLiteral(
                     "Enter the reminder to play through your sound card and speakers."),
                 .statusMessage = QStringLiteral("Reminder to play"),
                 .picture = QStringLiteral("s30")},
                prompt(FieldDatePrompt, QStringLiteral("?DATEPROMPT"),
                       QStringLiteral("Date to play reminder"), {14, 28, -1, -1}),
                {.field = FieldHelp,
                 .label = QStringLiteral("?HELP"),
                 .kind = ControlKind::Button,
                 .text = QStringLiteral("?"),
                 .at = {205, 113, 16, 33},
                 .font = HelpFont,
                 .tooltip = QStringLiteral("Help"),
                 .accessibleName = QStringLiteral("Help")},
                // No range of its own: it steps by one day.
                {.field = FieldDate,
                 .label = QStringLiteral("?REM:DATE"),
                 .kind = ControlKind::Spin,
                 .at = {105, 27, 53, 12},
                 .font = DataFont,
                 .tooltip = QStringLiteral(
                     "Enter a date if you want the reminder to be played on a specific date."),
                 .statusMessage = QStringLiteral("Enter date to play reminder."),
                 .picture = QStringLiteral("d1")},
                prompt(FieldTimePrompt, QStringLiteral("?TIMEPROMPT"),
                       QStringLiteral("Time of next reminder"), {14, 44, -1, -1}),
                // One minute a step, within the day.
                {.field = FieldTime,
                 .label = QStringLiteral("?REM:TIME"),
                 .kind = ControlKind::Spin,
                 .at = {105, 43, 53, 12},
                 .font = DataFont,
                 .tooltip = QStringLiteral("Enter a specific time to begin playing this reminder."),
                 .statusMessage = QStringLiteral("Enter time of reminder."),
                 .picture = QStringLiteral("t3"),
                 .rangeLow = core::FirstTime,
                 .rangeHigh = core::LastTime,
                 .step = core::TimeUnitsPerMinute},
                prompt(FieldRepeatPrompt, QStringLiteral("?PROMPT8"),
                       QStringLiteral("Repeat reminder"), {33, 60, -1, -1}),
                // The count is one byte in the record: without these limits a step from 0
                // would store 255, and one from 255 would store 0.
                {.field = FieldRepeatNum,
                 .label = QStringLiteral("?REM:REPEATNUM"),
                 .kind = ControlKind::Spin,
                 .at = {127, 59, 31, 12},
                 .font = DataFont,
                 .tooltip = QStringLiteral("Enter the number of times to repeat this reminder."),
                 .statusMessage = QStringLiteral("Number of times to repeat this reminder."),
                 .picture = QStringLiteral("n3"),
                 .rangeLow = 0,
                 .rangeHigh = 255},
                text(FieldTimesText, QStringLiteral("?STRING1"), QStringLiteral("time(s)"),
                     {163, 61, -1, -1}),
                prompt(FieldRecordTimePrompt, QStringLiteral("?PROMPT2"),
                       QStringLiteral("Recording Time"), {37, 77, -1, -1}, Arial12),
                {.field = FieldRecordTime,
                 .label = QStringLiteral("?RECORDTIME"),
                 .kind = ControlKind::Spin,
                 .at = {112, 75, 46, 12},
                 .font = DataFont,
                 .tooltip =
                     QStringLiteral("Currently, Windows only allows a five second record time."),
                 .picture = QStringLiteral("n13"),
                 .rangeLow = 1,
                 .rangeHigh = 5},
                text(FieldSecondsText, QStringLiteral("?PROMPT3"), QStringLiteral("Second(s)"),
                     {163, 77, -1, -1}),
                {.field = FieldDeleteReminder,
                 .label = QStringLiteral("?REM:DELETEREMINDER"),
                 .kind = ControlKind::CheckBox,
                 .text = QStringLiteral("Delete reminder after playing"),
                 .at = {33, 90, -1, -1},
                 .font = DataFont,
                 .tooltip = QStringLiteral("Check here if this is a one time entry. The reminder "
                                           "will be deleted after playing all repeats."),
                 .statusMessage = QStringLiteral("Delete after playing all repeats"),
                 .trueValue = QStringLiteral("1"),
                 .falseValue = QStringLiteral("0")},
                {.field = FieldReset,
                 .label = QStringLiteral("?RESET"),
                 .kind = ControlKind::Button,
                 .at = {193, 6, 18, 16},
                 .icon = QStringLiteral("CLOCK.ICO"),
                 .tooltip = QStringLiteral(
                     "Press this button to reset Date and Time to current system settings."),
                 .accessibleName = QStringLiteral("Reset")},
                record,
                play,
                ok,
                bottomButton(FieldCancel, QStringLiteral("?CANCEL"), QStringLiteral("Cancel"),
                             QStringLiteral("CANCEL.ICO"), 160,
                             QStringLiteral("Cancel Reminder Button"),
                             QStringLiteral("Press this button to cancel this reminder.")),
                speakButton(),
                recurrenceButton(),
                recurrenceSummary(),
            },
    };
}

} // namespace vocalert::editor
