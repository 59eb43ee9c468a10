// A second station for the store's tests: another program on the same REMINDER file,
// started in the test's folder. It does one thing, named by its first argument:
//   change <wordid> <text>  read the reminder with that identifier and put it back with a
//                           new text
//   rewrite <wordid>        write the reminder's own values over it again (a real write
//                           that changes nothing)
//   lock <ms>               hold the file's write lock for that long; prints "locked"
//   exclusive <ms>          hold an exclusive lock (no other station may even read) for
//                           that long, straight through SQLite; prints "locked"
//   read <ms>               keep a read of the file open for that long (no other station
//                           may commit meanwhile), straight through SQLite; prints "reading"
//   writer <rows>           add reminders in transactions of <rows> records each, forever,
//                           printing "mid <n>" halfway through transaction n
// It exits 0 on success and 2 on failure, after printing the error.
#include "core/error_state.h"
#include "core/thread.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

using namespace vocalert;

namespace {

int failed(const char* what) {
    const auto& e = runtime::currentError();
    std::printf("failed %s: %d %s %s\n", what, e.code, qPrintable(e.driverCode),
                qPrintable(e.driverText));
    std::fflush(stdout);
    return 2;
}

// Runs a task of the store to its end, spinning the event loop while it waits.
template <class T> T finish(QCoro::Task<T> task) {
    std::optional<T> out;
    [](QCoro::Task<T> t, std::optional<T>& result) -> QCoro::Task<> {
        result = co_await t;
    }(std::move(task), out);
    while (!out) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return std::move(*out);
}

// The store leaves each operation's error as the current one too: the station reads that.
void finish(QCoro::Task<store::Status> task) {
    while (!task.isReady()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Opening without the warning catalogue: the file exists and is valid here.
bool open() {
    return finish(shell::AcquireReminderFile()) && store::reminderFileIsOpen();
}

bool findById(store::ReminderFile& file, std::uint32_t id) {
    file.clear();
    file.record().wordId = id;
    file.setAtBuffer(store::ReminderKey::Key1);
    return file.next().ok() && file.record().wordId == id;
}

int change(std::uint32_t id, const QString& text) {
    runtime::Thread thread(1, 0);
    store::ReminderFile file(thread);
    if (!findById(file, id)) {
        return failed("read");
    }
    store::setWordText(file.record(), text);
    finish(file.put());
    return runtime::errorCode() == 0 ? 0 : failed("put");
}

int rewrite(std::uint32_t id) {
    // Straight through SQLite, so that the row is really written again.
    sqlite3* db = nullptr;
    sqlite3_open_v2(qPrintable(store::reminderFileName()), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 2000);
    const QByteArray sql =
        "UPDATE reminder SET word = word, date = date, time = time WHERE wordid = " +
        QByteArray::number(id);
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    const int changes = sqlite3_changes(db);
    sqlite3_close(db);
    if (rc != SQLITE_OK || changes != 1) {
        std::printf("failed rewrite: %d\n", rc);
        return 2;
    }
    return 0;
}

int lock(int ms) {
    runtime::Thread thread(1, 0);
    store::ReminderFile file(thread);
    if (!file.tryBeginTransaction().ok()) {
        return failed("begin");
    }
    std::printf("locked\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    finish(file.commit());
    return 0;
}

// Straight through SQLite, without the store: the file need not be a valid one.
int holdRaw(const char* begin, int ms, const char* said) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(qPrintable(store::reminderFileName()), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* read = nullptr;
    int rc = sqlite3_exec(db, begin, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && std::strcmp(begin, "BEGIN") == 0) {
        // A deferred transaction holds its shared lock from its first read on.
        rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &read, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(read) == SQLITE_ROW ? SQLITE_OK : SQLITE_ERROR;
        }
    }
    if (rc != SQLITE_OK) {
        std::printf("failed %s: %s\n", begin, sqlite3_errmsg(db));
        std::fflush(stdout);
        sqlite3_close(db);
        return 2;
    }
    std::printf("%s\n", said);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    sqlite3_finalize(read);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

int writer(int rows) {
    runtime::Thread thread(1, 0);
    store::ReminderFile file(thread);
    for (std::uint32_t batch = 1;; ++batch) {
        if (!file.tryBeginTransaction().ok()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            --batch;
            continue;
        }
        for (int i = 0; i < rows; ++i) {
            if (i == rows / 2) {
                std::printf("mid %u\n", batch);
                std::fflush(stdout);
            }
            file.clear();
            file.record().wordId = batch * 100000 + std::uint32_t(i);
            store::setWordText(file.record(), QStringLiteral("batch %1 row %2").arg(batch).arg(i));
            file.record().date = std::int32_t(batch);
            finish(file.add());
            if (runtime::errorCode() != 0) {
                return failed("add");
            }
        }
        finish(file.commit());
        if (runtime::errorCode() != 0) {
            return failed("commit");
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        return 2;
    }
    const QString command = args.value(0);
    if (command == QLatin1String("exclusive") && args.size() == 2) {
        return holdRaw("BEGIN EXCLUSIVE", args[1].toInt(), "locked");
    }
    if (command == QLatin1String("read") && args.size() == 2) {
        return holdRaw("BEGIN", args[1].toInt(), "reading");
    }
    if (!open()) {
        return failed("open");
    }
    if (command == QLatin1String("change") && args.size() == 3) {
        return change(args[1].toUInt(), args[2]);
    }
    if (command == QLatin1String("rewrite") && args.size() == 2) {
        return rewrite(args[1].toUInt());
    }
    if (command == QLatin1String("lock") && args.size() == 2) {
        return lock(args[1].toInt());
    }
    if (command == QLatin1String("writer") && args.size() == 2) {
        return writer(args[1].toInt());
    }
    return 2;
}
