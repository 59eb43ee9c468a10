// The page engine over 1,000,000 reminders: one page down from the middle of the text
// order, and a type-ahead locate, each against the bare SQLite queries that read the same
// rows from the same file in the same run.
#include "bench/figures.h"
#include "tests/support/kit/event_loop_wait.h"

#include "core/error_state.h"
#include "core/thread.h"
#include "runtime/message_box.h"
#include "scheduler/page_engine.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace vocalert::bench {
namespace {

constexpr int ReminderCount = 1000000;
constexpr int VisibleRows = 15; // about what the browse list shows at its described size
constexpr int Repeats = 300;

// A list that only keeps the selection, as the engine needs it.
class BenchList : public scheduler::PageListControl {
public:
    int visibleRows() const override { return VisibleRows; }
    void showPage(const scheduler::ListPage& page) override { shownRows = page.count(); }
    int selectedRow() const override { return selected; }
    void selectRow(int row) override { selected = row; }
    bool hasScrollBar() const override { return scrollBar; }
    void setScrollBar(bool on) override { scrollBar = on; }
    int thumbPosition() const override { return thumb; }
    void setThumbPosition(int position) override { thumb = position; }
    void postToList(runtime::EventKind) override {}
    void postCloseWindow() override { ++closeRequests; }
    void enableChangeAndDelete(bool) override {}
    void setBusyCursor(bool) override {}

    int shownRows = 0;
    int selected = 0;
    bool scrollBar = false;
    int thumb = 0;
    int closeRequests = 0;
};

// What the engine meets between two events: the event loop, where the store ends its
// running reads. Not timed.
void betweenEvents() {
    QCoreApplication::processEvents();
}

// Texts "A0000001" .. with the letter moving through A to Z, so typing a letter lands in
// the middle of the order; everything else ascends with the identifier too.
QString wordFor(int i) {
    const QChar letter(
        static_cast<char16_t>('A' + (static_cast<long long>(i) * 26) / (ReminderCount + 1)));
    return letter + QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
}

double fill(core::Thread& thread) {
    QElapsedTimer clock;
    clock.start();
    store::ReminderFile file(thread);
    if (!file.tryBeginTransaction().ok()) {
        figuresFailed("page_engine",
                      QStringLiteral("no transaction: %1").arg(core::currentError().text));
        return -1;
    }
    for (int i = 1; i <= ReminderCount; ++i) {
        file.clear();
        store::ReminderRecord& r = file.record();
        r.wordId = static_cast<std::uint32_t>(i);
        store::setWordText(r, wordFor(i));
        store::setWaveFileText(
            r, QStringLiteral("REM%1.WAV").arg(i % 100000, 5, 10, QLatin1Char('0')));
        r.repeatNum = 1;
        r.mirroredRepeatNum = 1;
        r.date = 80000 + i / 50;
        r.mirroredDate = r.date;
        r.time = 1 + (i % 50) * 6000;
        r.mirroredTime = r.time;
        r.deleteReminder[0] = '0';
        testing::finish(file.add());
        if (core::errorCode() != 0) {
            figuresFailed(
                "page_engine",
                QStringLiteral("add failed at %1: %2").arg(i).arg(core::currentError().text));
            file.rollback();
            return -1;
        }
    }
    testing::finish(file.commit());
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// The bare way to read a page in REM:KEY2 order: one prepared statement, every column
// of each row copied out, as the view delivers them.
class BareKey2Pages {
public:
    explicit BareKey2Pages(const QString& path) {
        sqlite3_open_v2(path.toLocal8Bit().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db_,
                           "SELECT recno, wordid, word, word_key, wavefile, repeat, repeatnum, "
                           "mirroredrepeatnum, date, mirroreddate, time, mirroredtime, "
                           "deletereminder FROM reminder WHERE word_key > ?1 "
                           "ORDER BY word_key LIMIT ?2",
                           -1, &after_, nullptr);
        sqlite3_prepare_v2(db_,
                           "SELECT recno, wordid, word, word_key, wavefile, repeat, repeatnum, "
                           "mirroredrepeatnum, date, mirroreddate, time, mirroredtime, "
                           "deletereminder FROM reminder WHERE word_key >= ?1 "
                           "ORDER BY word_key LIMIT ?2",
                           -1, &atOrAfter_, nullptr);
    }
    ~BareKey2Pages() {
        sqlite3_finalize(after_);
        sqlite3_finalize(atOrAfter_);
        sqlite3_close(db_);
    }
    BareKey2Pages(const BareKey2Pages&) = delete;
    BareKey2Pages& operator=(const BareKey2Pages&) = delete;

    // The rows after `key` (page down), or at and after it (locate). Returns the last key.
    QByteArray read(const QByteArray& key, bool inclusive, int rows) {
        sqlite3_stmt* s = inclusive ? atOrAfter_ : after_;
        sqlite3_reset(s);
        sqlite3_bind_blob(s, 1, key.constData(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, rows);
        QByteArray last;
        while (sqlite3_step(s) == SQLITE_ROW) {
            store::ReminderRecord r{};
            r.wordId = static_cast<std::uint32_t>(sqlite3_column_int64(s, 1));
            std::memcpy(r.word, sqlite3_column_blob(s, 2), sizeof r.word);
            std::memcpy(r.waveFile, sqlite3_column_blob(s, 4), sizeof r.waveFile);
            r.repeatNum = static_cast<std::uint8_t>(sqlite3_column_int(s, 6));
            r.date = sqlite3_column_int(s, 8);
            r.time = sqlite3_column_int(s, 10);
            last = QByteArray(static_cast<const char*>(sqlite3_column_blob(s, 3)),
                              sqlite3_column_bytes(s, 3));
            sink_ += r.wordId;
        }
        sqlite3_reset(s);
        return last;
    }
    bool ok() const { return after_ != nullptr && atOrAfter_ != nullptr; }
    std::uint64_t sink() const { return sink_; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* after_ = nullptr;
    sqlite3_stmt* atOrAfter_ = nullptr;
    std::uint64_t sink_ = 0;
};

QByteArray upperKeyOf(const QString& word) {
    store::ReminderRecord r{};
    store::setWordText(r, word);
    return store::upperWordKey(store::wordBytes(r));
}

} // namespace

VOCALERT_FIGURES(page_engine) {
    QDir::setCurrent(folder);
    runtime::setMessageBoxResponder(
        [](runtime::MessageBoxRequest box) -> QCoro::Task<runtime::Button> {
            std::fprintf(stderr, "page_engine: box: %s\n", qPrintable(box.text));
            co_return box.defaultButton != runtime::Button::None ? box.defaultButton
                                                                 : runtime::Button::Ok;
        });
    core::Thread thread(1, core::DefaultThreadStack);
    shell::ReminderFileUse use = testing::finishWith(shell::ReminderFileUse::acquire(thread));
    const double fillSeconds = fill(thread);
    if (fillSeconds < 0) {
        return;
    }
    printFigure("page_engine_fill_1m_s", fillSeconds, "s");

    BenchList list;
    scheduler::PageEngine engine(thread, list);
    testing::finish(engine.ChooseSortKey(scheduler::SortTab::ByReminder));
    BareKey2Pages bare(QDir(folder).filePath(store::reminderFileName()));
    if (!bare.ok() || list.closeRequests != 0) {
        figuresFailed("page_engine", QStringLiteral("set-up failed"));
        return;
    }

    // Page down, starting from the middle of the order each time a run begins.
    const QString middle = wordFor(ReminderCount / 2);
    auto locateMiddle = [&] {
        store::setWordText(store::ReminderFile(thread).record(), middle);
        testing::finish(engine.LocateByKey());
        betweenEvents();
    };
    double engineNs = 0;
    double bareNs = 0;
    QElapsedTimer clock;
    locateMiddle();
    for (int i = 0; i < Repeats; ++i) {
        const QByteArray lastKey =
            store::upperWordKey(QByteArray(engine.page().last().word.data(), store::WordWidth));
        clock.start();
        testing::finish(engine.OnScroll(runtime::EventKind::PageDown));
        engineNs += static_cast<double>(clock.nsecsElapsed());
        betweenEvents();
        clock.start();
        const QByteArray bareLast = bare.read(lastKey, false, VisibleRows);
        bareNs += static_cast<double>(clock.nsecsElapsed());
        if (bareLast !=
            store::upperWordKey(QByteArray(engine.page().last().word.data(), store::WordWidth))) {
            figuresFailed("page_engine",
                          QStringLiteral("page down read other rows than the bare query"));
            return;
        }
    }
    printFigure("page_down_1m_us", engineNs / Repeats / 1000, "us");
    printFigure("page_down_1m_ratio", engineNs / bareNs, "x");

    // Type-ahead: "M" lands in the middle of the order; the bare query reads the page there.
    const QByteArray typedKey = upperKeyOf(QStringLiteral("M"));
    engineNs = 0;
    bareNs = 0;
    for (int i = 0; i < Repeats; ++i) {
        locateMiddle(); // start elsewhere, as a user would before typing
        clock.start();
        testing::finish(engine.TypeAhead(QStringLiteral("M")));
        engineNs += static_cast<double>(clock.nsecsElapsed());
        betweenEvents();
        clock.start();
        const QByteArray bareLast = bare.read(typedKey, true, VisibleRows);
        bareNs += static_cast<double>(clock.nsecsElapsed());
        if (bareLast !=
            store::upperWordKey(QByteArray(engine.page().last().word.data(), store::WordWidth))) {
            figuresFailed("page_engine",
                          QStringLiteral("the locate read other rows than the bare query"));
            return;
        }
    }
    printFigure("locate_1m_us", engineNs / Repeats / 1000, "us");
    printFigure("locate_1m_ratio", engineNs / bareNs, "x");
    if (list.closeRequests != 0) {
        figuresFailed("page_engine", QStringLiteral("a read failed during the run"));
    }
    runtime::setMessageBoxResponder({});
    (void)bare.sink();
}

} // namespace vocalert::bench
