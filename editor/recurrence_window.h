#pragma once
// RecurrenceWindow: the form's "Recurrence" window, opened by its Recurrence button over the
// form (modal: the form waits for it). It shows a RecurrenceChoice (editor/recurrence_choice.h)
// as controls, the next five occurrences from the form's date and time as they change, and
// gives the choice back on OK; Cancel (Escape) leaves the form's rule as it was.

#include "core/thread.h"
#include "editor/recurrence_choice.h"
#include "runtime/window_description.h"

#include <QCoro/QCoroTask>
#include <optional>

namespace vocalert::editor {

enum RecurrenceField : int {
    FieldRepeats = 1,           // ?REPEATS, the kind of recurrence
    FieldEveryPrompt = 2,       // ?EVERY:PROMPT
    FieldEvery = 3,             // ?EVERY, the interval
    FieldEveryUnit = 4,         // ?EVERY:UNIT, days, weeks...
    FieldDaysPrompt = 5,        // ?DAYS:PROMPT
    FieldMonday = 6,            // ?MONDAY .. ?SUNDAY: Weekly's days, one after the other
    FieldSunday = 12,           //
    FieldMonthDayPrompt = 13,   // ?MONTHDAY:PROMPT
    FieldMonthDay = 14,         // ?MONTHDAY
    FieldLastDay = 15,          // ?LASTDAY
    FieldWeekOfMonth = 16,      // ?WEEKOFMONTH
    FieldWeekday = 17,          // ?WEEKDAY
    FieldEnds = 18,             // ?ENDS
    FieldUntil = 19,            // ?UNTIL, the last date
    FieldCount = 20,            // ?COUNT
    FieldCountText = 21,        // ?COUNT:TEXT
    FieldPreviewPrompt = 22,    // ?PREVIEW:PROMPT
    FieldPreview = 23,          // ?PREVIEW, the next occurrences
    FieldNote = 24,             // ?NOTE, why OK keeps the window open, or where the series starts
    FieldRecurrenceOk = 25,     // ?OK
    FieldRecurrenceCancel = 26, // ?CANCEL
};

inline const QString RecurrenceWindowLabel = QStringLiteral("RECURRENCE$WINDOW");
inline constexpr int PreviewCount = 5;

runtime::WindowDescription recurrenceWindowDescription();

// Opens the window on `thread` with `choice` shown; the choice made on OK, nothing on
// Cancel.
QCoro::Task<std::optional<RecurrenceChoice>>
RecurrenceWindow(core::Thread& thread, RecurrenceChoice choice, RecurrenceStart start);

} // namespace vocalert::editor
