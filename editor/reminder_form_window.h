#pragma once
// The window of ReminderUpdateForm, REMINDERUPDATEFORM$QUICKWINDOW, and the field numbers
// of its controls: the number is the control's place in window order, and the form's
// event handling tells its controls apart by it.

#include "runtime/window_description.h"

namespace vocalert::editor {

enum class ReminderFormField : int {
    FieldWordPrompt = 1,        // ?REM:WORD:PROMPT
    FieldWord = 2,              // ?REM:WORD
    FieldDatePrompt = 3,        // ?DATEPROMPT
    FieldHelp = 4,              // ?HELP
    FieldDate = 5,              // ?REM:DATE
    FieldTimePrompt = 6,        // ?TIMEPROMPT
    FieldTime = 7,              // ?REM:TIME
    FieldRepeatPrompt = 8,      // ?PROMPT8
    FieldRepeatNum = 9,         // ?REM:REPEATNUM
    FieldTimesText = 10,        // ?STRING1
    FieldRecordTimePrompt = 11, // ?PROMPT2
    FieldRecordTime = 12,       // ?RECORDTIME
    FieldSecondsText = 13,      // ?PROMPT3
    FieldDeleteReminder = 14,   // ?REM:DELETEREMINDER
    FieldReset = 15,            // ?RESET
    FieldRecord = 16,           // ?RECORD
    FieldPlay = 17,             // ?PLAY
    FieldOk = 18,               // ?OK, the window's default button
    FieldCancel = 19,           // ?CANCEL
    // Beyond the form as designed: after the designed controls, so that their numbers and
    // their order stay as they were.
    FieldSpeak = 20,             // ?SPEAK, the text read out into the wave file
    FieldRecurrence = 21,        // ?RECURRENCE, opens the Recurrence window
    FieldRecurrenceSummary = 22, // ?RECURRENCE:SUMMARY, the rule in a few words
};
using enum ReminderFormField;

inline const QString ReminderFormLabel = QStringLiteral("REMINDERUPDATEFORM$QUICKWINDOW");

// The description as designed; the form binds the data controls to the record buffer and
// sets its title when it opens.
runtime::WindowDescription reminderUpdateFormDescription();

} // namespace vocalert::editor
