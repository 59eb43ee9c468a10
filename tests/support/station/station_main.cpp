// The test station: a second copy of the program on the same REMINDER file, started by a
// test in its folder. It does one thing, named by its arguments:
//   scan <yyyy-MM-ddTHH:mm>  runs one minute scan of a list window for that minute, the
//                            clock standing just after the minute began; prints
//                            "played <wordid>" for each reminder it played, each box it
//                            showed as "box <caption>|<text>", and "done" at the end;
//                            the minute is recorded as seen, as a list window records it
//   missed <yyyy-MM-ddTHH:mm>
//                            the missed-reminder check of a list window opening in that
//                            minute, up to it; prints "window 1" when the "Missed
//                            Reminders" window is to open (a gap, and the list not empty),
//                            else "window 0"
//   lock <ms>                holds the file's write lock for that long; prints "locked"
//   exclusive <ms>           holds an exclusive lock (no other station may even read) for
//                            that long, straight through SQLite; prints "locked"
//   read <ms>                holds a read of the file (SQLite's shared lock, which keeps
//                            others from committing) for that long, straight through
//                            SQLite; prints "reading"
//   refuse <wordid> <delete|update>
//                            makes the file refuse to delete or to change that reminder
//                            (a trigger that aborts the statement), as a file another
//                            station has tampered with does
//   change <wordid> <text>   reads the reminder with that identifier and puts it back with
//                            a new text
//   rewrite <wordid>         writes the reminder's own values over it again (a real write
//                            that changes nothing), straight through SQLite
//   writer <rows>            adds reminders in transactions of <rows> records each, forever,
//                            printing "mid <n>" halfway through transaction n
//   scan-input               scans each minute (yyyy-MM-ddTHH:mm) read from standard input,
//                            one a line, with one scan as an open list window keeps; prints
//                            "ready" first, then "played <wordid> <minute>" for each play and
//                            "done <minute>" after each minute; ends at the end of the input
//   pairs <ms>               every <ms>, forever, adds two reminders in one transaction
//                            (identifiers 10n and 10n + 1 for the n-th); prints "ok <n>"
//                            or "failed <n> <step>: <code> <driver code> <driver text>"
//                            and goes on either way
//   watch <ms>               for that long, looks for changes to the reminders ten times a
//                            second; prints "watching", then "changed <ms since the epoch>"
//                            for each change it sees
//   insert-form              opens the real update form for a new reminder (on the
//                            platform QT_QPA_PLATFORM names), which reserves the next
//                            identifier; prints "reserved <id>" and waits in the form
//                            until it is killed
// The commands that go straight through SQLite need no valid reminder file; the others
// open it through the program's driver first. While the opening waits for a server that
// turned the station away, the station prints the status bar's text as "status <text>",
// and "status cleared" when it goes; each box the opening shows is printed as
// "box <caption>|<text>" (answered with its default). It exits 0 on success and 2 on
// failure (1 when the opening ended the program, as the program itself ends).
#include "tests/support/station/station_commands.h"

#include "store/store_feedback.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <utility>

using namespace vocalert::testing;

namespace {

struct Command {
    QLatin1String name;
    qsizetype arguments; // after the name
    bool opensFile;      // through the program's driver, before it runs
    std::function<int(const QStringList&)> run;
};

const Command commands[] = {
    {QLatin1String("scan"), 1, true,
     [](const QStringList& a) { return station::scanMinute(a[0]); }},
    {QLatin1String("missed"), 1, true,
     [](const QStringList& a) { return station::checkMissed(a[0]); }},
    {QLatin1String("lock"), 1, true,
     [](const QStringList& a) { return station::holdWriteLock(a[0].toInt()); }},
    {QLatin1String("exclusive"), 1, false,
     [](const QStringList& a) { return station::holdExclusive(a[0].toInt()); }},
    {QLatin1String("read"), 1, false,
     [](const QStringList& a) { return station::holdRead(a[0].toInt()); }},
    {QLatin1String("refuse"), 2, false,
     [](const QStringList& a) { return station::refuse(a[0], a[1]); }},
    {QLatin1String("change"), 2, true,
     [](const QStringList& a) { return station::changeText(a[0].toUInt(), a[1]); }},
    {QLatin1String("rewrite"), 1, true,
     [](const QStringList& a) { return station::rewrite(a[0].toUInt()); }},
    {QLatin1String("writer"), 1, true,
     [](const QStringList& a) { return station::writeForever(a[0].toInt()); }},
    {QLatin1String("scan-input"), 0, true, [](const QStringList&) { return station::scanInput(); }},
    {QLatin1String("pairs"), 1, true,
     [](const QStringList& a) { return station::writePairs(a[0].toInt()); }},
    {QLatin1String("watch"), 1, true,
     [](const QStringList& a) { return station::watchChanges(a[0].toInt()); }},
    {QLatin1String("insert-form"), 0, false,
     [](const QStringList&) { return station::holdInsertForm(); }},
};

} // namespace

int main(int argc, char** argv) {
    // A widget application for the form; the other commands show no window. Offscreen
    // unless told, as the tests that start it are.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    vocalert::store::StoreFeedback feedback;
    feedback.connectionStatus = [](const QString& text) {
        std::printf("status %s\n", qPrintable(text));
        std::fflush(stdout);
    };
    feedback.connectionStatusCleared = [] {
        std::printf("status cleared\n");
        std::fflush(stdout);
    };
    vocalert::store::setStoreFeedback(std::move(feedback));
    const QStringList args = app.arguments().mid(1);
    for (const Command& command : commands) {
        if (args.isEmpty() || args[0] != command.name || args.size() - 1 != command.arguments) {
            continue;
        }
        if (command.opensFile && !station::openReminderFile()) {
            return station::failed("open", vocalert::core::currentError());
        }
        return command.run(args.mid(1));
    }
    std::printf("failed: no such command\n");
    return station::Failed;
}
