// The test station: a second copy of the program on the same REMINDER file, started by a
// test in its folder. It does one thing, named by its arguments:
//   scan <yyyy-MM-ddTHH:mm>  runs one minute scan of a list window for that minute, the
//                            clock standing just after the minute began; prints
//                            "played <wordid>" for each reminder it played, each box it
//                            showed as "box <caption>|<text>", and "done" at the end
//   lock <ms>                holds the file's write lock for that long; prints "locked"
//   read <ms>                holds a read of the file (SQLite's shared lock, which keeps
//                            others from committing) for that long; prints "reading"
//   refuse <wordid> <delete|update>
//                            makes the file refuse to delete or to change that reminder
//                            (a trigger that aborts the statement), as a file another
//                            station has tampered with does
//   insert-form              opens the real update form for a new reminder (on the
//                            platform QT_QPA_PLATFORM names), which reserves the next
//                            identifier; prints "reserved <id>" and waits in the form
//                            until it is killed
// It exits 0 on success and 2 on failure.
#include "tests/support/station/station_commands.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

using namespace vocalert::testing;

int main(int argc, char** argv) {
    // A widget application for the form; the other commands show no window. Offscreen
    // unless told, as the tests that start it are.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && args[0] == QLatin1String("insert-form")) {
        return station::holdInsertForm();
    }
    if (args.size() == 2 && args[0] == QLatin1String("read")) {
        return station::holdRead(args[1].toInt());
    }
    if (args.size() == 3 && args[0] == QLatin1String("refuse")) {
        return station::refuse(args[1], args[2]);
    }
    if (args.size() != 2 || !station::openReminderFile()) {
        std::printf("failed open\n");
        return station::Failed;
    }
    if (args[0] == QLatin1String("scan")) {
        return station::scanMinute(args[1]);
    }
    if (args[0] == QLatin1String("lock")) {
        return station::holdWriteLock(args[1].toInt());
    }
    return station::Failed;
}
