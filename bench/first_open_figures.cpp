#include "bench/first_open_figures.h"

#include "bench/figures.h"
#include "bench/list_window.h"
#include "core/testing/test_clock.h"
#include "scheduler/browse_reminders_window.h"
#include "shell/program_store.h"
#include "store/reminder_file.h"
#include "store/reminder_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTreeView>
#include <cstring>
#include <optional>
#include <vector>

#include <sqlite3.h>

#include <algorithm>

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

// SQLite's full check of the file as its own shell runs it, through a connection of its own
// of the kind the background check opens: for writing, so that the CHECK rules are checked
// too (a read-only one leaves them out and would be the floor of less work), writing
// nothing.
double sqliteIntegrityCheckMs(const QString& name) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(qPrintable(name), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA query_only = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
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
        figuresFailed("first open", QStringLiteral("could not copy the file"));
        return std::nullopt;
    }
    const store::ReminderBackend& store = shell::programStore();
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
        figuresFailed("first open", QStringLiteral("the list window did not open"));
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

// Between a list's close and the next opening, in the key figure's rounds.
constexpr qint64 GapBetweenOpeningsMs = 10 * 60 * 1000;

// The first row the list shows.
QString firstRow(runtime::Window* window) {
    return window->list(scheduler::FieldBrowseList)->rowText(1);
}

// Page Down, as the keyboard gives it: through the event loop, to the list's view.
void postPageDown(runtime::Window* window) {
    QWidget* list = window->list(scheduler::FieldBrowseList)->widget();
    QWidget* view = list->findChild<QTreeView*>();
    QWidget* target = view ? view : list;
    QCoreApplication::postEvent(target,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
    QCoreApplication::postEvent(
        target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier));
}

// One first opening of the file, Page Down pressed on the list again and again while the
// check runs: from each press until the list has painted the next page (even when that is
// only after the check). Empty when no key could be pressed during the check.
std::optional<std::vector<double>> keysDuringFirstOpen(const QString& name) {
    if (!asNewFile(name)) {
        figuresFailed("first open", QStringLiteral("could not copy the file"));
        return std::nullopt;
    }
    const store::ReminderBackend& store = shell::programStore();
    runtime::Window* window = openList();
    if (!window) {
        figuresFailed("first open", QStringLiteral("the list window did not open"));
        return std::nullopt;
    }
    std::vector<double> ms;
    QElapsedTimer opened;
    opened.start();
    while (store.checking() && opened.elapsed() < 300000) {
        const QString top = firstRow(window);
        PaintCount painted(rowsWidget(window), [&] { return firstRow(window) != top; });
        QElapsedTimer clock;
        clock.start();
        postPageDown(window);
        if (!spinUntil([&] { return painted.paints > 0; }, LongWaitMs)) {
            figuresFailed("first open",
                          QStringLiteral("page down did not move and paint the page"));
            break;
        }
        ms.push_back(msSince(clock));
        // A moment between two presses, as between a user's.
        QElapsedTimer gap;
        gap.start();
        while (gap.elapsed() < 20) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    spinUntil([&] { return !store.checking(); }, LongWaitMs);
    closeList(window);
    return ms;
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

    // Apart from the rounds above, whose stall figure the keys would change: the list
    // answers a key while the check runs (it waited for the check before). Each opening
    // comes some minutes after the last list closed, as a user's next start does: the
    // minutes between are checked for missed reminders, which writes (and so waits for the
    // check). Right after the rounds above, no minute would be left to check.
    std::vector<double> keys;
    for (int round = 0; round < Rounds; ++round) {
        core::advanceTestClock(GapBetweenOpeningsMs);
        const std::optional<std::vector<double>> pressed = keysDuringFirstOpen(name);
        if (!pressed) {
            core::resetClock();
            return;
        }
        keys.insert(keys.end(), pressed->begin(), pressed->end());
    }
    core::resetClock();
    if (keys.empty()) {
        figuresFailed("browse", QStringLiteral("no key was pressed while the file was checked"));
        return;
    }
    printFigure("gui_key_to_repaint_during_check_1m_ms", median(keys), "ms");
}

} // namespace vocalert::bench
