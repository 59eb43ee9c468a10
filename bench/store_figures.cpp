// Figures of the reminder store, each beside the bare SQLite floor measured in the same
// run on the same file: the minute scan over 100,000 records, one page of the browse from
// the middle of 1,000,000, and what opening costs: the first open of a file in a run (with
// its full integrity check) and a later one. The page and the later opening are also
// measured on the same records on a PostgreSQL server (bench/pg_figures.h).
#include "bench/figures.h"
#include "bench/page_read.h"
#include "bench/pg_figures.h"
#include "core/error_state.h"
#include "core/thread.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "store/reminder_schema.h"
#include "store/reminder_store.h"
#include "store/reminder_view.h"
#include "store/store_context.h"
#include "tests/support/kit/event_loop_wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <vector>

using namespace vocalert;

namespace {

using store::ReminderStore;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString textFor(int i, int count) {
    // A text order unlike the record order (7919 is prime to every count used here).
    return QStringLiteral("reminder %1").arg((qint64(i) * 7919) % count, 7, 10, QLatin1Char('0'));
}

bool fill(core::Thread& thread, int count) {
    store::ReminderFile file(thread);
    if (!file.tryBeginTransaction().ok()) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        file.clear();
        file.record().wordId = std::uint32_t(i + 1);
        store::setWordText(file.record(), textFor(i, count));
        store::setWaveFileText(file.record(),
                               QStringLiteral("REM%1.WAV").arg(i + 1, 5, 10, QLatin1Char('0')));
        file.record().repeatNum = 1;
        file.record().date = 80000 + i % 400;
        // In 64 bits: i * 6000 passes the range of an int from i = 357,914 on.
        file.record().time = std::int32_t(1 + (qint64(i) * 6000) % 8640000);
        testing::finish(file.add());
        if (core::errorCode() != 0) {
            return false;
        }
    }
    testing::finish(file.commit());
    return core::errorCode() == 0;
}

// Opens the file and waits until it may be written: the first open of a file in a run
// checks it in the background, and writes wait for that check; later opens trust it.
bool openFile(ReminderStore& store) {
    return store.open().ok() &&
           (!store.checking() ||
            testing::finishWith(shell::settleFileCheck(store, store.checkSerial())));
}

// The minute scan: every record in record order, each put back, in one transaction.
double storeScanMs(core::Thread& thread, int& records) {
    store::ReminderFile file(thread);
    QElapsedTimer clock;
    clock.start();
    store::fillCurrentError(file.tryBeginTransaction());
    records = 0;
    file.setToStart();
    while (!file.atEnd().valueOr(true)) {
        store::fillCurrentError(file.next());
        testing::finish(file.put());
        ++records;
    }
    testing::finish(file.commit());
    return double(clock.nsecsElapsed()) / 1e6;
}

// The floor: one prepared SELECT of every row, every column read.
double bareScanMs(ReminderStore& store, int& records) {
    store::SqliteStatement all;
    all.prepare(store.db(),
                QByteArray("SELECT ") + store::schema::Columns + " FROM reminder ORDER BY recno");
    QElapsedTimer clock;
    clock.start();
    records = 0;
    std::int64_t sink = 0;
    while (all.step() == SQLITE_ROW) {
        const store::schema::StoredRow row = store::schema::decodeRow(all);
        sink += row.record.time;
        ++records;
    }
    all.reset();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return sink == -1 ? 0 : ms;
}

double barePageUs(store::SqliteStatement& page, const QByteArray& middleKey) {
    QElapsedTimer clock;
    clock.start();
    page.bindBlob(1, middleKey);
    int rows = 0;
    std::int64_t sink = 0;
    while (page.step() == SQLITE_ROW) {
        const store::schema::StoredRow row = store::schema::decodeRow(page);
        sink += row.record.date;
        ++rows;
    }
    page.reset();
    const double us = double(clock.nsecsElapsed()) / 1e3;
    return rows == 20 && sink != 0 ? us : -1;
}

void scanFigures(ReminderStore& store, core::Thread& thread) {
    if (!fill(thread, 100000)) {
        bench::figuresFailed("store", QStringLiteral("could not fill the 100,000-record file"));
        return;
    }
    std::vector<double> ours;
    std::vector<double> floor;
    std::uint64_t commits = 0;
    int records = 0;
    int bareRecords = 0;
    for (int round = 0; round < 7; ++round) {
        const std::uint64_t before = store.commits();
        ours.push_back(storeScanMs(thread, records));
        commits = store.commits() - before;
        floor.push_back(bareScanMs(store, bareRecords));
    }
    if (records != 100000 || bareRecords != 100000) {
        bench::figuresFailed(
            "store",
            QStringLiteral("the scans read %1 and %2 records").arg(records).arg(bareRecords));
    }
    bench::printFigure("scan_100k_ms", median(ours), "ms");
    bench::printFigure("sqlite_read_100k_ms", median(floor), "ms");
    bench::printFigure("scan_100k_ratio", median(ours) / median(floor), "x");
    bench::printFigure("scan_100k_commits", double(commits), "commits");

    store.close();
    std::vector<double> opening;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        openFile(store);
        opening.push_back(double(clock.nsecsElapsed()) / 1e6);
        store.close();
    }
    bench::printFigure("open_100k_ms", median(opening), "ms");
}

void pageFigures(ReminderStore& store, core::Thread& thread) {
    const int count = 1000000;
    if (!fill(thread, count)) {
        bench::figuresFailed("store", QStringLiteral("could not fill the 1,000,000-record file"));
        return;
    }
    bench::PgFigures pg("store", bench::PgFigures::Records::StoreFile, count, store);
    const QString middle = QStringLiteral("reminder %1").arg(count / 2, 7, 10, QLatin1Char('0'));
    store::ReminderRecord probe = store::clearedRecord();
    store::setWordText(probe, middle);
    const QByteArray middleKey = store::schema::wordKeyFor(probe);
    store::SqliteStatement page;
    page.prepare(store.db(), QByteArray("SELECT ") + store::schema::Columns +
                                 " FROM reminder WHERE word_key >= ? ORDER BY word_key LIMIT 20");
    std::vector<double> ours;
    std::vector<double> floor;
    store::ReminderView view(thread); // a browse window keeps its view
    for (int round = 0; round < 2001; ++round) {
        ours.push_back(bench::pageReadUs(thread, view, middle));
        floor.push_back(barePageUs(page, middleKey));
    }
    page.finalize();
    bench::printFigure("page_1m_us", median(ours), "us");
    pg.pageFigure(thread, middle);
    bench::printFigure("sqlite_page_1m_us", median(floor), "us");
    bench::printFigure("page_1m_ratio", median(ours) / median(floor), "x");

    store.close();
    // The first open of a file in a run checks every page and key of it; later opens in
    // the same run trust it. The file filled here was opened (empty) before, so the first
    // open is measured on a copy, which is another file to the store.
    const QString copyFolder = QDir::current().filePath(QStringLiteral("first"));
    QDir().mkpath(copyFolder);
    if (!QFile::copy(store::reminderFileName(),
                     QDir(copyFolder).filePath(store::reminderFileName()))) {
        bench::figuresFailed("store", QStringLiteral("could not copy the 1,000,000-record file"));
        return;
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(copyFolder);
    QElapsedTimer clock;
    clock.start();
    const bool first = openFile(store);
    const double firstMs = double(clock.nsecsElapsed()) / 1e6;
    store.close();
    clock.restart();
    const bool later = openFile(store);
    const double laterMs = double(clock.nsecsElapsed()) / 1e6;
    store.close();
    QDir::setCurrent(previous);
    if (!first || !later) {
        bench::figuresFailed("store", QStringLiteral("the 1,000,000-record copy did not open"));
        return;
    }
    bench::printFigure("open_first_1m_ms", firstMs, "ms");
    bench::printFigure("open_1m_ms", laterMs, "ms");
    pg.openFigure();
}

} // namespace

VOCALERT_FIGURES(store) {
    const QString previous = QDir::currentPath();
    // The reminder file of these figures, handed to the thread that reads it.
    ReminderStore store;
    // Declared after the store: the thread's cursors read through it to their end.
    core::Thread thread(1, 0);
    store::handStore(thread, store);

    QDir(folder).mkpath(QStringLiteral("scan"));
    QDir::setCurrent(folder + QStringLiteral("/scan"));
    if (store.create().ok() && openFile(store)) {
        scanFigures(store, thread);
    } else {
        bench::figuresFailed("store", QStringLiteral("could not make the 100,000-record file"));
    }
    store.close();

    QDir(folder).mkpath(QStringLiteral("page"));
    QDir::setCurrent(folder + QStringLiteral("/page"));
    if (store.create().ok() && openFile(store)) {
        pageFigures(store, thread);
    } else {
        bench::figuresFailed("store", QStringLiteral("could not make the 1,000,000-record file"));
    }
    store.close();
    QDir::setCurrent(previous);
}
