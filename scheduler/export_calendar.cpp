// File > Export Calendar...: every reminder into the iCalendar file chosen.
#include "scheduler/calendar_windows.h"

#include "calendar/calendar_export.h"
#include "calendar/calendar_writing.h"
#include "core/folder_file.h"
#include "runtime/file_dialog.h"
#include "runtime/message_box.h"
#include "runtime/wait_cursor.h"
#include "shell/reminder_opening.h"

namespace vocalert::scheduler {

QCoro::Task<> ExportCalendar(runtime::Thread& thread) {
    runtime::FileDialogRequest request;
    request.caption = QStringLiteral("Save Calendar File");
    request.filter = QStringLiteral("iCalendar files (*.ics)");
    request.save = true;
    request.suggestedName = QStringLiteral("reminders.ics");
    request.defaultSuffix = QStringLiteral("ics");
    const QString path = co_await runtime::chooseFile(request);
    if (path.isEmpty()) {
        co_return;
    }
    shell::ReminderFileUse use = co_await shell::ReminderFileUse::acquire(thread);
    if (!use.held()) {
        co_return;
    }
    runtime::MessageBoxRequest box;
    box.caption = QStringLiteral("Export Calendar");
    {
        runtime::WaitCursor waiting;
        const store::Result<std::vector<calendar::ExportedReminder>> reminders =
            calendar::collectReminders(thread);
        const QByteArray bytes =
            reminders.ok()
                ? calendar::writeCalendar(reminders.value(), QDateTime::currentDateTime())
                : QByteArray();
        if (!reminders.ok()) {
            box.icon = runtime::BoxIcon::Exclamation;
            box.text = QStringLiteral("The reminders could not be read: %1")
                           .arg(reminders.status().error().text);
        } else if (bytes.isEmpty() || !runtime::replaceFolderFile(path, bytes)) {
            // A symbolic link at the name is replaced, never written through.
            box.icon = runtime::BoxIcon::Exclamation;
            box.text = QStringLiteral("The calendar file %1 could not be written.").arg(path);
        } else {
            box.icon = runtime::BoxIcon::Information;
            box.text = QStringLiteral("%1 reminder(s) exported to %2.")
                           .arg(reminders.value().size())
                           .arg(path);
        }
    }
    co_await runtime::messageBox(box);
}

} // namespace vocalert::scheduler
