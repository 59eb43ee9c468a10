// The Import Calendar window: the preview of an import, and the import on its OK.
#include "scheduler/calendar_windows.h"

#include "calendar/calendar_import.h"
#include "calendar/calendar_reading.h"
#include "editor/speech_settings.h"
#include "runtime/control.h"
#include "runtime/file_dialog.h"
#include "runtime/message_box.h"
#include "runtime/wait_cursor.h"
#include "runtime/window.h"
#include "shell/procedure.h"
#include "shell/reminder_opening.h"

#include <QFileInfo>

namespace vocalert::scheduler {

using runtime::ControlKind;
using runtime::EventKind;

namespace {

// Shared by the window's title and the boxes that tell shows, so that a refusal before the window
// opens carries the same heading.
const QString Caption = QStringLiteral("Import Calendar");

// An invalid date or time is a case of its own here, not an error: 3 March 2025 at 14:05 gives "3
// Mar 2025, 2:05 PM", and with neither valid the text is "every day, no time".
QString whenText(const calendar::PlannedReminder& planned) {
    const QString date = planned.date.isValid()
                             ? planned.date.toString(QStringLiteral("d MMM yyyy"))
                             : QStringLiteral("every day");
    const QString time = planned.time.isValid() ? planned.time.toString(QStringLiteral("h:mm AP"))
                                                : QStringLiteral("no time");
    return date + QStringLiteral(", ") + time;
}

// One line a reminder, and its notes indented below it.
QStringList previewLines(const calendar::ImportPlan& plan) {
    QStringList lines;
    for (const calendar::PlannedReminder& planned : plan.reminders) {
        const QString recurrence = planned.recurs() ? planned.rule : QStringLiteral("once");
        const QString sound =
            planned.sound ? QStringLiteral("the file's sound") : QStringLiteral("text spoken");
        // One arg call with all four strings fills the places in a single pass, so a "%2" within a
        // reminder's own text stays as it is. Chained calls would replace it.
        lines << QStringLiteral("%1  |  %2  |  %3  |  %4")
                     .arg(planned.text.isEmpty() ? QStringLiteral("(no text)") : planned.text,
                          whenText(planned), recurrence, sound);
        for (const QString& note : planned.notes) {
            lines << QStringLiteral("      ") + note;
        }
    }
    // These notes belong to the plan as a whole, so they come after the last reminder and are
    // listed even when the plan has no reminders.
    for (const QString& note : plan.notes) {
        lines << QStringLiteral("Left out: ") + note;
    }
    return lines;
}

// Takes its text by reference across a suspension, so callers must co_await it in the same
// statement that builds the text. A null parent serves the time before the window is open.
QCoro::Task<> tell(const QString& text, runtime::BoxIcon icon, runtime::Window* parent) {
    runtime::MessageBoxRequest box;
    box.caption = Caption;
    box.text = text;
    box.icon = icon;
    co_await runtime::messageBox(box, parent);
}

QString outcomeText(const calendar::ImportOutcome& outcome) {
    QString text = QStringLiteral("%1 reminder(s) made: %2 with the file's sound, %3 spoken, %4 "
                                  "without a recording.")
                       .arg(outcome.made)
                       .arg(outcome.attached)
                       .arg(outcome.spoken)
                       .arg(outcome.silent);
    if (!outcome.notes.isEmpty()) {
        text += QStringLiteral("\n\n") + outcome.notes.join(QLatin1Char('\n'));
    }
    return text;
}

} // namespace

// The summary and the list have no text here; ImportCalendar fills them through their field
// numbers, which its event loop also compares. The right edges agree: 5 + 350 for the list and 307
// + 48 for Cancel both give 355, so a change of width must move the buttons too.
runtime::WindowDescription importCalendarDescription() {
    return {
        .label = QStringLiteral("IMPORTCALENDAR$WINDOW"),
        .title = Caption,
        .kind = runtime::WindowKind::Dialog,
        .at = {-1, -1, 360, 200},
        .resizable = true,
        .controls =
            {
                {.field = FieldImportSummary,
                 .label = QStringLiteral("?SUMMARY"),
                 .kind = ControlKind::Text,
                 .at = {5, 4, 350, 10}},
                {.field = FieldImportList,
                 .label = QStringLiteral("?REMINDERS"),
                 .kind = ControlKind::List,
                 .at = {5, 16, 350, 158},
                 .tooltip = QStringLiteral("Each reminder to be made, and what cannot be kept "
                                           "as the file has it."),
                 .accessibleName = QStringLiteral("Reminders to be made")},
                {.field = FieldImportOk,
                 .label = QStringLiteral("?IMPORT"),
                 .kind = ControlKind::Button,
                 .text = QStringLiteral("&Import"),
                 .at = {255, 180, 48, 15},
                 .defaultButton = true},
                {.field = FieldImportCancel,
                 .label = QStringLiteral("?CANCEL"),
                 .kind = ControlKind::Button,
                 .text = QStringLiteral("Cancel"),
                 .at = {307, 180, 48, 15}},
            },
    };
}

// The file is read and planned before any window exists, so cancelling the file dialog or a
// refused file ends here with nothing to close.
QCoro::Task<> ImportCalendar(core::Thread& thread) {
    runtime::FileDialogRequest request;
    request.caption = QStringLiteral("Open Calendar File");
    request.filter = QStringLiteral("iCalendar files (*.ics *.ical *.ifb);;All files (*)");
    const QString path = co_await runtime::chooseFile(request);
    if (path.isEmpty()) {
        co_return;
    }
    // The plan is made once, from this reading of the clock. The preview shows it and the import
    // receives the same plan, without reading the file again.
    const calendar::ReadResult read =
        calendar::readCalendarFile(path, QDateTime::currentDateTime());
    if (read.refusal != calendar::Refusal::None) {
        co_await tell(read.message + QStringLiteral("\n\nNothing was imported."),
                      runtime::BoxIcon::Exclamation, nullptr);
        co_return;
    }

    shell::WindowProcedure proc(thread, QStringLiteral("ImportCalendar"));
    runtime::Window& window = proc.open(importCalendarDescription());
    proc.takeRequest();
    proc.restorePosition();
    const int count = int(read.plan.reminders.size());
    // The file name is put in last, so a percent sign and digit in it cannot be taken for a place
    // still to be filled.
    window.control(FieldImportSummary)
        ->setText(QStringLiteral("%1 reminder(s) will be made from %2:")
                      .arg(count)
                      .arg(QFileInfo(path).fileName()));
    window.list(FieldImportList)->setLines(previewLines(read.plan));
    // With nothing to make, Import is disabled and the window serves only to show the plan's
    // notes.
    window.control(FieldImportOk)->setEnabled(count > 0);

    // Closing goes through a posted CloseWindow rather than a break, so the loop runs on until
    // accept yields no event and proc.end() is reached.
    while (auto event = co_await window.accept()) {
        if (proc.handleCommon(*event)) {
            continue;
        }
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        if (event->field == FieldImportCancel) {
            window.post(EventKind::CloseWindow);
        } else if (event->field == FieldImportOk) {
            // Acquired only when Import is pressed, not while the preview is open. It stays in
            // scope through the import and its result box, and a further try acquires it anew.
            shell::ReminderFileUse use = co_await shell::ReminderFileUse::acquire(thread);
            if (!use.held()) {
                window.post(EventKind::CloseWindow);
                continue;
            }
            calendar::ImportOutcome outcome;
            {
                // The inner block ends the wait cursor before a result box opens; outcome is
                // declared outside it to outlive it.
                runtime::WaitCursor waiting;
                outcome =
                    co_await calendar::ImportReminders(thread, read.plan, editor::speechVoice());
            }
            if (outcome.failure == calendar::ImportFailure::None) {
                // Set only when the import succeeded; Cancel and a failed import leave the
                // response alone.
                proc.pendingResponse = core::Response::Completed;
                co_await tell(outcomeText(outcome), runtime::BoxIcon::Information, &window);
                window.post(EventKind::CloseWindow);
            } else {
                // The window stays: the import may be tried again once the lock is gone.
                co_await tell(outcome.message, runtime::BoxIcon::Exclamation, &window);
            }
        }
    }
    proc.end();
}

} // namespace vocalert::scheduler
