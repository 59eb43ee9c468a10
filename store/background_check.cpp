#include "store/background_check.h"

#include "store/check_hold.h"

#include <QMetaObject>

#include <algorithm>
#include <chrono>

namespace vocalert::store {

namespace {

// The progress handler runs every this many virtual-machine steps.
constexpr int ProgressEverySteps = 10000;

// integrity_check's pass over the records takes about 16 steps for each record and 4 for
// each of its index entries (measured with SQLite 3.40 on this file's layout); the pass
// over the pages before it runs inside one step and adds nothing.
constexpr long long StepsPerRecord = 16;
constexpr long long StepsPerIndexEntry = 4;

// How long a check that met another station's lock waits before it starts again.
constexpr auto LockPause = std::chrono::milliseconds(100);

bool isLock(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

long long singleNumber(SqliteDatabase& db, const char* sql) {
    SqliteStatement s;
    if (s.prepare(db.get(), sql) != SQLITE_OK || s.step() != SQLITE_ROW) {
        return 0;
    }
    return s.integer(0);
}

} // namespace

BackgroundCheck::BackgroundCheck(QString path, std::function<void()> finished)
    : path_(std::move(path)), finished_(std::move(finished)), worker_([this] { run(); }) {}

BackgroundCheck::~BackgroundCheck() {
    cancel_.store(true);
    {
        std::lock_guard lock(dbMutex_);
        if (db_ != nullptr) {
            // Also ends the pass over the pages, which calls no progress handler.
            sqlite3_interrupt(db_);
        }
    }
    if (worker_.joinable()) {
        worker_.join();
    }
}

int BackgroundCheck::progress(void* self) {
    auto* check = static_cast<BackgroundCheck*>(self);
    const long long steps = check->steps_.fetch_add(ProgressEverySteps) + ProgressEverySteps;
    check->percent_.store(int(std::min<long long>(99, steps * 100 / check->expectedSteps_)),
                          std::memory_order_relaxed);
    return check->cancel_.load(std::memory_order_relaxed) ? 1 : 0; // 1 interrupts the check
}

void BackgroundCheck::run() {
    SqliteDatabase db;
    // Read-write, though it never writes: on a read-only connection integrity_check leaves
    // out the table's CHECK rules, and a record that breaks them (a text of the wrong
    // length, a repeat count beyond a byte) would pass. It takes the same shared lock for
    // its read as a read-only one; query_only refuses any statement that would write.
    const int rc = db.open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    {
        std::lock_guard lock(dbMutex_);
        db_ = db.get();
    }
    if (rc != SQLITE_OK) {
        result_ = {schema::Verdict::Damaged, rc, db.message()};
    } else {
        // The file comes from other stations: never run functions its schema names.
        db.exec("PRAGMA trusted_schema = OFF");
        db.exec("PRAGMA query_only = ON");
        sqlite3_busy_timeout(db.get(), 2000);
        const long long records = singleNumber(db, "SELECT max(recno) FROM reminder");
        const long long indexes = singleNumber(
            db,
            "SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'reminder'");
        expectedSteps_ =
            std::max<long long>(1, records * (StepsPerRecord + StepsPerIndexEntry * indexes));
        sqlite3_progress_handler(db.get(), ProgressEverySteps, &BackgroundCheck::progress, this);
        for (;;) {
            result_ = schema::checkFile(db, true);
            // Another station's lock is no damage: the check starts again once it is gone.
            if (!isLock(result_.code) || cancel_.load()) {
                break;
            }
            std::this_thread::sleep_for(LockPause);
            steps_.store(0);
        }
        waitWhileChecksHeld(cancel_);
    }
    {
        std::lock_guard lock(dbMutex_);
        db_ = nullptr;
    }
    db.close(); // frees the check's page cache
    done_.store(true, std::memory_order_release);
    // Queued to the context's thread; dropped if the object is destroyed before it runs.
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            if (finished_) {
                finished_();
            }
        },
        Qt::QueuedConnection);
}

} // namespace vocalert::store
