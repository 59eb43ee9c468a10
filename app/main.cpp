// vocalert: starts the platform and the runtime, then hands over to Main. Several copies
// may run at once; each shows its own frame.
#include "app/calendar_command.h"
#include "app/command_line.h"
#include "app/window_system.h"
#include "core/thread.h"
#include "editor/speech_voice.h"
#include "scheduler/browse_reminders.h"
#include "scheduler/browse_reminders_window.h"
#include "scheduler/calendar_windows.h"
#include "scheduler/missed_reminders_window.h"
#include "scheduler/new_reminder.h"
#include "scheduler/next_reminder.h"
#include "scheduler/snooze.h"
#include "shell/about_vocalert.h"
#include "shell/logo_screen.h"
#include "shell/main_frame.h"
#include "viewer/help_windows.h"
#include "viewer/vocalert_help.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

vocalert::shell::MainProcedures procedures(const vocalert::app::StartOptions& options) {
    vocalert::shell::MainProcedures table;
    table.startInTray = options.intoTray;
    table.logoScreen = vocalert::shell::LogoScreen;
    table.aboutVocalert = vocalert::shell::AboutVocalert;
    table.browseReminders = [](vocalert::core::Thread& t) {
        return vocalert::scheduler::BrowseReminders(t);
    };
    table.vocalertHelp = vocalert::viewer::VocalertHelp;
    table.speechVoice = vocalert::editor::SpeechVoice;
    table.importCalendar = vocalert::scheduler::ImportCalendar;
    table.exportCalendar = vocalert::scheduler::ExportCalendar;
    table.missedReminders = vocalert::scheduler::showMissedReminders;
    table.newReminder = vocalert::scheduler::openNewReminderForm;
    table.lastPlayKnown = vocalert::scheduler::lastPlayKnown;
    table.againInFiveMinutes = vocalert::scheduler::snoozeLastPlay;
    table.nextReminder = vocalert::scheduler::nextReminderText;
    table.documents = {vocalert::scheduler::browseRemindersDescription(),
                       vocalert::viewer::viewWindowDescription()};
    table.listWindowLabel = vocalert::scheduler::browseRemindersDescription().label;
    return table;
}

} // namespace

int main(int argc, char** argv) {
    vocalert::app::StartOptions options;
    if (const auto answered = vocalert::app::answerCommandLine(argc, argv, &options)) {
        return *answered;
    }
    // The calendar commands are for scripts: they need no window system.
    if (options.calendar) {
        return vocalert::app::runCalendarCommand(argc, argv, *options.calendar);
    }
    // Without a window system Qt would abort; the program ends with one line instead, and
    // shows nothing (there is nothing to show it on).
    if (const QString problem = vocalert::app::windowSystemProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vocalert"));
    // Ties the windows to the installed menu entry (Wayland's app id), and so to its icon.
    QApplication::setDesktopFileName(QStringLiteral("org.vocalert.Vocalert"));
    QApplication::setQuitOnLastWindowClosed(false); // the frame's procedure decides when to end
    return vocalert::core::run([table = procedures(options)](vocalert::core::Thread& thread) {
        return vocalert::shell::Main(thread, table);
    });
}
