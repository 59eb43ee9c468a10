#include "bench/first_open_figures.h"

#include "bench/figures.h"
#include "bench/list_window.h"
#include "store/current_store.h"
#include "store/reminder_file.h"
#include "store/reminder_store.h"

#include <QFile>
#include <cstring>
#include <optional>
#include <vector>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace vocalert::bench {

namespace {

double msSince(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// The resident memory of this process, in megabytes.
double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return -1;
}

// SQLite's full check of the file as its own shell runs it, through a connection of its own.
double sqliteIntegrityCheckMs(const QString& name) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(qPrintable(name), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    bool ok = false;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ok = ok || std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok") == 0;
    }
    sqlite3_finalize(s);
    const double ms = msSince(clock);
    sqlite3_close(db);
    return ok ? ms : -1;
}

// Puts a copy of the file in its place: a file this run has not yet found sound.
bool asNewFile(const QString& name) {
    const QString copy = name + QStringLiteral(".copy");
    QFile::remove(copy);
    return QFile::copy(name, copy) && std::rename(qPrintable(copy), qPrintable(name)) == 0;
}

// One first opening of the file through the list window, closed again at the end.
struct FirstOpen {
    double firstPageMs = -1;
    double longestStallMs = -1;
    double checkDoneMs = -1;
    double residentMb = -1;
};

std::optional<FirstOpen> openFirstTime(const QString& name) {
    if (!asNewFile(name)) {
        std::fprintf(stderr, "first open: could not copy the file\n");
        return std::nullopt;
    }
    const store::ReminderStore& store = store::currentFileStore();
    qint64 longestNs = 0;
    const auto spin = [&longestNs] {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        longestNs = std::max(longestNs, pass.nsecsElapsed());
    };
    FirstOpen figures;
    QElapsedTimer clock;
    clock.start();
    runtime::Window* window = openList(spin);
    figures.firstPageMs = msSince(clock);
    if (!window) {
        std::fprintf(stderr, "first open: the list window did not open\n");
        return std::nullopt;
    }
    while (store.checking() && clock.elapsed() < 300000) {
        spin();
    }
    figures.checkDoneMs = msSince(clock);
    // The opening settles what the check found on a thread of its own: let it end.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) {
        spin();
    }
    figures.longestStallMs = double(longestNs) / 1e6;
    figures.residentMb = residentMb();
    closeList(window);
    return figures;
}

} // namespace

void firstOpenFigures() {
    const QString name = store::reminderFileName();
    // Rounds that take turns with SQLite's own check, on a warm file, so that both meet
    // the same machine.
    constexpr int Rounds = 3;
    std::vector<double> firstPage, stall, checkDone, resident, sqliteCheck;
    for (int round = 0; round < Rounds; ++round) {
        const std::optional<FirstOpen> open = openFirstTime(name);
        if (!open) {
            return;
        }
        firstPage.push_back(open->firstPageMs);
        stall.push_back(open->longestStallMs);
        checkDone.push_back(open->checkDoneMs);
        resident.push_back(open->residentMb);
        sqliteCheck.push_back(sqliteIntegrityCheckMs(name));
    }
    printFigure("browse_first_page_1m_ms", median(firstPage), "ms");
    printFigure("gui_longest_stall_first_open_1m_ms", median(stall), "ms");
    printFigure("check_done_1m_ms", median(checkDone), "ms");
    printFigure("sqlite_integrity_check_1m_ms", median(sqliteCheck), "ms");
    printFigure("rss_list_open_1m_mb", median(resident), "MB");
}

} // namespace vocalert::bench
