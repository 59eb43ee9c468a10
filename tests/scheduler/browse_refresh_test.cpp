// What the list window shows after the file changed under it: the first reminder added to
// an empty file makes Change and Delete usable, and a window that gains the focus reads its
// page again in full (another window or program may have changed any reminder meanwhile).
#include "shell/reminder_opening.h"
#include "tests/scheduler/browse_fixture.h"

namespace vocalert::scheduler {
namespace {

using vocalert::testing::spinUntil;

TEST_F(BrowseTest, TheFirstInsertIntoAnEmptyFileEnablesChangeAndDelete) {
    runtime::Window& w = openBrowse();
    ASSERT_FALSE(w.button(FieldChange)->isEnabled());
    ASSERT_FALSE(w.button(FieldDelete)->isEnabled());
    form.thenSaveNew(QStringLiteral("First one"));
    w.button(FieldInsert)->click();
    // Saved, then the form opens again for the next one, which the user cancels.
    ASSERT_TRUE(spinUntil([&] { return form.calls().size() == 2; }));
    barrier(w);
    EXPECT_EQ(rowTexts(w), std::vector<QString>{QStringLiteral("First one")});
    EXPECT_EQ(highlightedText(w), QStringLiteral("First one"));
    EXPECT_TRUE(w.button(FieldChange)->isEnabled());
    EXPECT_TRUE(w.button(FieldDelete)->isEnabled());
    // And they act on it.
    form.thenDelete();
    w.button(FieldDelete)->click();
    ASSERT_TRUE(spinUntil([&] { return form.calls().size() == 3; }));
    barrier(w);
    EXPECT_TRUE(rowTexts(w).empty());
    EXPECT_FALSE(w.button(FieldChange)->isEnabled());
}

TEST_F(BrowseTest, AWindowThatGainsTheFocusShowsWhatChangedMeanwhile) {
    addNumbered(5);
    runtime::Window& first = openBrowse();
    clickRow(first, 4);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(first) == QStringLiteral("R004"); }));
    runtime::Window& second = openBrowse();
    activate(second);
    barrier(second);

    // Meanwhile reminder 2 gets a new text and reminder 5 goes, written by someone else.
    {
        auto use = vocalert::testing::runTaskFor(shell::ReminderFileUse::acquire(thread));
        ASSERT_TRUE(use && use->held());
        store::ReminderFile file(thread);
        for (const std::uint32_t id : {2u, 5u}) {
            file.clear();
            file.record().wordId = id;
            file.setAtBuffer(store::ReminderKey::Key1);
            store::fillCurrentError(file.next());
            ASSERT_EQ(file.record().wordId, id);
            if (id == 2) {
                store::setWordText(file.record(), QStringLiteral("A new text"));
                vocalert::testing::runTask(file.put());
            } else {
                vocalert::testing::runTask(file.remove());
            }
            ASSERT_EQ(core::errorCode(), 0);
        }
    }

    activate(first);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(first).size() == 4; }))
        << "the page was not read again when the window gained the focus";
    EXPECT_EQ(rowTexts(first),
              (std::vector<QString>{QStringLiteral("A new text"), QStringLiteral("R001"),
                                    QStringLiteral("R003"), QStringLiteral("R004")}));
    EXPECT_EQ(highlightedText(first), QStringLiteral("R004"));
}

} // namespace
} // namespace vocalert::scheduler
