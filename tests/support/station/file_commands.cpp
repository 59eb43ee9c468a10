// The station's commands on the file itself: opening it, holding its locks, and making it
// refuse a change.
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/station/direct_file.h"
#include "tests/support/station/station_commands.h"

#include "core/thread.h"
#include "runtime/message_box.h"
#include "shell/program_store.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "store/store_context.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace vocalert::testing::station {

namespace {

// Begins a transaction with `begin` straight through SQLite, reads the file's schema in it
// (a deferred transaction takes its shared lock at its first read) and holds it for `ms`;
// prints `said` once it holds it.
int holdTransaction(const QByteArray& begin, int ms, const char* said, const char* what) {
    DirectFile file(5000);
    sqlite3_stmt* read = nullptr;
    int rc = file.exec(begin);
    if (rc == SQLITE_OK) {
        rc =
            sqlite3_prepare_v2(file.db(), "SELECT count(*) FROM sqlite_schema", -1, &read, nullptr);
    }
    if (rc == SQLITE_OK) {
        // Stepped to its row and not reset: the read stays open.
        rc = sqlite3_step(read) == SQLITE_ROW ? SQLITE_OK : SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) {
        std::printf("failed %s: %s\n", what, file.errorText());
        std::fflush(stdout);
        sqlite3_finalize(read);
        return Failed;
    }
    std::printf("%s\n", said);
    std::fflush(stdout);
    // The lock is held for a stretch of time on purpose: the test waits on it meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    sqlite3_finalize(read);
    file.exec("COMMIT");
    return Succeeded;
}

} // namespace

bool openReminderFile() {
    // Nobody sees the station's boxes: each one is printed and takes its default, so that
    // an opening that warns ends (the program ends after some of them) instead of waiting.
    runtime::setMessageBoxResponder(
        [](runtime::MessageBoxRequest box) -> QCoro::Task<runtime::Button> {
            std::printf("box %s|%s\n", qPrintable(box.caption), qPrintable(box.text));
            std::fflush(stdout);
            co_return box.defaultButton != runtime::Button::None ? box.defaultButton
                                                                 : runtime::Button::Ok;
        });
    core::Thread thread(1, 0);
    store::handStore(thread, shell::programStore());
    bool opened = false;
    finish([](core::Thread& on, bool& flag) -> QCoro::Task<> {
        flag = co_await shell::AcquireReminderFile(on);
    }(thread, opened));
    return opened && store::ReminderFile(thread).isOpen();
}

int holdWriteLock(int ms) {
    core::Thread thread(1, 0);
    store::handStore(thread, shell::programStore());
    store::ReminderFile file(thread);
    const store::Status begun = file.tryBeginTransaction();
    if (!begun.ok()) {
        return failed("begin", begun.error());
    }
    std::printf("locked\n");
    std::fflush(stdout);
    // The lock is held for a stretch of time on purpose: the test waits on it meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    finish(file.commit());
    return Succeeded;
}

int holdRead(int ms) {
    return holdTransaction("BEGIN", ms, "reading", "read");
}

int holdExclusive(int ms) {
    return holdTransaction("BEGIN EXCLUSIVE", ms, "locked", "exclusive");
}

int refuse(const QString& wordId, const QString& what) {
    const bool del = what == QLatin1String("delete");
    const QByteArray sql = "CREATE TRIGGER refuse_" + what.toLatin1() + "_" + wordId.toLatin1() +
                           (del ? " BEFORE DELETE" : " BEFORE UPDATE") +
                           " ON reminder WHEN old.wordid = " + QByteArray::number(wordId.toUInt()) +
                           " BEGIN SELECT RAISE(ABORT, 'refused by another station'); END";
    DirectFile file(5000);
    const int rc = file.exec(sql);
    if (rc != SQLITE_OK) {
        std::printf("failed refuse: %s\n", file.errorText());
    }
    return rc == SQLITE_OK ? Succeeded : Failed;
}

} // namespace vocalert::testing::station
