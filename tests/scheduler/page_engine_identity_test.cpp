// The highlighted reminder is found again by the record itself, not by its key values: when
// the minute scan moves its time or another station changes it, a rebuild highlights the
// same reminder; among reminders with equal key values a locate finds that very one.
#include "tests/scheduler/page_engine_fixture.h"

#include <QCoreApplication>

#include <sqlite3.h>

namespace vocalert::scheduler {
namespace {

using runtime::EventKind;

// A change made through another connection, as another station (or the minute scan of
// another window) makes it, between two events of this window.
void changeElsewhere(const QByteArray& sql) {
    QCoreApplication::processEvents();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(store::reminderFileName().toLocal8Bit().constData(), &db,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    EXPECT_EQ(sqlite3_changes(db), 1) << sql.constData();
    sqlite3_free(message);
    sqlite3_close(db);
}

constexpr std::int32_t Day = 80000;
constexpr std::int32_t Minute = 6000;

class HighlightIdentityTest : public PageEngineTest {
protected:
    // Ten reminders on one day, two minutes apart, in identifier order in every key.
    void addTwoMinutesApart() {
        for (std::uint32_t id = 1; id <= 10; ++id) {
            add(id, QStringLiteral("R%1").arg(id, 3, 10, QChar('0')), Day,
                1 + static_cast<std::int32_t>(id) * 2 * Minute);
        }
    }
    void highlightRow(int row) {
        list.selected = row;
        engine->OnNewSelection();
    }
};

TEST_F(HighlightIdentityTest, TimeMovedByAMinuteKeepsTheSameReminderHighlighted) {
    addTwoMinutesApart();
    open(SortTab::ByDate);
    highlightRow(3);
    ASSERT_EQ(highlightedId(), 3u);

    // What the scan does after a play: the time one minute on, still before reminder 4.
    changeElsewhere("UPDATE reminder SET time = time + 6000 WHERE wordid = 3");
    run(engine->RebuildPage());
    EXPECT_EQ(list.shownIds(), ids(1, 5));
    EXPECT_EQ(engine->state().highlightRow, 3);
    EXPECT_EQ(list.selected, 3);
    EXPECT_EQ(store::ReminderFile(thread).record().wordId, 3u);
    EXPECT_EQ(store::ReminderFile(thread).record().time, 1 + 3 * 2 * Minute + Minute);
}

TEST_F(HighlightIdentityTest, ReminderMovedOffThePageIsFollowedWhileItExists) {
    addTwoMinutesApart();
    open(SortTab::ByDate);
    highlightRow(5);
    ASSERT_EQ(highlightedId(), 5u);

    // Moved past reminder 8: the page it was on no longer holds it.
    changeElsewhere("UPDATE reminder SET time = 1 + 17 * 6000 WHERE wordid = 5");
    run(engine->RebuildPage());
    EXPECT_EQ(highlightedId(), 5u);
    // It starts the page, which near the end of the order is the last one, full.
    EXPECT_EQ(list.shownIds(), (std::vector<std::uint32_t>{7, 8, 5, 9, 10}));
    EXPECT_EQ(list.selected, 3);
    EXPECT_EQ(list.largestPageShown, 5);
    EXPECT_EQ(list.busy, 0);

    // Deleted, it cannot be followed: the last row is highlighted, as for any lost one.
    changeElsewhere("DELETE FROM reminder WHERE wordid = 5");
    run(engine->RebuildPage());
    EXPECT_EQ(list.shownIds(), (std::vector<std::uint32_t>{6, 7, 8, 9, 10}));
    EXPECT_EQ(engine->state().highlightRow, 5);
    EXPECT_EQ(highlightedId(), 10u);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(HighlightIdentityTest, ReminderRenamedByAnotherStationIsFollowedInTextOrder) {
    addNumbered(12);
    open(SortTab::ByReminder);
    highlightRow(2);
    ASSERT_EQ(highlightedId(), 2u);

    const QByteArray zebra = QByteArray("ZEBRA").leftJustified(store::WordWidth);
    changeElsewhere("UPDATE reminder SET word = CAST('" + zebra + "' AS BLOB), word_key = CAST('" +
                    zebra + "' AS BLOB) WHERE wordid = 2");
    run(engine->RebuildPage());
    EXPECT_EQ(highlightedId(), 2u);
    EXPECT_EQ(list.shownIds(), (std::vector<std::uint32_t>{9, 10, 11, 12, 2}));
    EXPECT_EQ(store::wordText(store::ReminderFile(thread).record()), QStringLiteral("ZEBRA"));
}

// Reminders 1..8 share one date and time; their texts follow their identifiers.
class EqualKeyValuesTest : public HighlightIdentityTest {
protected:
    void SetUp() override {
        HighlightIdentityTest::SetUp();
        for (std::uint32_t id = 1; id <= 8; ++id) {
            add(id, QStringLiteral("S%1").arg(id), Day, 1 + 600 * Minute);
        }
    }
};

TEST_F(EqualKeyValuesTest, SwitchingToDateOrderKeepsTheVeryReminderAmongEqualDates) {
    open(SortTab::ByReminder);
    run(engine->OnScroll(EventKind::ScrollBottom)); // 4..8
    highlightRow(3);
    ASSERT_EQ(highlightedId(), 6u);

    run(engine->ChooseSortKey(SortTab::ByDate));
    EXPECT_EQ(highlightedId(), 6u);
    EXPECT_EQ(list.shownIds(), ids(4, 8)); // the last page, within which it stands
    EXPECT_EQ(list.selected, 3);

    highlightRow(1);
    run(engine->ChooseSortKey(SortTab::ByReminder));
    EXPECT_EQ(highlightedId(), 4u);
    EXPECT_EQ(engine->state().highlightRow, 1);
}

TEST_F(EqualKeyValuesTest, LocateRecordFindsTheReminderInTheBufferNotTheFirstOfItsValues) {
    open(SortTab::ByDate);
    ASSERT_EQ(list.shownIds(), ids(1, 5));
    // After a save the buffer holds the reminder as saved, here the seventh.
    store::ReminderFile file(thread);
    file.setToStart(store::ReminderKey::Key1);
    for (int i = 0; i < 7; ++i) {
        store::fillCurrentError(file.next());
    }
    ASSERT_EQ(file.record().wordId, 7u);
    run(engine->LocateRecord());
    EXPECT_EQ(highlightedId(), 7u);
    EXPECT_EQ(list.shownIds(), ids(4, 8));

    // A reminder that is gone is looked for by its key values: the first of them.
    store::setWordText(file.record(), QStringLiteral("S9"));
    file.record().wordId = 99;
    run(engine->LocateRecord());
    EXPECT_EQ(highlightedId(), 1u);
    EXPECT_EQ(engine->state().highlightRow, 1);
    EXPECT_EQ(list.posted.back(), EventKind::NewSelection);
}

} // namespace
} // namespace vocalert::scheduler
