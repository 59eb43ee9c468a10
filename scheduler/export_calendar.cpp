// File > Export Calendar...: every reminder, or the one highlighted in the current list
// window, into the iCalendar file chosen.
#include "scheduler/calendar_windows.h"

#include "calendar/calendar_export.h"
#include "calendar/calendar_writing.h"
#include "core/folder_file.h"
#include "runtime/file_dialog.h"
#include "runtime/message_box.h"
#include "runtime/wait_cursor.h"
#include "scheduler/list_selection.h"
#include "shell/reminder_opening.h"

#include <cstdint>
#include <optional>
#include <set>

namespace vocalert::scheduler {

namespace {

enum class ExportScope { Every, Selected, Cancelled };

// Asked when the menu item is chosen over a list window with a highlighted reminder. Enter
// answers All, what the menu item does without a list.
QCoro::Task<ExportScope> askScope(const HighlightedReminder& highlighted) {
    runtime::MessageBoxRequest box;
    box.caption = QStringLiteral("Export Calendar");
    box.icon = runtime::BoxIcon::Question;
    box.text = QStringLiteral("Export only the reminder highlighted in the list, \"%1\", or "
                              "every reminder?")
                   .arg(highlighted.text);
    box.buttons = runtime::ButtonsYesNoCancel;
    box.defaultButton = runtime::Button::No;
    box.buttonTexts = {{runtime::Button::Yes, QStringLiteral("&Highlighted")},
                       {runtime::Button::No, QStringLiteral("&All")}};
    const runtime::Button pressed = co_await runtime::messageBox(box);
    co_return pressed == runtime::Button::Yes ? ExportScope::Selected
    : pressed == runtime::Button::No          ? ExportScope::Every
                                              : ExportScope::Cancelled;
}

} // namespace

QCoro::Task<> ExportCalendar(core::Thread& thread) {
    // The list's highlight as the menu item was chosen, before a box or dialog takes the
    // place of the current window.
    std::optional<std::set<std::uint32_t>> only;
    if (const std::optional<HighlightedReminder> highlighted = highlightedInActiveList()) {
        const ExportScope scope = co_await askScope(*highlighted);
        if (scope == ExportScope::Cancelled) {
            co_return;
        }
        if (scope == ExportScope::Selected) {
            only = std::set<std::uint32_t>{highlighted->id};
        }
    }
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
            calendar::collectReminders(thread, only);
        const QByteArray bytes =
            reminders.ok()
                ? calendar::writeCalendar(reminders.value(), QDateTime::currentDateTime())
                : QByteArray();
        if (!reminders.ok()) {
            box.icon = runtime::BoxIcon::Exclamation;
            box.text = QStringLiteral("The reminders could not be read: %1")
                           .arg(reminders.status().error().text);
        } else if (bytes.isEmpty() || !core::replaceFolderFile(path, bytes)) {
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
