#pragma once
// The figures of the reminders on a private PostgreSQL server (bench/pg_server.h), each
// measured as the figure of the reminder file printed just before it and named as that one
// with "pg_" in front. A figure set that has them makes a PgFigures once its file is filled:
// the server is filled with the same records in one statement (checked against a sample of
// the file's), and each figure on the server is called right after the file's.
// A failure says what failed and makes the bench end with status 1 (bench/figures.h); the
// figures after it are left out.

#include "bench/pg_server.h"
#include "bench/sync_counter.h"
#include "core/thread.h"
#include "stations/server_store.h"
#include "store/reminder_store.h"

#include <QString>

#include <memory>

namespace vocalert::bench {

class PgFigures {
public:
    // Whose file the server copies: the store figures' (texts in an order unlike the record
    // order, store_figures.cpp) or the scan figures' (blank texts round the scan day's
    // free minutes, scan_figures.cpp).
    enum class Records { StoreFile, ScanFile };

    // Starts the server and fills it with `count` records like those of `file`, a reminder
    // file that holds them. `set` names the figure set in what a failure prints.
    PgFigures(const char* set, Records records, int count, store::ReminderStore& file);
    ~PgFigures();
    PgFigures(const PgFigures&) = delete;
    PgFigures& operator=(const PgFigures&) = delete;

    // pg_open_1m_ms: the median of several openings of a ServerStore on the filled server.
    void openFigure();
    // pg_page_1m_us: the median of several reads of the browse page from `from` in REM:KEY2
    // (bench/page_read.h).
    void pageFigure(core::Thread& thread, const QString& from);
    // pg_minute_scan_1m_ms: scans of minutes in which nothing is due (bench/minute_scan_rounds.h).
    void idleScanFigure(core::Thread& thread, const SyncCounter& counter);
    // pg_minute_scan_due_1m_ms: adds the 100 due reminders, then scans the minutes they are
    // due in.
    void dueScanFigure(core::Thread& thread, const SyncCounter& counter);

private:
    bool fill(Records records, int count);
    bool sameAsFile(store::ReminderStore& file, int count);
    void fail(const QString& what);

    const char* set_;
    PgServer server_;
    // Declared after the server: closed before it stops.
    std::unique_ptr<stations::ServerStore> store_;
    bool ready_ = false;
};

} // namespace vocalert::bench
