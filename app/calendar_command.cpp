/*
 * Runs one calendar import or export from start to end without a window and turns its result into
 * two texts and an exit status. runCalendarCommand picks the store and starts runRequest on a
 * runtime thread; that opens the store, hands over to importFile or exportFile and closes the
 * store again. Those steps print no messages themselves: they fill a Said, which is printed only
 * after the thread's work has ended. The progress bar is the one thing written to standard error
 * while an import is still going on.
 */
#include "app/calendar_command.h"

#include "app/calendar_exit.h"
#include "app/terminal_progress.h"
#include "calendar/calendar_export.h"
#include "calendar/calendar_import.h"
#include "calendar/calendar_reading.h"
#include "calendar/calendar_writing.h"
#include "core/folder_file.h"
#include "core/thread.h"
#include "editor/speech_settings.h"
#include "stations/server_store.h"
#include "store/lock_wait.h"
#include "store/reminder_store.h"
#include "store/store_context.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace vocalert::app {

namespace {

using store::Status;

// How long the opening waits for another station's lock before it fails.
constexpr int OpenWaitMs = 15000;
// The pause between two tries, both for a lock and for the page check. With OpenWaitMs at 15000
// this allows at most about 600 tries to open a locked store.
constexpr int RetryMs = 25;

// The result travels as a value so that the store is closed before anything is printed. An empty
// text means nothing goes to that stream.
struct Said {
    CalendarExit exit = CalendarExit::Done;
    QString out;   // for standard output
    QString error; // for standard error
};

// Leaves `out` empty, so standard output gets nothing and a failure's own exit status is kept to
// the end.
Said failure(CalendarExit exit, const QString& message) {
    return {exit, {}, message};
}

// Prefers the driver's own words, which stand alone; the general text with its error code is used
// only when the driver gave none.
QString statusText(const Status& status) {
    const core::CurrentError error = status.error();
    return error.driverText.isEmpty()
               ? QStringLiteral("%1 (error %2)").arg(error.text).arg(error.code)
               : error.driverText;
}

// Suspends the coroutine instead of blocking, so the event loop keeps running between two tries.
// The timer lives in the coroutine's frame and therefore lasts as long as the wait.
QCoro::Task<> pause(int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// Opens the store as the program's first opening does, without its boxes: a lock is waited
// for, a missing file made when `make`, and the reminder file's check of every page awaited.
QCoro::Task<Status> openStore(store::ReminderBackend& store, bool make) {
    QDateTime until = QDateTime::currentDateTimeUtc().addMSecs(OpenWaitMs);
    Status opened = store.open();
    // Only a lock is tried again; any other failure leaves the loop at once. The first open comes
    // before the time is looked at, so a free store costs no pause.
    while (store::isLock(opened) && QDateTime::currentDateTimeUtc() < until) {
        co_await pause(RetryMs);
        opened = store.open();
    }
    // Only an import passes `make`. For an export the missing file stays an error, which
    // runRequest words as having no reminders to export.
    if (make && opened.is(core::ErrorCode::FileNotFound)) {
        const Status created = store.create();
        if (!created.ok()) {
            co_return created;
        }
        opened = store.open();
    }
    if (!opened.ok()) {
        co_return opened;
    }
    // Two things end this wait: the store is not checking at all, or its check has ended and a
    // verdict is there to be read.
    while (store.checking() && !store.checkEnded()) {
        co_await pause(RetryMs);
    }
    // The verdict is read first and then settled with the store. A bad one becomes the result of
    // the opening, so neither import nor export starts on a file that failed its check.
    if (store.checkEnded()) {
        const Status verdict = store.checkVerdict();
        store.checkSettled(verdict.ok());
        co_return verdict;
    }
    co_return Status();
}

// Only exactly 1 takes the singular: 0 gives "0 reminders", 1 gives "1 reminder".
QString counted(int count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

QCoro::Task<Said> importFile(core::Thread& thread, const QString& path) {
    const calendar::ReadResult read =
        calendar::readCalendarFile(path, QDateTime::currentDateTime());
    if (read.refusal != calendar::Refusal::None) {
        // A file that is not there as a file ends with status 5, while one whose content is turned
        // down ends with 3, so a script can tell a wrong path from a bad calendar.
        co_return failure(read.refusal == calendar::Refusal::NotAFile ? CalendarExit::FileFailed
                                                                      : CalendarExit::Refused,
                          read.message + QStringLiteral(" Nothing was imported."));
    }
    // The terminal test is on standard error, where the bar is drawn, so redirecting standard
    // output does not hide it. The bar is destroyed when this coroutine ends, which finishes its
    // line before runCalendarCommand prints any error.
    TerminalProgress bar(stderr, ::isatty(STDERR_FILENO) == 1, QStringLiteral("steps"));
    const calendar::ImportOutcome outcome =
        co_await calendar::ImportReminders(thread, read.plan, editor::speechVoice(),
                                           [&bar](int done, int total) { bar.show(done, total); });
    if (outcome.failure != calendar::ImportFailure::None) {
        // A recording that failed counts as a file failure (5); every other import failure is put
        // down to the store (4).
        co_return failure(outcome.failure == calendar::ImportFailure::RecordingFailed
                              ? CalendarExit::FileFailed
                              : CalendarExit::StoreFailed,
                          outcome.message);
    }
    QStringList lines;
    lines << QStringLiteral("Imported %1 from %2: %3 with the file's sound, %4 spoken, %5 "
                            "without a recording.")
                 .arg(counted(outcome.made, "reminder", "reminders"), path)
                 .arg(outcome.attached)
                 .arg(outcome.spoken)
                 .arg(outcome.silent);
    // Notes on a single reminder come first, each led by that reminder's text; notes on the whole
    // plan and on the import's outcome follow without one.
    for (const calendar::PlannedReminder& planned : read.plan.reminders) {
        for (const QString& note : planned.notes) {
            lines << QStringLiteral("  \"%1\": %2").arg(planned.text, note);
        }
    }
    for (const QString& note : read.plan.notes + outcome.notes) {
        lines << QStringLiteral("  %1").arg(note);
    }
    co_return Said{CalendarExit::Done, lines.join(QLatin1Char('\n')), {}};
}

QCoro::Task<Said> exportFile(core::Thread& thread, const QString& path) {
    const store::Result<std::vector<calendar::ExportedReminder>> reminders =
        calendar::collectReminders(thread);
    if (!reminders.ok()) {
        co_return failure(CalendarExit::StoreFailed,
                          QStringLiteral("The reminders could not be read: %1")
                              .arg(statusText(reminders.status())));
    }
    const QByteArray bytes =
        calendar::writeCalendar(reminders.value(), QDateTime::currentDateTime());
    // A symbolic link at the name is replaced, never written through.
    if (bytes.isEmpty() || !core::replaceFolderFile(path, bytes)) {
        co_return failure(
            CalendarExit::FileFailed,
            QStringLiteral("The calendar file \"%1\" could not be written.").arg(path));
    }
    int withSound = 0;
    for (const calendar::ExportedReminder& reminder : reminders.value()) {
        withSound += reminder.sound ? 1 : 0;
    }
    co_return Said{CalendarExit::Done,
                   QStringLiteral("Exported %1 (%2 with a recording) to %3.")
                       .arg(counted(int(reminders.value().size()), "reminder", "reminders"))
                       .arg(withSound)
                       .arg(path),
                   {}};
}

// `own` must not be null and must outlive the call. The store is handed to the thread before it is
// opened, and it is closed on the failed path as well as after the work.
QCoro::Task<Said> runRequest(core::Thread& thread, store::ReminderBackend* own,
                             const CalendarRequest& request, const QString& path) {
    const bool importing = request.direction == CalendarDirection::Import;
    store::handStore(thread, *own);
    const Status opened = co_await openStore(*own, importing);
    if (!opened.ok()) {
        own->close();
        co_return failure(
            CalendarExit::StoreFailed,
            opened.is(core::ErrorCode::FileNotFound)
                ? QStringLiteral("There are no reminders in %1 to export.").arg(QDir::currentPath())
                : QStringLiteral("The reminders (%1) could not be opened: %2")
                      .arg(own->name(), statusText(opened)));
    }
    Said said;
    if (importing) {
        said = co_await importFile(thread, path);
    } else {
        said = co_await exportFile(thread, path);
    }
    own->close();
    co_return said;
}

bool print(std::FILE* to, const QString& text) {
    if (text.isEmpty()) {
        return true;
    }
    // The text is split first because terminalText would turn the line breaks between the messages
    // into \x0a as well; they are put back after each line has been escaped.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        line = terminalText(line);
    }
    const QByteArray line = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    // The write alone proves little, since the stream is buffered: a full disk may show only at
    // the flush, so both must succeed.
    return std::fwrite(line.constData(), 1, std::size_t(line.size()), to) ==
               std::size_t(line.size()) &&
           std::fflush(to) == 0;
}

} // namespace

int runCalendarCommand(int& argc, char** argv, const CalendarRequest& request) {
    // Made first, because the timers and the event loop used further down need an application
    // object.
    QCoreApplication app(argc, argv);
    // The file named relative to where the command was given, before anything moves.
    const QString path = QFileInfo(request.file).absoluteFilePath();
    // The reminders the program would use here. They outlive the thread, whose cursors read
    // through them to the end.
    std::unique_ptr<store::ReminderBackend> own = stations::ServerStore::fromSettings();
    // No server store from the settings means the reminders are kept in the local file.
    if (!own) {
        own = std::make_unique<store::ReminderStore>();
    }
    Said said;
    // The lambda captures by reference, which relies on core::run returning only after the request
    // has ended; `said` is read right after it.
    core::run([&](core::Thread& thread) -> QCoro::Task<> {
        said = co_await runRequest(thread, own.get(), request, path);
    });
    const bool printed = print(stdout, said.out);
    if (!said.error.isEmpty()) {
        print(stderr, QStringLiteral("vocalert: ") + said.error);
    }
    // A lost answer changes the status only when the work itself was done; a failure keeps its
    // own, more telling status.
    if (!printed && said.exit == CalendarExit::Done) {
        return int(CalendarExit::AnswerLost);
    }
    return int(said.exit);
}

} // namespace vocalert::app
