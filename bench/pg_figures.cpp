#include "bench/pg_figures.h"

#include "bench/figures.h"
#include "bench/minute_scan_rounds.h"
#include "bench/page_read.h"
#include "core/date_time.h"
#include "core/error_state.h"
#include "pq/connection.h"
#include "stations/server_schema.h"
#include "store/reminder_store.h"
#include "store/reminder_view.h"
#include "store/store_context.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vocalert::bench {

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The columns of a filled record, in the order the fills below give them.
constexpr const char* FilledColumns =
    "INSERT INTO reminder (recno, wordid, word, word_key, wavefile, repeat, repeatnum, "
    "mirroredrepeatnum, date, mirroreddate, time, mirroredtime, deletereminder) ";

// REM:WAVEFILE "REM<n>.WAV", n of at least five digits, zero-filled to the field's 51 bytes.
constexpr const char* WaveOfRecord =
    "decode(rpad(encode(convert_to('REM' || lpad((i + 1)::text, greatest(5, "
    "length((i + 1)::text)), '0') || '.WAV', 'UTF8'), 'hex'), 102, '0'), 'hex')";

// The store figures' file: record i (from 0) has the text "reminder <(i * 7919) mod count,
// seven digits>" (its key the same in capitals), a date in 400 days from day 80000 and a time
// every minute of the day. $1: the count.
QByteArray storeFileFill() {
    return QByteArray(FilledColumns) +
           "SELECT i + 1, i + 1, convert_to(word, 'UTF8'), convert_to(upper(word), 'UTF8'), " +
           WaveOfRecord +
           ", decode('20', 'hex'), 1, 0, 80000 + i % 400, 0, 1 + (i * 6000) % 8640000, 0, "
           "decode('20', 'hex') "
           "FROM (SELECT i, rpad('reminder ' || lpad(((i * 7919) % $1)::text, 7, '0'), 30) "
           "AS word FROM generate_series(0, $1 - 1) AS g(i)) AS f";
}

// The scan figures' file: blank texts, one record in a hundred daily, the others on the 400
// days round the scan day, at every minute but the free ones. $1: the count, $2: the scan
// day's number, $3: the first free minute, $4: the free minutes, $5: time units a minute.
QByteArray scanFileFill() {
    return QByteArray(FilledColumns) +
           "SELECT i + 1, i + 1, convert_to(repeat(' ', 30), 'UTF8'), NULL::bytea, " +
           WaveOfRecord +
           ", decode('20', 'hex'), 1, 0, "
           "CASE WHEN i % 100 = 0 THEN 0 ELSE $2 - 200 + i % 400 END, 0, "
           "minute * $5 + 1 + i % 6000, 0, decode('20', 'hex') "
           "FROM (SELECT i, CASE WHEN (i * 7) % 1440 >= $3 AND (i * 7) % 1440 < $3 + $4 "
           "THEN (i * 7) % 1440 + $4 ELSE (i * 7) % 1440 END AS minute "
           "FROM generate_series(0, $1 - 1) AS g(i)) AS f";
}

bool sameRow(const store::schema::StoredRow& a, const store::schema::StoredRow& b) {
    return a.recno == b.recno && store::recordImage(a.record) == store::recordImage(b.record) &&
           a.wordKeyNull == b.wordKeyNull &&
           (a.wordKeyNull || std::memcmp(a.wordKey, b.wordKey, sizeof a.wordKey) == 0);
}

} // namespace

PgFigures::PgFigures(const char* set, Records records, int count, store::ReminderStore& file)
    : set_(set) {
    if (!server_.started()) {
        fail(QStringLiteral("the server did not start: ") + server_.problem());
        return;
    }
    if (!fill(records, count)) {
        return;
    }
    store_ = std::make_unique<stations::ServerStore>(QString::fromUtf8(server_.conninfo()));
    const store::Status opened = store_->open();
    if (!opened.ok()) {
        fail(QStringLiteral("the filled server did not open: ") + opened.error().driverText);
        return;
    }
    ready_ = sameAsFile(file, count);
}

PgFigures::~PgFigures() = default;

void PgFigures::fail(const QString& what) {
    figuresFailed(set_, QStringLiteral("on the PostgreSQL server: ") + what);
}

bool PgFigures::fill(Records records, int count) {
    pq::Connection connection;
    const pq::ConnectStatus connected = connection.open(server_.conninfo());
    if (!connected.ok) {
        fail(QStringLiteral("could not connect: ") + connected.message);
        return false;
    }
    const QString made = stations::createServerSchema(connection);
    if (!made.isEmpty()) {
        fail(QStringLiteral("could not make the tables: ") + made);
        return false;
    }
    pq::Result filled = records == Records::StoreFile
                            ? connection.exec(storeFileFill(), pq::Params().int64(count))
                            : connection.exec(scanFileFill(), pq::Params()
                                                                  .int64(count)
                                                                  .int64(core::dayNumber(ScanDay))
                                                                  .int64(FirstFreeMinute)
                                                                  .int64(FreeMinutes)
                                                                  .int64(core::TimeUnitsPerMinute));
    if (!filled.isOk() || filled.affectedRows() != count) {
        fail(QStringLiteral("could not fill %1 records: %2").arg(count).arg(filled.message()));
        return false;
    }
    // The records were given their numbers: the next insert numbers on from the last. The
    // statistics and visibility map are those a server has some time after such a fill, once
    // its autovacuum has passed, which every later figure would otherwise meet half made.
    pq::Result numbered =
        connection.exec("SELECT setval(pg_get_serial_sequence('reminder', 'recno'), $1)",
                        pq::Params().int64(count));
    pq::Result vacuumed = connection.exec("VACUUM ANALYZE reminder");
    if (!numbered.isOk() || !vacuumed.isOk()) {
        fail(QStringLiteral("could not settle the filled table: ") +
             (numbered.isOk() ? vacuumed.message() : numbered.message()));
        return false;
    }
    return true;
}

bool PgFigures::sameAsFile(store::ReminderStore& file, int count) {
    // The first and last records and a spread between them, each the same in both, byte for
    // byte: the fill above is the file's fill written in SQL.
    std::vector<std::int64_t> recnos{1, count};
    for (std::int64_t recno = 2; recno < count; recno += 9973) {
        recnos.push_back(recno);
    }
    for (const std::int64_t recno : recnos) {
        const store::Result<std::optional<store::schema::StoredRow>> inFile = file.readRow(recno);
        const store::Result<std::optional<store::schema::StoredRow>> onServer =
            store_->readRow(recno);
        const bool same =
            inFile.ok() && onServer.ok() && *inFile && *onServer && sameRow(**inFile, **onServer);
        if (!same) {
            const auto described = [](const auto& read) {
                return !read.ok() ? QString::number(read.status().code())
                       : !*read   ? QStringLiteral("none")
                                  : QStringLiteral("yes");
            };
            const QString driverText = !inFile.ok()     ? inFile.status().driverText()
                                       : !onServer.ok() ? onServer.status().driverText()
                                                        : QString();
            fail(QStringLiteral("record %1 differs from the file's (read: file %2, server %3, %4)")
                     .arg(recno)
                     .arg(described(inFile))
                     .arg(described(onServer))
                     .arg(driverText));
            return false;
        }
    }
    return true;
}

void PgFigures::openFigure() {
    if (!ready_) {
        return;
    }
    std::vector<double> opening;
    for (int round = 0; round < 5; ++round) {
        stations::ServerStore store(QString::fromUtf8(server_.conninfo()));
        QElapsedTimer clock;
        clock.start();
        const store::Status opened = store.open();
        opening.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!opened.ok()) {
            fail(QStringLiteral("pg_open_1m_ms: the store did not open: ") +
                 opened.error().driverText);
            return;
        }
        store.close();
    }
    printFigure("pg_open_1m_ms", median(opening), "ms");
}

void PgFigures::pageFigure(core::Thread& thread, const QString& from) {
    if (!ready_) {
        return;
    }
    // The same procedure's reads on a thread of their own that works on the server.
    core::Thread onServer(thread.id(), 0);
    store::handStore(onServer, *store_);
    store::ReminderView view(onServer); // a browse window keeps its view
    std::vector<double> pages;
    for (int round = 0; round < 2001; ++round) {
        const double us = pageReadUs(onServer, view, from);
        if (us < 0) {
            fail(QStringLiteral("pg_page_1m_us: the page did not read 20 records: ") +
                 core::currentError().driverText);
            return;
        }
        pages.push_back(us);
    }
    printFigure("pg_page_1m_us", median(pages), "us");
}

void PgFigures::idleScanFigure(core::Thread& thread, const SyncCounter& counter) {
    if (!ready_) {
        return;
    }
    core::Thread onServer(thread.id(), 0);
    store::handStore(onServer, *store_);
    idleScanFigures(onServer, counter, set_, "pg_minute_scan_1m_ms", nullptr);
}

void PgFigures::dueScanFigure(core::Thread& thread, const SyncCounter& counter) {
    if (!ready_) {
        return;
    }
    core::Thread onServer(thread.id(), 0);
    store::handStore(onServer, *store_);
    if (!addDueReminders(onServer, 2000001, 100)) {
        fail(QStringLiteral("pg_minute_scan_due_1m_ms: could not add the due reminders: ") +
             core::currentError().driverText);
        return;
    }
    dueScanFigures(onServer, counter, set_, "pg_minute_scan_due_1m_ms", nullptr);
}

} // namespace vocalert::bench
