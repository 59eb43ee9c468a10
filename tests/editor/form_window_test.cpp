// The form's window as it opens: every control of REMINDERUPDATEFORM$QUICKWINDOW in its
// place with its texts, and the spins and the check box storing what they should.
#include "tests/editor/form_fixture.h"

#include "core/date_time.h"
#include "core/testing/test_clock.h"
#include "shell/main_frame.h"

#include <QApplication>
#include <QStatusTipEvent>
#include <QWidget>

using namespace vocalert;
using namespace vocalert::testing;
using namespace vocalert::editor;
using core::Request;

namespace {

// Checks the reminder form against a fixed table and through simulated input. The first test walks
// the window's controls by index beside the Controls table, so a row's position there is part of
// what is checked. The other two start the form for an insert as well, then read results from the
// record buffer that the controls write to, or from the status bar of a separate frame window.
// Input takes effect through the event loop, so buffer checks first wait with spinUntil.
struct ControlRow {
    runtime::FieldId field;
    const char* label;
    // Top left corner of the widget within its parent, compared after converting its pixel
    // position back to dialogue units.
    int x;
    int y;
    // An empty string here or in statusMessage is checked too: the control must then have no such
    // text.
    const char* tooltip;
    const char* statusMessage;
};

// Positions in dialogue units, as the form was designed.
const ControlRow Controls[] = {
    {FieldWordPrompt, "?REM:WORD:PROMPT", 5, 9, "", ""},
    {FieldWord, "?REM:WORD", 51, 7,
     "Enter the reminder to play through your sound card and speakers.", "Reminder to play"},
    {FieldDatePrompt, "?DATEPROMPT", 14, 28, "", ""},
    {FieldHelp, "?HELP", 205, 113, "Help", ""},
    {FieldDate, "?REM:DATE", 105, 27,
     "Enter a date if you want the reminder to be played on a specific date.",
     "Enter date to play reminder."},
    {FieldTimePrompt, "?TIMEPROMPT", 14, 44, "", ""},
    {FieldTime, "?REM:TIME", 105, 43, "Enter a specific time to begin playing this reminder.",
     "Enter time of reminder."},
    {FieldRepeatPrompt, "?PROMPT8", 33, 60, "", ""},
    {FieldRepeatNum, "?REM:REPEATNUM", 127, 59,
     "Enter the number of times to repeat this reminder.",
     "Number of times to repeat this reminder."},
    {FieldTimesText, "?STRING1", 163, 61, "", ""},
    {FieldRecordTimePrompt, "?PROMPT2", 37, 77, "", ""},
    {FieldRecordTime, "?RECORDTIME", 112, 75,
     "Currently, Windows only allows a five second record time.", ""},
    {FieldSecondsText, "?PROMPT3", 163, 77, "", ""},
    {FieldDeleteReminder, "?REM:DELETEREMINDER", 33, 90,
     "Check here if this is a one time entry. The reminder will be deleted after playing all "
     "repeats.",
     "Delete after playing all repeats"},
    {FieldReset, "?RESET", 193, 6,
     "Press this button to reset Date and Time to current system settings.", ""},
    {FieldRecord, "?RECORD", 5, 113,
     "Press this button to begin recording this reminder. When finished, press again to stop "
     "recording.",
     "Record/Stop Button"},
    {FieldPlay, "?PLAY", 57, 113, "Press this button to play/replay this reminder.",
     "Play Reminder Button"},
    {FieldOk, "?OK", 109, 113, "Press this button to save this reminder for later play back.",
     "Save Reminder Button."},
    {FieldCancel, "?CANCEL", 160, 113, "Press this button to cancel this reminder.",
     "Cancel Reminder Button"},
    // Beyond the design: the text spoken into the wave file, in the corner above Cancel.
    {FieldSpeak, "?SPEAK", 160, 89,
     "Press this button to have the reminder's text spoken into its recording.",
     "Speak the Text Button"},
    {FieldRecurrence, "?RECURRENCE", 162, 26,
     "Press this button to have the reminder recur: daily, on chosen days of the week, "
     "monthly or yearly.",
     "Recurrence of this reminder"},
    {FieldRecurrenceSummary, "?RECURRENCE:SUMMARY", 163, 44, "", ""},
};

// Adds nothing to FormTest; GoogleTest names the suite after the fixture class.
class FormWindow : public FormTest {};

} // namespace

TEST_F(FormWindow, EveryControlIsInItsPlaceWithItsTexts) {
    startForm(Request::Insert);
    runtime::Window& window = form();
    // Must stop the test on a mismatch, because the loop below uses one index for both the
    // window's controls and the table.
    ASSERT_EQ(window.controls().size(), std::size(Controls));
    for (std::size_t i = 0; i < std::size(Controls); ++i) {
        const ControlRow& row = Controls[i];
        // Adds the control's label to any failure in this pass of the loop, as the checks
        // themselves do not say which row they belong to.
        SCOPED_TRACE(row.label);
        const runtime::Control& control = *window.controls()[i];
        EXPECT_EQ(control.field(), row.field) << "window order";
        EXPECT_EQ(control.label(), QLatin1String(row.label));
        QWidget* widget = control.widget();
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->isVisible());
        EXPECT_EQ(window.pixelsToDuX(widget->x()), row.x);
        EXPECT_EQ(window.pixelsToDuY(widget->y()), row.y);
        EXPECT_EQ(widget->toolTip(), QLatin1String(row.tooltip));
        EXPECT_EQ(widget->statusTip(), QLatin1String(row.statusMessage));
        // Whole inside the window.
        EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()))
            << "cut off by the window's edge";
    }
    // The ampersand marks the shortcut letter and is part of the stored text; Cancel has none.
    EXPECT_EQ(text(FieldRecord), QStringLiteral("&Record"));
    EXPECT_EQ(text(FieldPlay), QStringLiteral("&Play"));
    EXPECT_EQ(text(FieldOk), QStringLiteral("&Save"));
    EXPECT_EQ(text(FieldCancel), QStringLiteral("Cancel"));
    EXPECT_FALSE(enabled(FieldRecord)) << "no text yet";
    EXPECT_FALSE(enabled(FieldPlay));
    EXPECT_EQ(text(FieldSpeak), QStringLiteral("Spea&k"));
    EXPECT_FALSE(enabled(FieldSpeak));
    const QFont help = window.control(FieldHelp)->widget()->font();
    EXPECT_EQ(help.pointSize(), 36);
    EXPECT_TRUE(help.bold());
    EXPECT_EQ(window.control(FieldHelp)->widget()->palette().color(QPalette::ButtonText),
              QColor(Qt::red));
}

TEST_F(FormWindow, TheSpinsStepByTheirUnitsAndTheCheckBoxStoresOneOrZero) {
    // The clock is set before the form starts, so the date and time that Reset fills in are known
    // values.
    core::setTestClock(QDateTime(QDate(2026, 12, 22), QTime(10, 15, 30)), false);
    startForm(Request::Insert);
    runtime::Window& window = form();
    click(FieldReset);
    const std::int32_t today = core::dayNumber(QDate(2026, 12, 22));
    const std::int32_t now = core::timeValue(QTime(10, 15, 30));
    // Reset has to be finished before the spins are stepped: handled later, it would overwrite
    // their changes. An assertion, since the sums below start from today and now.
    ASSERT_TRUE(spinUntil([&] { return buffer().date == today; }));

    // One step is a different amount in each field: a minute's worth of units for the time, one
    // day for the date (22 December becomes the 21st) and one for the repeat count, which a new
    // reminder starts at 1.
    window.spin(FieldTime)->stepUp();
    window.spin(FieldDate)->stepDown();
    window.spin(FieldRepeatNum)->stepUp();
    // Waits for the last of the three steps, so the two earlier ones are expected in the buffer
    // without waits of their own.
    EXPECT_TRUE(spinUntil([&] { return buffer().repeatNum == 2; }));
    EXPECT_EQ(buffer().time, now + core::TimeUnitsPerMinute);
    EXPECT_EQ(buffer().date, today - 1);
    EXPECT_EQ(window.spin(FieldTime)->low(), 1);
    EXPECT_EQ(window.spin(FieldTime)->high(), 8640000);
    EXPECT_EQ(window.spin(FieldRecordTime)->low(), 1);
    EXPECT_EQ(window.spin(FieldRecordTime)->high(), 5);

    // The field has three states: blank in a cleared record, '1' when checked and '0' when
    // unchecked again. Blank and '0' both mean an unchecked box, but clearing the box by hand
    // stores '0' and does not bring the blank back.
    EXPECT_EQ(buffer().deleteReminder[0], ' ') << "a cleared record holds a blank";
    EXPECT_FALSE(window.checkBox(FieldDeleteReminder)->isChecked());
    window.checkBox(FieldDeleteReminder)->click();
    EXPECT_TRUE(spinUntil([&] { return buffer().deleteReminder[0] == '1'; }));
    window.checkBox(FieldDeleteReminder)->click();
    EXPECT_TRUE(spinUntil([&] { return buffer().deleteReminder[0] == '0'; }));
}

TEST_F(FormWindow, AControlsStatusMessageShowsInTheFramesStatusBar) {
    // Declared before the frame window built on it, so it is destroyed after that window.
    core::Thread frameThread(0, core::DefaultThreadStack);
    runtime::Window frame(shell::mainFrameDescription(), frameThread);
    frame.display();
    startForm(Request::Insert);
    QWidget* entry = form().control(FieldWord)->widget();
    // What Qt sends when the mouse comes over the control, and leaves it.
    QStatusTipEvent over(entry->statusTip());
    // sendEvent delivers before it returns, so the status text can be checked at once. The
    // expected text is the status message in FieldWord's row of the table.
    QApplication::sendEvent(entry, &over);
    EXPECT_EQ(frame.statusText(1), QStringLiteral("Reminder to play"));
    QStatusTipEvent left{QString()};
    QApplication::sendEvent(entry, &left);
    // An empty tip brings back the frame's own message instead of leaving the bar blank.
    EXPECT_EQ(frame.statusText(1), frame.description().statusMessage);
}
