// The station's commands on the file itself: opening it, holding its locks, and making it
// refuse a change.
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/station/station_commands.h"

#include "core/error_state.h"
#include "core/thread.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace vocalert::testing::station {

namespace {

// Straight through SQLite, without the program's driver: these touch the file as another
// program would.
sqlite3* openDirectly() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(qPrintable(store::reminderFileName()), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

} // namespace

bool openReminderFile() {
    bool opened = false;
    finish(
        [](bool& flag) -> QCoro::Task<> { flag = co_await shell::AcquireReminderFile(); }(opened));
    return opened && store::reminderFileIsOpen();
}

int holdWriteLock(int ms) {
    runtime::Thread thread(1, 0);
    store::ReminderFile file(thread);
    if (!file.tryBeginTransaction().ok()) {
        std::printf("failed begin: %s\n", qPrintable(runtime::currentError().driverText));
        return Failed;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    // The lock is held for a stretch of time on purpose: the test waits on it meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    finish(file.commit());
    return Succeeded;
}

int holdRead(int ms) {
    sqlite3* db = openDirectly();
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM reminder", -1, &count, nullptr);
    // Stepped to its row and not reset: the read stays open.
    if (sqlite3_step(count) != SQLITE_ROW) {
        std::printf("failed read: %s\n", sqlite3_errmsg(db));
        return Failed;
    }
    std::printf("reading\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    sqlite3_finalize(count);
    sqlite3_close(db);
    return Succeeded;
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
    return rc == SQLITE_OK ? Succeeded : Failed;
}

} // namespace vocalert::testing::station
