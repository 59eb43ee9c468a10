// ReminderView, the ordered view a browse window pages through.
#include "store/reminder_view.h"
#include "store/store_context.h"
#include "tests/support/store_fixture.h"

using namespace vocalert;
using namespace vocalert::testing;
using store::ReminderKey;
using store::ReminderView;
using Ids = std::vector<std::uint32_t>;

namespace {

// Tests reading REMINDER in the order of a chosen key, from its start, its end, the key values in
// the buffer or a saved position. SetUp stores five reminders and readAll steps through a view,
// collecting identifiers. A view delivers each record into the buffer that ReminderFile shows for
// the same thread, so the tests read and change records there. A second Thread given the same
// store plays another window.
class View : public StoreTest {
protected:
    void SetUp() override {
        acquire();
        // Texts out of identifier order; two undated; one blank (an insert form's reserved
        // record, which no view lists).
        ASSERT_EQ(addReminder(1, QStringLiteral("delta"), 300, 100), 0);
        // The third argument is the date. Records 3 and 5 share 200 to force a tie in the date
        // order; the expected lists below all rest on these values.
        ASSERT_EQ(addReminder(2, QStringLiteral("Alpha"), 0, 900), 0);
        ASSERT_EQ(addReminder(3, QStringLiteral("charlie"), 200, 100), 0);
        ASSERT_EQ(addReminder(4, QString(), 0, 0), 0);
        ASSERT_EQ(addReminder(5, QStringLiteral("bravo"), 200, 100), 0);
    }

    // Stops at the limit without reading further, so the view stays on the last record delivered.
    // With the default of 100 it runs off the end instead, and that read must give 33.
    Ids readAll(ReminderView& view, bool forward, int limit = 100) {
        Ids ids;
        for (int i = 0; i < limit; ++i) {
            const store::Status read = forward ? view.next() : view.previous();
            if (!read.ok()) {
                EXPECT_EQ(read.code(), 33);
                EXPECT_EQ(core::errorCode(), 33); // left as the current error too
                break;
            }
            ids.push_back(store::ReminderFile(thread).record().wordId);
        }
        return ids;
    }
};

} // namespace

TEST_F(View, ReadsEachKeyForwardsAndBackwards) {
    ReminderView view(thread);
    // Record 4 is in none of the lists because its text is blank. In the date order 3 comes before
    // 5, although by text "bravo" would come before "charlie".
    const std::pair<ReminderKey, Ids> orders[] = {
        {ReminderKey::Key2, {2, 5, 3, 1}},
        {ReminderKey::DateKey, {2, 3, 5, 1}},
        {ReminderKey::Key1, {1, 2, 3, 5}},
    };
    for (const auto& [key, ids] : orders) {
        ASSERT_TRUE(view.openAtStart(key).ok());
        EXPECT_EQ(readAll(view, true), ids);
        ASSERT_TRUE(view.openAtStart(key).ok());
        // After openAtStart the first read settles the direction: previous() begins at the last
        // record and gives the whole order reversed. After openAtEnd, by contrast, next() finds
        // nothing.
        EXPECT_EQ(readAll(view, false), Ids(ids.rbegin(), ids.rend()));
        ASSERT_TRUE(view.openAtEnd(key).ok());
        EXPECT_EQ(readAll(view, true), Ids{});
        ASSERT_TRUE(view.openAtEnd(key).ok());
        EXPECT_EQ(readAll(view, false, 2), (Ids{ids[3], ids[2]}));
    }
}

TEST_F(View, TurnsAroundWhereItStands) {
    ReminderView view(thread);
    ASSERT_TRUE(view.openAtStart(ReminderKey::Key2).ok());
    EXPECT_EQ(readAll(view, true, 3), (Ids{2, 5, 3}));
    // The view stands on 3, so turning round gives the one before it and not 3 again.
    EXPECT_EQ(readAll(view, false, 2), (Ids{5, 2}));
    EXPECT_EQ(readAll(view, false, 1), Ids{}); // the blank one before it is passed over
    // Running off the start left the view before 2 and no longer on it, so 2 is delivered again.
    EXPECT_EQ(readAll(view, true, 10), (Ids{2, 5, 3, 1}));
}

TEST_F(View, OpensAtTheKeyValuesInTheBuffer) {
    ReminderView view(thread);
    store::ReminderFile file(thread);
    file.clear();
    store::setWordText(file.record(), QStringLiteral("b"));
    ASSERT_TRUE(view.openAtBuffer(ReminderKey::Key2).ok());
    // No text equals "b", so reading starts at the first one above it, "bravo".
    EXPECT_EQ(readAll(view, true, 1), (Ids{5}));
    // A blank text is the lowest value: the first reminder (the blank record passed over).
    file.clear();
    ASSERT_TRUE(view.openAtBuffer(ReminderKey::Key2).ok());
    EXPECT_EQ(readAll(view, true, 1), (Ids{2}));
    // Typing "7" in the date order finds the first dated reminder.
    file.clear();
    // The undated record 2 has date 0 and lies below 7. The next date is 200, where 3 comes before
    // 5.
    file.record().date = 7;
    ASSERT_TRUE(view.openAtBuffer(ReminderKey::DateKey).ok());
    EXPECT_EQ(readAll(view, true, 1), (Ids{3}));
    file.clear();
    file.record().date = 999;
    ASSERT_TRUE(view.openAtBuffer(ReminderKey::DateKey).ok());
    // 999 is above the highest date, 300, so nothing follows it, but reading backwards from there
    // finds record 1.
    EXPECT_EQ(readAll(view, true), Ids{});
    ASSERT_TRUE(view.openAtBuffer(ReminderKey::DateKey).ok());
    EXPECT_EQ(readAll(view, false, 1), (Ids{1}));
}

TEST_F(View, PositionsReopenTheViewAndSurviveDeletion) {
    ReminderView view(thread);
    ASSERT_TRUE(view.openAtStart(ReminderKey::Key2).ok());
    readAll(view, true, 2); // 2, 5
    const store::Position bravo = view.position();
    view.close();
    ASSERT_TRUE(view.openAtPosition(ReminderKey::Key2, bravo).ok());
    // A view reopened at a position delivers that record first, in either direction, whereas a
    // view that has just read it moves on to its neighbour.
    EXPECT_EQ(readAll(view, true, 2), (Ids{5, 3}));
    ASSERT_TRUE(view.openAtPosition(ReminderKey::Key2, bravo).ok());
    EXPECT_EQ(readAll(view, false, 2), (Ids{5, 2}));

    // Another window deletes "bravo".
    core::Thread other(2, 0);
    store::handStore(other, reminders);
    // remove() deletes the record this thread read last, so "bravo" has to be read into its own
    // buffer first.
    ASSERT_TRUE(readById(5, &other));
    runTask(store::ReminderFile(other).remove());
    ASSERT_TRUE(view.openAtPosition(ReminderKey::Key2, bravo).ok());
    // With its record gone, the position still marks the place between "Alpha" and "charlie":
    // forwards gives 3, backwards 2.
    EXPECT_EQ(readAll(view, true, 1), (Ids{3}));
    ASSERT_TRUE(view.openAtPosition(ReminderKey::Key2, bravo).ok());
    EXPECT_EQ(readAll(view, false, 1), (Ids{2}));
}

TEST_F(View, DeliversTheWholeRecordAndMakesItCurrent) {
    ReminderView view(thread);
    store::ReminderFile file(thread);
    ASSERT_TRUE(readById(3));
    file.record().mirroredTime = 77;
    file.record().deleteReminder[0] = '1';
    runTask(file.put());
    // Emptying the buffer ensures that the values checked below come from the view's read and not
    // from the changes just made.
    file.clear();
    ASSERT_TRUE(view.openAtStart(ReminderKey::Key1).ok());
    readAll(view, true, 3);
    EXPECT_EQ(file.record().mirroredTime, 77);
    EXPECT_EQ(file.record().deleteReminder[0], '1');
    file.record().repeatNum = 4;
    // No other read comes between, so this put succeeds only if the view made record 3 the current
    // one.
    runTask(file.put());
    ASSERT_TRUE(readById(3));
    EXPECT_EQ(file.record().repeatNum, 4);
}

TEST_F(View, RegetReadsExactlyThatRecordWithChangeDetection) {
    ReminderView view(thread);
    ASSERT_TRUE(view.openAtStart(ReminderKey::DateKey).ok());
    readAll(view, true, 1); // 2
    const store::Position alpha = view.position();
    readAll(view, true, 2); // 3, 5
    // The watch has to be armed before the read it is meant to cover.
    view.watch();
    ASSERT_TRUE(view.reget(alpha).ok());
    store::ReminderFile file(thread);
    EXPECT_EQ(file.record().wordId, 2u);
    EXPECT_EQ(readAll(view, true, 1), (Ids{3})); // reading goes on after it
    // The watch was armed for the reget only: the read after it ended it.
    view.watch();
    ASSERT_TRUE(view.reget(alpha).ok());
    core::Thread other(2, 0);
    store::handStore(other, reminders);
    ASSERT_TRUE(readById(2, &other));
    // The other window changes record 2 after the watched reget, so the put below finds it no
    // longer as it was read and gives 89.
    store::ReminderFile(other).record().time = 1;
    runTask(store::ReminderFile(other).put());
    file.record().repeatNum = 3;
    runTask(file.put());
    EXPECT_EQ(core::errorCode(), 89);
}

TEST_F(View, TwoViewsKeepTheirOwnPlaces) {
    ReminderView first(thread);
    ReminderView second(thread);
    ASSERT_TRUE(first.openAtStart(ReminderKey::Key1).ok());
    ASSERT_TRUE(second.openAtStart(ReminderKey::Key2).ok());
    EXPECT_EQ(readAll(first, true, 2), (Ids{1, 2}));
    EXPECT_EQ(readAll(second, true, 2), (Ids{2, 5}));
    // The views take turns on one thread and one buffer, yet each goes on from its own place. Both
    // reach 3, by identifier after 2 and by text after "bravo".
    EXPECT_EQ(readAll(first, true, 1), (Ids{3}));
    EXPECT_EQ(readAll(second, true, 1), (Ids{3}));
}

TEST_F(View, AClosedViewOrFileReadsNothing) {
    ReminderView view(thread);
    // The file is open here but the view has not been opened, which gives the same 37 as the
    // closed file below.
    EXPECT_EQ(view.next().code(), 37);
    EXPECT_EQ(core::errorCode(), 37);
    ASSERT_TRUE(view.openAtStart(ReminderKey::Key1).ok());
    // Closes the file while the view is still open on it; the next read must report that.
    releaseAll();
    EXPECT_EQ(view.next().code(), 37);
    EXPECT_EQ(core::errorCode(), 37);
    // After the file opens again the view works again.
    acquire();
    ASSERT_TRUE(view.openAtStart(ReminderKey::Key1).ok());
    EXPECT_EQ(readAll(view, true, 1), (Ids{1}));
}
