// A second copy of the program for the minute scan's tests: another process on the same
// REMINDER file, started in the test's folder. It does one thing, named by its arguments:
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
// It exits 0 on success and 2 on failure.
#include "core/error_state.h"
#include "core/testing/test_clock.h"
#include "core/thread.h"
#include "runtime/message_box.h"
#include "scheduler/due_reminder_scan.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <sqlite3.h>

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

// A store operation to its end; the store leaves its error as the current one too.
void finish(QCoro::Task<store::Status> task) {
    while (!task.isReady()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

bool open() {
    bool opened = false;
    finish(
        [](bool& flag) -> QCoro::Task<> { flag = co_await shell::AcquireReminderFile(); }(opened));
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
    if (!file.tryBeginTransaction().ok()) {
        std::printf("failed begin: %s\n", qPrintable(runtime::currentError().driverText));
        return 2;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    finish(file.commit());
    return 0;
}

// Straight through SQLite, without the program's driver: these touch the file as another
// program would.
sqlite3* openDirectly() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(qPrintable(store::reminderFileName()), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

int read(int ms) {
    sqlite3* db = openDirectly();
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM reminder", -1, &count, nullptr);
    // Stepped to its row and not reset: the read stays open.
    if (sqlite3_step(count) != SQLITE_ROW) {
        std::printf("failed read: %s\n", sqlite3_errmsg(db));
        return 2;
    }
    std::printf("reading\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    sqlite3_finalize(count);
    sqlite3_close(db);
    return 0;
}

int refuse(const QString& wordId, const QString& what) {
    const bool del = what == QLatin1String("delete");
    const QByteArray sql = "CREATE TRIGGER refuse_" + what.toLatin1() + "_" + wordId.toLatin1() +
                           (del ? " BEFORE DELETE" : " BEFORE UPDATE") +
                           " ON reminder WHEN old.wordid = " + QByteArray::number(wordId.toUInt()) +
                           " BEGIN SELECT RAISE(ABORT, 'refused by another station'); END";
    sqlite3* db = openDirectly();
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::printf("failed refuse: %s\n", sqlite3_errmsg(db));
    }
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("read")) {
        return read(args[1].toInt());
    }
    if (args.size() == 3 && args[0] == QLatin1String("refuse")) {
        return refuse(args[1], args[2]);
    }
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
