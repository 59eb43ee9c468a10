// The page engine on real REMINDER files: paging, scrolling, locating, the thumb, order
// switches, records changed behind the engine's back, and failing reads.
#include "tests/scheduler/page_engine_fixture.h"

#include "core/error_state.h"
#include "store/reminder_store.h"
#include "warnings/warning_box.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <random>
#include <string>

namespace vocalert::scheduler {
namespace {

using runtime::EventKind;

// Another connection to the same file, as another station would have. It writes between
// two events of this program, when the program holds no read open.
void otherStation(const char* sql, std::uint32_t wordId) {
    // Handling pending events first lets the program's own connection end its reads; a read still
    // open could hold the write below back.
    QCoreApplication::processEvents();
    sqlite3* db = nullptr;
    // Without the create flag a missing file makes the open fail, where otherwise an empty
    // database would appear and the statement would fail later for a less obvious reason.
    ASSERT_EQ(sqlite3_open_v2(store::reminderFileName().toLocal8Bit().constData(), &db,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // Waits up to two seconds for a lock held by the program's connection before giving up as
    // busy.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    // The statement text must have exactly one placeholder, which takes the identifier; parameters
    // are numbered from 1.
    sqlite3_bind_int64(statement, 1, wordId);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
    // A statement that matches no row also ends with SQLITE_DONE, so only the change count proves
    // that the reminder was there and was touched.
    EXPECT_EQ(sqlite3_changes(db), 1);
    // The statement has to go before the connection: sqlite3_close refuses to close while a
    // prepared statement is left.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// ---- an empty file, and fewer reminders than rows

TEST_F(PageEngineTest, EmptyFileGivesAnEmptyPageThatIgnoresScrollingAndTyping) {
    list.scrollBar = false;
    run(engine->ChooseSortKey(SortTab::ByReminder));
    EXPECT_TRUE(engine->page().isEmpty());
    // Rows are counted from 1, so 0 means that no row is highlighted.
    EXPECT_EQ(engine->state().highlightRow, 0);
    EXPECT_FALSE(list.changeAndDeleteEnabled);
    // The list adds 1 for busy on and takes 1 off for busy off, so 0 proves the calls were paired.
    EXPECT_EQ(list.busy, 0); // the busy cursor came back
    EXPECT_TRUE(store::wordIsBlank(store::ReminderFile(thread).record()));

    engine->OnNewSelection();
    // Drops whatever the first refresh posted, so that the check below sees only what scrolling
    // and typing post.
    list.posted.clear();
    for (EventKind kind : {EventKind::ScrollUp, EventKind::ScrollDown, EventKind::PageUp,
                           EventKind::PageDown, EventKind::ScrollTop, EventKind::ScrollBottom}) {
        run(engine->OnScroll(kind));
    }
    run(engine->TypeAhead(QStringLiteral("a")));
    engine->OnNewSelection();
    EXPECT_TRUE(engine->page().isEmpty());
    EXPECT_TRUE(list.posted.empty());
    EXPECT_FALSE(list.scrollBar);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PageEngineTest, FewerRemindersThanRowsShowWithoutScrollBar) {
    // The reminders are added out of text order, so the expected 2, 3, 1 can come only from the
    // key and not from the order of adding.
    add(1, QStringLiteral("cherry"));
    add(2, QStringLiteral("Apple"));
    add(3, QStringLiteral("banana"));
    list.scrollBar = true; // left over from a fuller page
    open();
    EXPECT_EQ(list.shownIds(), (std::vector<std::uint32_t>{2, 3, 1})); // case ignored
    EXPECT_EQ(list.selected, 1);
    EXPECT_TRUE(list.changeAndDeleteEnabled);
    EXPECT_FALSE(list.scrollBar);
    EXPECT_EQ(store::wordText(store::ReminderFile(thread).record()), QStringLiteral("Apple"));
}

// ---- scrolling

TEST_F(PageEngineTest, ScrollDownOnTheLastRowOfTheLastPageChangesNothing) {
    addNumbered(8);
    open();
    // With eight reminders and five rows the last page starts at 8 - 5 + 1 = 4, and the jump puts
    // the highlight on its last row.
    run(engine->OnScroll(EventKind::ScrollBottom));
    EXPECT_EQ(list.shownIds(), ids(4, 8));
    EXPECT_EQ(engine->state().highlightRow, 5);
    run(engine->OnScroll(EventKind::ScrollDown));
    EXPECT_EQ(list.shownIds(), ids(4, 8));
    EXPECT_EQ(engine->state().highlightRow, 5);
    EXPECT_EQ(list.selected, 5);
}

TEST_F(PageEngineTest, PageDownWithThreeRecordsLeftSlidesByThree) {
    // The row count has to be set before the first page is read, as the engine asks the list for
    // it.
    list.rows = 6;
    addNumbered(9);
    open();
    ASSERT_EQ(list.shownIds(), ids(1, 6));
    // Only 7, 8 and 9 follow the page, so it slides by three and the highlight makes up the other
    // three rows: from reminder 1 on row 1 to reminder 7 on row 4, six records in all.
    run(engine->OnScroll(EventKind::PageDown));
    EXPECT_EQ(list.shownIds(), ids(4, 9));
    EXPECT_EQ(engine->state().highlightRow, 4); // three rows further down
    EXPECT_EQ(highlightedId(), 7u);
    // The open helper emptied the list of posted events, so this one event comes from the page
    // scroll alone.
    EXPECT_EQ(list.posted, std::vector<EventKind>{EventKind::NewSelection});
}

TEST_F(PageEngineTest, RowAndPageScrollsSlideThePageOneRecordAtATime) {
    addNumbered(20);
    open();
    // While the highlight is above the last row, a row scroll moves only the highlight: four steps
    // take it from row 1 to row 5. The fifth step, below, has to slide the page.
    for (int i = 0; i < 4; ++i) {
        run(engine->OnScroll(EventKind::ScrollDown));
    }
    EXPECT_EQ(list.shownIds(), ids(1, 5));
    EXPECT_EQ(engine->state().highlightRow, 5);
    run(engine->OnScroll(EventKind::ScrollDown));
    EXPECT_EQ(list.shownIds(), ids(2, 6));
    EXPECT_EQ(engine->state().highlightRow, 5);

    // The key stops move the view elsewhere; the next scroll must find the edge again.
    run(engine->BuildKeyStops());
    run(engine->OnScroll(EventKind::ScrollDown));
    EXPECT_EQ(list.shownIds(), ids(3, 7));

    // A full slide in either direction leaves the highlight on its row. It is still on row 5 after
    // both, which is why exactly four row scrolls up are needed to reach row 1.
    run(engine->OnScroll(EventKind::PageDown));
    EXPECT_EQ(list.shownIds(), ids(8, 12));
    run(engine->OnScroll(EventKind::PageUp));
    EXPECT_EQ(list.shownIds(), ids(3, 7));
    for (int i = 0; i < 4; ++i) {
        run(engine->OnScroll(EventKind::ScrollUp));
    }
    EXPECT_EQ(engine->state().highlightRow, 1);
    run(engine->OnScroll(EventKind::ScrollUp));
    EXPECT_EQ(list.shownIds(), ids(2, 6));
    run(engine->OnScroll(EventKind::PageUp)); // only one record before: the highlight moves up
    EXPECT_EQ(list.shownIds(), ids(1, 5));
    EXPECT_EQ(engine->state().highlightRow, 1);
    // The highlight is on the first reminder of the order, so there is nothing to move to and the
    // page stays.
    run(engine->OnScroll(EventKind::ScrollUp));
    EXPECT_EQ(list.shownIds(), ids(1, 5));
    // The list keeps the largest page it was ever given, so this also catches a page that was too
    // long for a moment in the middle of a move.
    EXPECT_EQ(list.largestPageShown, 5);
}

// Whatever the moves, the page is a run of neighbours in the order, as long as the list
// or the whole file, and the highlight is on it.
TEST_F(PageEngineTest, RandomMovesKeepTheAdjacentRunOfTheOrder) {
    // Text, date and wave file name all rise with the identifier, so in each of the three orders
    // neighbours differ by exactly 1, and one check serves them all.
    addNumbered(37);
    for (SortTab tab : {SortTab::ByReminder, SortTab::ByDate, SortTab::ByWaveFile}) {
        // Each order gets a new engine but the list is shared, so the largest page checked at the
        // end covers all three runs.
        engine = std::make_unique<PageEngine>(thread, list);
        open(tab);
        // The fixed seed gives the same moves on every run, so the step number in a failure
        // message is enough to reach the same state again.
        std::mt19937 rng(static_cast<unsigned>(tab));
        const EventKind moves[] = {EventKind::ScrollUp,  EventKind::ScrollDown,
                                   EventKind::PageUp,    EventKind::PageDown,
                                   EventKind::ScrollTop, EventKind::ScrollBottom};
        for (int step = 0; step < 150; ++step) {
            const EventKind move = moves[rng() % 6];
            // Type-ahead takes the place of the scroll at steps 0, 17, 34 and so on up to 136,
            // nine times per order. It makes the page jump, so later scrolls start from places
            // that scrolling alone might not reach.
            if (step % 17 == 0) {
                run(engine->TypeAhead(QString::number(rng() % 10)));
            } else {
                run(engine->OnScroll(move));
            }
            const std::vector<std::uint32_t> shown = list.shownIds();
            // There are 37 reminders for five rows, so a shorter page is never right, not even at
            // the ends of the order.
            ASSERT_EQ(shown.size(), 5u) << "step " << step;
            for (std::size_t i = 1; i < shown.size(); ++i) {
                ASSERT_EQ(shown[i], shown[i - 1] + 1) << "step " << step;
            }
            ASSERT_GE(engine->state().highlightRow, 1);
            ASSERT_LE(engine->state().highlightRow, 5);
        }
    }
    EXPECT_EQ(list.largestPageShown, 5);
}

// Counts what the store's connection does while it is installed: rows stepped, and the
// statements run.
class SqliteTally {
public:
    // The connection keeps a bare pointer to this object as the context of its trace, so the
    // object must stay where it is and must go before the connection closes. A connection has a
    // single trace callback, so two tallies cannot count at the same time.
    explicit SqliteTally(store::ReminderStore& store) {
        db_ = store.db();
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, &SqliteTally::trace, this);
    }
    // An empty mask and a null callback take the trace off; otherwise the next statement would
    // write into a destroyed object.
    ~SqliteTally() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    // A copy would not be the object the connection reports to, yet its destructor would end the
    // trace of the original.
    SqliteTally(const SqliteTally&) = delete;
    SqliteTally& operator=(const SqliteTally&) = delete;

    int rows = 0;
    std::vector<std::string> statements;

private:
    // SQLite calls this as a plain C function, so it is static and gets its object back through
    // the context pointer. For both event types asked for, the third argument is the prepared
    // statement.
    static int trace(unsigned type, void* self, void* statement, void*) {
        auto* tally = static_cast<SqliteTally*>(self);
        // This event comes once for each row a statement returns. Rows that SQLite passes over
        // inside a query are not counted.
        if (type == SQLITE_TRACE_ROW) {
            ++tally->rows;
        } else if (type == SQLITE_TRACE_STMT) {
            // The text belongs to the statement and ends with it, so a copy is kept. It shows the
            // placeholders and not the values bound to them.
            tally->statements.emplace_back(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        }
        return 0;
    }
    sqlite3* db_ = nullptr;
};

TEST_F(PageEngineTest, ARowScrollReadsOneRecordAndAPageScrollOnePage) {
    addNumbered(40);
    open();
    // Starts from the middle of the order, with 6 to 10 shown, so that there are records to read
    // on both sides.
    run(engine->OnScroll(EventKind::PageDown));
    for (int i = 0; i < 4; ++i) {
        run(engine->OnScroll(EventKind::ScrollDown)); // to the last row: no reading
    }
    QCoreApplication::processEvents(); // between events: the store ends its reads
    {
        // The block ends the tally before the next one is set up; each count therefore covers a
        // single scroll.
        SqliteTally tally(reminders);
        run(engine->OnScroll(EventKind::ScrollDown));
        // The page slides from 6..10 to 7..11, and the four entries that stay are not read again:
        // only reminder 11 is.
        EXPECT_EQ(tally.rows, 1);
        EXPECT_EQ(list.shownIds(), ids(7, 11));
    }
    QCoreApplication::processEvents();
    {
        SqliteTally tally(reminders);
        run(engine->OnScroll(EventKind::PageDown));
        EXPECT_EQ(tally.rows, 5);
        EXPECT_EQ(list.shownIds(), ids(12, 16));
    }
    QCoreApplication::processEvents();
    {
        // Going the other way the view has to find the page's first record again first.
        SqliteTally tally(reminders);
        run(engine->OnScroll(EventKind::PageUp));
        // The limit is the five records 7 to 11 plus one for finding the old edge again.
        EXPECT_LE(tally.rows, 6);
        EXPECT_EQ(list.shownIds(), ids(7, 11));
    }
}

TEST_F(PageEngineTest, NothingCountsRecords) {
    addNumbered(30);
    // Created after the reminders are added, so the statements of the adds are not among those
    // examined.
    SqliteTally tally(reminders);
    for (SortTab tab : {SortTab::ByReminder, SortTab::ByDate, SortTab::ByWaveFile}) {
        run(engine->ChooseSortKey(tab));
        engine->OnNewSelection();
        run(engine->OnScroll(EventKind::ScrollBottom));
        run(engine->TypeAhead(QStringLiteral("5")));
        // A position between the two ends makes the drag locate a key stop itself; at an end it
        // would only post a scroll event.
        list.thumb = 40;
        run(engine->DragThumb());
        engine->OnNewSelection();
        // Choosing the tab that is already chosen would otherwise keep the page as it is; this
        // flag makes the engine read it again.
        engine->state().rebuildAll = true;
        run(engine->ChooseSortKey(tab));
    }
    // With no statement recorded the loop below would pass without having checked anything.
    ASSERT_FALSE(tally.statements.empty());
    for (const std::string& sql : tally.statements) {
        // SQL keywords may be written in either case, so the text is lowered before the search.
        QString text = QString::fromStdString(sql).toLower();
        EXPECT_FALSE(text.contains(QStringLiteral("count(")) ||
                     text.contains(QStringLiteral("offset")))
            << sql;
    }
    EXPECT_LE(list.largestPageShown, 5);
}

// ---- type-ahead

TEST_F(PageEngineTest, TypeAheadInDateOrderFindsTheFirstDatedReminder) {
    add(1, QStringLiteral("every day 1"), 0, 360001);
    add(2, QStringLiteral("every day 2"), 0, 720001);
    for (std::uint32_t id = 3; id <= 12; ++id) {
        // The dated reminders get 81003 to 81012, so in date order they follow the two whose date
        // is 0.
        add(id, QStringLiteral("dated %1").arg(id), 81000 + static_cast<int>(id), 100);
    }
    open(SortTab::ByDate);
    run(engine->OnScroll(EventKind::PageDown));

    // The digit is looked for as the number 7: date 0 lies before it, and 81003, reminder 3, is
    // the first date at or after it.
    run(engine->TypeAhead(QStringLiteral("7")));
    EXPECT_EQ(engine->state().highlightRow, 1);
    EXPECT_EQ(highlightedId(), 3u);
    EXPECT_EQ(store::ReminderFile(thread).record().wordId, 3u);

    run(engine->TypeAhead(QStringLiteral("q"))); // a letter counts 0: undated ones too
    EXPECT_EQ(highlightedId(), 1u);
    EXPECT_EQ(list.shownIds(), ids(1, 5));
}

TEST_F(PageEngineTest, TypeAheadInTextOrderFindsTheFirstTextAtOrAfterTheLetter) {
    // Identifiers follow this alphabetical order with case ignored. Compared byte by byte,
    // Avocado, Blueberry, Elder and Ivy would come first and the runs of identifiers below would
    // not hold.
    const char* words[] = {"apple", "Avocado", "banana", "Blueberry", "cherry", "damson",
                           "Elder", "fig",     "grape",  "hazel",     "Ivy",    "juniper"};
    std::uint32_t id = 1;
    for (const char* w : words) {
        add(id++, QString::fromLatin1(w));
    }
    open();
    run(engine->TypeAhead(QStringLiteral("b")));
    EXPECT_EQ(store::wordText(store::ReminderFile(thread).record()), QStringLiteral("banana"));
    EXPECT_EQ(engine->state().highlightRow, 1);
    EXPECT_EQ(list.posted, std::vector<EventKind>{EventKind::NewSelection});

    // Within the last page: that page is shown in full, the reminder highlighted in it.
    run(engine->TypeAhead(QStringLiteral("H")));
    EXPECT_EQ(list.shownIds(), ids(8, 12));
    EXPECT_EQ(store::wordText(store::ReminderFile(thread).record()), QStringLiteral("hazel"));
    EXPECT_EQ(engine->state().highlightRow, 3);

    // Beyond the last text: the last page, its last row highlighted.
    run(engine->TypeAhead(QStringLiteral("z")));
    EXPECT_EQ(list.shownIds(), ids(8, 12));
    EXPECT_EQ(engine->state().highlightRow, 5);

    // A blank types nothing.
    run(engine->TypeAhead(QStringLiteral(" ")));
    EXPECT_EQ(engine->state().highlightRow, 5);
}

// ---- the thumb

class PageEngineThumbTest : public PageEngineTest {
protected:
    // Identifiers 10, 12, .. 208: the identifier stops are exactly the identifiers.
    void SetUp() override {
        PageEngineTest::SetUp();
        // These are 100 reminders for 100 stops. The stops divide the range evenly, (208 - 10) /
        // 99 = 2 apart, so stop n is 10 + 2 * (n - 1).
        for (std::uint32_t id = 10; id <= 208; id += 2) {
            add(id, QStringLiteral("W%1").arg(id), 0, 0);
        }
        open(SortTab::ByWaveFile);
    }
};

TEST_F(PageEngineThumbTest, FullPageHasScrollBarAndThumbByKeyStops) {
    EXPECT_TRUE(list.scrollBar);
    EXPECT_EQ(engine->state().stops.idStops[0], 10u);
    EXPECT_EQ(engine->state().stops.idStops[49], 108u);
    EXPECT_EQ(engine->state().stops.idStops[99], 208u);
    EXPECT_EQ(list.thumb, 0); // the first reminder is at stop 1

    list.selected = 3; // id 14: the first stop at or after it is stop 3
    // The thumb is moved when the new selection is handled, so this call has to come before the
    // position is read.
    engine->OnNewSelection();
    EXPECT_EQ(list.thumb, 3);
    EXPECT_EQ(store::ReminderFile(thread).record().wordId, 14u);

    run(engine->OnScroll(EventKind::ScrollBottom));
    engine->OnNewSelection();
    EXPECT_EQ(highlightedId(), 208u);
    EXPECT_EQ(list.thumb, 100);
}

TEST_F(PageEngineThumbTest, DragToTopAndBottomPostsTheScrollEvents) {
    for (int p : {0, 1}) {
        list.posted.clear();
        list.thumb = p;
        // At either end the drag moves nothing itself. It posts the event, and the page changes
        // only when that event is handled.
        run(engine->DragThumb());
        EXPECT_EQ(list.posted, std::vector<EventKind>{EventKind::ScrollTop}) << "thumb " << p;
    }
    list.posted.clear();
    list.thumb = 100;
    run(engine->DragThumb());
    EXPECT_EQ(list.posted, std::vector<EventKind>{EventKind::ScrollBottom});

    run(engine->OnScroll(EventKind::ScrollBottom)); // as the posted event is then handled
    EXPECT_EQ(list.shownIds(), (std::vector<std::uint32_t>{200, 202, 204, 206, 208}));
    EXPECT_EQ(engine->state().highlightRow, 5);
    run(engine->OnScroll(EventKind::ScrollTop));
    EXPECT_EQ(list.shownIds(), (std::vector<std::uint32_t>{10, 12, 14, 16, 18}));
    EXPECT_EQ(engine->state().highlightRow, 1);
}

TEST_F(PageEngineThumbTest, DragToAMiddleStopLocatesItsKeyValue) {
    // Position 50 means stop 50, held at index 49: 10 + 49 * 2 = 108, which is an existing
    // identifier and so starts the page.
    list.thumb = 50;
    run(engine->DragThumb());
    EXPECT_EQ(list.shownIds(), (std::vector<std::uint32_t>{108, 110, 112, 114, 116}));
    EXPECT_EQ(engine->state().highlightRow, 1);
    engine->OnNewSelection();
    EXPECT_EQ(list.thumb, 50); // and the thumb stays where it was dropped
}

TEST_F(PageEngineTest, NumberStopsBecomeTheWholeNumbersTheyStandFor) {
    addNumbered(28);
    open(SortTab::ByWaveFile);
    // (28 - 1) / 99 * 55 + 1 is 15.999999999999998 in floating point: it stands for 16.
    EXPECT_EQ(engine->state().stops.idStops[55], 16u);
    EXPECT_EQ(engine->state().stops.idStops[56], 16u); // 16.27..: its integer part
    EXPECT_EQ(engine->state().stops.idStops[99], 28u);
}

TEST_F(PageEngineTest, DragInTextOrderLocatesTheTextStop) {
    // Texts AA .. ZZ in steps: stop 50 lies about halfway through the alphabet.
    std::uint32_t id = 1;
    // Two texts for each of 26 letters give 52 reminders, so neighbours lie about two stops apart.
    for (char first = 'A'; first <= 'Z'; ++first) {
        for (char second : {'A', 'M'}) {
            add(id++, QString(QChar(first)) + QChar(second));
        }
    }
    open();
    const QByteArray stop = engine->state().stops.textStops[49];
    ASSERT_EQ(stop.size(), 30);
    list.thumb = 50;
    run(engine->DragThumb());
    const QByteArray first = store::wordBytes(store::ReminderFile(thread).record());
    // A stop is a computed text that need not belong to a reminder; the drag lands on the first
    // text at or after it. The text is upper-cased first because the stops are in that form.
    EXPECT_GE(store::upperWordKey(first), stop);
    EXPECT_TRUE(first.startsWith("M") || first.startsWith("N")) << first.constData();
    engine->OnNewSelection();
    // The thumb is worked out again from the text that was found, which may lie past the stop, so
    // a range is checked and not exactly 50.
    EXPECT_GE(list.thumb, 45);
    EXPECT_LE(list.thumb, 55);
}

TEST_F(PageEngineTest, TextStopsOfLowerCaseTextsAreUpperCasedLikeTheKeysTheyMeet) {
    // Lower-case texts with a common beginning: the stops are built from upper-cased
    // limits, as REM:KEY2 compares, so the thumb finds the middle of the order.
    std::uint32_t id = 1;
    for (char first = 'a'; first <= 'z'; ++first) {
        for (char second : {'a', 'm'}) {
            add(id++, QStringLiteral("call ") + QChar(first) + QChar(second));
        }
    }
    open();
    const QByteArray stop = engine->state().stops.textStops[49];
    EXPECT_TRUE(stop.startsWith("CALL ")) << stop.constData();
    // Upper-casing the stop once more must change nothing, which shows that no lower-case letter
    // is left in it.
    EXPECT_EQ(stop, store::upperWordKey(stop));
    list.thumb = 50;
    run(engine->DragThumb());
    const QByteArray first = store::wordBytes(store::ReminderFile(thread).record());
    // The record keeps its text as it was typed, so lower case is expected here although the stop
    // is in upper case.
    EXPECT_TRUE(first.startsWith("call m") || first.startsWith("call n")) << first.constData();
    engine->OnNewSelection();
    EXPECT_GE(list.thumb, 45);
    EXPECT_LE(list.thumb, 55);
}

// ---- order switches and rebuilds

TEST_F(PageEngineTest, SwitchingOrderKeepsTheHighlightedReminder) {
    // Text order and date order differ: the texts run backwards in time.
    for (std::uint32_t id = 1; id <= 20; ++id) {
        // Reminder 1 has date 89999 and reminder 20 has 89980, so date order runs from 20 down to
        // 1.
        add(id, QStringLiteral("T%1").arg(id, 2, 10, QChar('0')), 90000 - static_cast<int>(id),
            100);
    }
    open(SortTab::ByReminder);
    run(engine->OnScroll(EventKind::PageDown));
    // Stands for a click: the page is 6..10, so row 3 is reminder 8. The engine learns of it only
    // through the selection call that follows.
    list.selected = 3;
    engine->OnNewSelection();
    const std::uint32_t chosen = highlightedId();
    ASSERT_EQ(chosen, 8u);

    run(engine->ChooseSortKey(SortTab::ByDate));
    EXPECT_EQ(highlightedId(), chosen);
    // In date order seven reminders still follow 8, enough to fill the page, so it can stand on
    // the first row.
    EXPECT_EQ(engine->state().highlightRow, 1);
    EXPECT_EQ(list.shownIds(), (std::vector<std::uint32_t>{8, 7, 6, 5, 4}));

    run(engine->ChooseSortKey(SortTab::ByWaveFile));
    EXPECT_EQ(highlightedId(), chosen);
    EXPECT_EQ(list.shownIds(), ids(8, 12));

    // Near the end of the new order the last page is shown, the reminder within it.
    run(engine->OnScroll(EventKind::PageUp));
    ASSERT_EQ(list.shownIds(), ids(3, 7));
    list.selected = 1;
    engine->OnNewSelection();
    run(engine->ChooseSortKey(SortTab::ByDate)); // date order ends with 3, 2, 1
    EXPECT_EQ(highlightedId(), 3u);
    EXPECT_EQ(engine->state().highlightRow, 3);
    EXPECT_EQ(list.shownIds(), (std::vector<std::uint32_t>{5, 4, 3, 2, 1}));

    // Same tab and nothing asks for a rebuild: the page stays, the buffer is the entry's.
    store::ReminderFile(thread).clear();
    run(engine->ChooseSortKey(SortTab::ByDate));
    EXPECT_EQ(store::ReminderFile(thread).record().wordId, 3u);
    EXPECT_EQ(list.shownIds(), (std::vector<std::uint32_t>{5, 4, 3, 2, 1}));
}

TEST_F(PageEngineTest, ReminderDeletedByAnotherStationLeavesTheLastRowHighlighted) {
    addNumbered(10);
    open();
    list.selected = 2;
    engine->OnNewSelection();
    ASSERT_EQ(highlightedId(), 2u);

    otherStation("DELETE FROM reminder WHERE wordid = ?", 2);
    run(engine->RebuildPage());
    // The page still starts at reminder 1, and reminder 6 moves up to fill the gap. The
    // highlighted one cannot be found, so the highlight falls to the last row.
    EXPECT_EQ(list.shownIds(), (std::vector<std::uint32_t>{1, 3, 4, 5, 6}));
    EXPECT_EQ(engine->state().highlightRow, 5);
    EXPECT_EQ(list.selected, 5);
    EXPECT_EQ(store::ReminderFile(thread).record().wordId, 6u);
}

TEST_F(PageEngineTest, FirstEntryDeletedMeanwhileRebuildsFromItsSuccessor) {
    addNumbered(10);
    open();
    run(engine->OnScroll(EventKind::PageDown)); // 6..10
    list.selected = 2;
    engine->OnNewSelection();
    otherStation("DELETE FROM reminder WHERE wordid = ?", 6);
    run(engine->RebuildPage());
    // From 7 on only four reminders are left, so 5 is taken in front to fill the page; the
    // highlighted 7 is found again and stays on row 2.
    EXPECT_EQ(list.shownIds(), (std::vector<std::uint32_t>{5, 7, 8, 9, 10}));
    EXPECT_EQ(highlightedId(), 7u);
}

TEST_F(PageEngineTest, DeletingTheHighlightedReminderHighlightsItsNeighbour) {
    addNumbered(12);
    open();
    // The second case runs on the page the first one leaves, 1, 2, 4, 5, 6, so its row 5 is
    // reminder 6. As nothing follows it on the page, the highlight goes to 5, the one before.
    for (const auto& [row, deleted, expected] :
         std::vector<std::tuple<int, std::uint32_t, std::uint32_t>>{{3, 3, 4}, {5, 6, 5}}) {
        list.selected = row;
        engine->OnNewSelection();
        // The delete acts on the record in the shared buffer, so the highlighted reminder has to
        // be loaded there first.
        engine->RereadHighlighted();
        ASSERT_EQ(store::ReminderFile(thread).record().wordId, deleted);
        vocalert::testing::runTask(
            store::ReminderFile(thread).remove()); // what the update form's delete does
        ASSERT_EQ(core::errorCode(), 0);
        // Has to come between the delete and the rebuild. With the entry still highlighted, the
        // rebuild would look for a reminder that is gone and fall back to the last row.
        engine->RemoveHighlightedEntry();
        run(engine->RebuildPage());
        EXPECT_EQ(highlightedId(), expected) << "deleted " << deleted;
        EXPECT_EQ(list.shown.size(), 5u);
    }
    EXPECT_EQ(list.shownIds(), (std::vector<std::uint32_t>{1, 2, 4, 5, 7}));
}

TEST_F(PageEngineTest, RereadHighlightedLoadsTheWholeRecordAndWatchesIt) {
    addNumbered(3);
    {
        store::ReminderFile file(thread);
        file.setToStart(store::ReminderKey::Key1);
        store::fillCurrentError(file.next());
        // The add gave both date fields 80001, so a different value here shows that this field is
        // read from the record and not taken from the date.
        file.record().mirroredDate = 12345;
        file.record().deleteReminder[0] = '1';
        vocalert::testing::runTask(file.put());
        ASSERT_EQ(core::errorCode(), 0);
    }
    open();
    store::ReminderFile file(thread);
    // Clears what the put and the opening left in the buffer, so the values checked next can come
    // only from the reread.
    file.clear();
    engine->RereadHighlighted();
    EXPECT_EQ(file.record().wordId, 1u);
    EXPECT_EQ(file.record().mirroredDate, 12345);
    EXPECT_EQ(file.record().deleteReminder[0], '1');

    // The other station changes the repeat count while this program changes the time. The put is
    // still refused, so a change to a field that this program leaves alone counts as well.
    otherStation("UPDATE reminder SET repeatnum = 9 WHERE wordid = ?", 1);
    file.record().time = 200;
    vocalert::testing::runTask(file.put());
    EXPECT_EQ(core::errorCode(), static_cast<int>(core::ErrorCode::RecordChanged));
}

// ---- failures

TEST_F(PageEngineTest, ReadFailureShowsWarning35OnceAndAsksTheWindowToClose) {
    addNumbered(12);
    open();
    use.release(); // the file is closed under the view: every read now fails (37)
    run(engine->OnScroll(EventKind::PageDown));
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The expected box is composed by the same function the program has for its warnings, so a new
    // wording does not break the test.
    const auto expected =
        warnings::composeWarning(warnings::Warning::RecordRetrieval, {QStringLiteral("REMINDER")});
    EXPECT_EQ(boxes.last().caption, expected.box.caption);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("REMINDER")));
    EXPECT_EQ(list.closeRequests, 1);
    EXPECT_TRUE(engine->closeRequested());

    // Closing: nothing more is read and nothing shown again.
    run(engine->RebuildPage());
    run(engine->BuildKeyStops());
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(list.closeRequests, 1);
}

TEST_F(PageEngineTest, ViewThatDoesNotOpenShowsWarning36ThenTheReadFailure) {
    addNumbered(3);
    // Released before any order is chosen, so the view never opens, unlike the test above, where
    // it was open when the file went.
    use.release();
    run(engine->ChooseSortKey(SortTab::ByReminder));
    // Only the first and the last box are fixed; others may come between them, so the count is a
    // lower limit.
    ASSERT_GE(boxes.shown().size(), 2u);
    const auto viewOpen = warnings::composeWarning(warnings::Warning::ViewOpen);
    const auto retrieval =
        warnings::composeWarning(warnings::Warning::RecordRetrieval, {QStringLiteral("REMINDER")});
    EXPECT_EQ(boxes.shown()[0].caption, viewOpen.box.caption);
    EXPECT_EQ(boxes.shown().back().caption, retrieval.box.caption);
    EXPECT_EQ(list.closeRequests, 1);
    EXPECT_TRUE(engine->page().isEmpty());
}

} // namespace
} // namespace vocalert::scheduler
