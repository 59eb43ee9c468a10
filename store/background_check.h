#pragma once
// SQLite's full integrity check of REMINDER on a worker thread, through a connection of
// its own, so that the windows stay live while it reads every page of a large file
// (seconds at a million reminders). The connection is opened for writing, as the
// program's own is, so that the check holds the records to the table's CHECK rules too
// (on a read-only connection SQLite leaves them out), but it writes nothing and only ever
// takes the shared lock of a read.
//
// The worker's connection is opened by SQLite itself: its unix VFS shares one set of
// POSIX locks per file among the connections of a process and keeps a descriptor open
// until no connection holds a lock, so the program's own connection keeps its locks.
// Closing the worker's connection at the end also frees the large page cache the check
// reads through.

#include "store/reminder_schema.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace vocalert::store {

class BackgroundCheck {
public:
    // Starts the check of the file at `path`. `finished` is called on the thread that
    // made the object (its event loop), once, when the check has ended, unless the object
    // was destroyed first.
    BackgroundCheck(QString path, std::function<void()> finished);
    // Interrupts a check still running and waits for the worker to end.
    ~BackgroundCheck();
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    // An estimate of how far the check has come, 0 to 99 until it ends.
    int percent() const { return percent_.load(std::memory_order_relaxed); }
    // What the check found; valid once done().
    const schema::Check& result() const { return result_; }

private:
    void run();
    static int progress(void* self);

    QString path_;
    QObject context_; // lives on the starting thread: the finished call is queued to it
    std::function<void()> finished_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> percent_{0};
    std::atomic<long long> steps_{0};
    long long expectedSteps_ = 1;
    std::mutex dbMutex_; // guards db_ against an interrupt while it opens or closes
    sqlite3* db_ = nullptr;
    schema::Check result_;
    std::thread worker_; // last: started when everything above is in place
};

} // namespace vocalert::store
