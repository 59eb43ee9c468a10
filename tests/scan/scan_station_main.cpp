// A second copy of the program for the minute scan's tests: another process on the same
// REMINDER file, started in the test's folder. It does one thing, named by its arguments:
//   scan <yyyy-MM-ddTHH:mm>  runs one minute scan of a list window for that minute, the
//                            clock standing just after the minute began; prints
//                            "played <wordid>" for each reminder it played, each box it
//                            showed as "box <caption>|<text>", and "done" at the end
//   lock <ms>                holds the file's write lock for that long; prints "locked"
// It exits 0 on success and 2 on failure.
#include "runtime/clock.h"
#include "runtime/error_state.h"
#include "runtime/message_box.h"
#include "runtime/thread.h"
#include "scheduler/due_reminder_scan.h"
#include "store/reminder_file.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace vocalert;

namespace {

void finish(QCoro::Task<> task) {
    while (!task.isReady()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

bool open() {
    bool opened = false;
    finish(
        [](bool& flag) -> QCoro::Task<> { flag = co_await store::AcquireReminderFile(); }(opened));
    return opened && store::reminderFileIsOpen();
}

int scan(const QString& minuteText) {
    const QDateTime minute = QDateTime::fromString(minuteText, Qt::ISODate);
    if (!minute.isValid()) {
        return 2;
    }
    runtime::setTestClock(minute.addMSecs(100), false);
    runtime::setMessageBoxResponder([](runtime::MessageBoxRequest box) -> QCoro::Task<int> {
        std::printf("box %s|%s\n", qPrintable(box.caption), qPrintable(box.text));
        co_return runtime::ButtonOk;
    });
    runtime::Thread thread(1, 0);
    scheduler::DueReminderScan due(thread);
    finish(due.PlayDueReminders(minute));
    for (const scheduler::PlayedReminder& play : due.lastReport().plays) {
        std::printf("played %u\n", play.wordId);
    }
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

int lock(int ms) {
    runtime::Thread thread(1, 0);
    store::ReminderFile file(thread);
    if (!file.tryBeginTransaction()) {
        std::printf("failed begin: %s\n", qPrintable(runtime::currentError().driverText));
        return 2;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    finish(file.commit());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2 || !open()) {
        std::printf("failed open\n");
        return 2;
    }
    if (args[0] == QLatin1String("scan")) {
        return scan(args[1]);
    }
    if (args[0] == QLatin1String("lock")) {
        return lock(args[1].toInt());
    }
    return 2;
}
