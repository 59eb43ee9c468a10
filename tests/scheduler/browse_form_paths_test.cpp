// Every way the list window's call of the update form can end, through a form that really
// waits in a window of its own before it answers: Insert, Change and Delete, each ended by
// Save, Cancel, the form's close box or the program's close-down (File > Exit) while it is
// open. The list window goes on afterwards (or ends cleanly with the program) and shows
// what the file holds.
#include "store/store_context.h"
#include "tests/scheduler/browse_fixture.h"

#include "shell/reminder_opening.h"
#include "tests/support/stored_reminder.h"

#include <QWidget>

namespace vocalert::scheduler {
namespace {

using core::Request;
using vocalert::testing::runTask;
using vocalert::testing::spinUntil;

enum class Ending { Save, Cancel, CloseBox, FileExit };

struct FormPathRow {
    const char* name;
    Request request;
    Ending ending;
    std::vector<QString> rows; // what the list shows afterwards (after an exit: the file)
    QString highlighted;
};

void PrintTo(const FormPathRow& row, std::ostream* os) {
    *os << row.name;
}

const QString R1 = QStringLiteral("R001");
const QString R2 = QStringLiteral("R002");
const QString R3 = QStringLiteral("R003");
const QString Added = QStringLiteral("Added one");
const QString Changed = QStringLiteral("Changed one");
const std::vector<QString> Unchanged{R1, R2, R3};

class BrowseFormPath : public BrowseTest, public ::testing::WithParamInterface<FormPathRow> {
protected:
    // The texts of the reminders the file holds, in identifier order, read on a thread of
    // the test's own.
    std::vector<QString> storedTexts() {
        auto use = vocalert::testing::runTaskFor(shell::ReminderFileUse::acquire(thread));
        EXPECT_TRUE(use && use->held());
        core::Thread reader(92, core::DefaultThreadStack);
        store::handStore(reader, store::storeOf(thread));
        std::vector<QString> texts;
        for (std::uint32_t id = 1; id <= 5; ++id) {
            if (const auto r = vocalert::testing::storedReminder(reader, id)) {
                texts.push_back(store::wordText(*r));
            }
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    }
};

TEST_P(BrowseFormPath, EndsTheFormAndTheListGoesOnShowingTheFile) {
    const FormPathRow& row = GetParam();
    addNumbered(3);
    runtime::Window& w = openBrowse();
    clickRow(w, 2);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == R2; }));

    switch (row.request) {
    case Request::Insert:
        form.thenSaveNew(Added);
        break;
    case Request::Change:
        form.thenSaveText(Changed);
        break;
    default:
        form.thenDelete();
        break;
    }
    form.thenWaitForTheUser();
    const runtime::FieldId button = row.request == Request::Insert   ? FieldInsert
                                    : row.request == Request::Change ? FieldChange
                                                                     : FieldDelete;
    w.button(button)->click();
    ASSERT_TRUE(spinUntil([&] { return form.window() != nullptr && form.window()->isShown(); }));
    ASSERT_EQ(form.calls().front().request, row.request);

    runtime::Window& open = *form.window();
    switch (row.ending) {
    case Ending::Save:
        open.button(ScriptedForm::FieldSave)->click();
        break;
    case Ending::Cancel:
        open.button(ScriptedForm::FieldCancel)->click();
        break;
    case Ending::CloseBox:
        open.widget()->window()->close();
        break;
    case Ending::FileExit:
        runTask(core::closeDownAll());
        EXPECT_EQ(core::runningThreads(), 0) << "a window did not end with the program";
        EXPECT_TRUE(browseWindows().empty());
        EXPECT_EQ(form.window(), nullptr);
        EXPECT_EQ(storedTexts(), row.rows);
        return;
    }
    // The list window takes its next events once the form has returned.
    barrier(w);
    EXPECT_EQ(form.window(), nullptr);
    EXPECT_EQ(rowTexts(w), row.rows);
    EXPECT_EQ(highlightedText(w), row.highlighted);
    std::vector<QString> sorted = row.rows;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(storedTexts(), sorted);
    // And it still works: another change through the form reaches the file.
    form.thenSaveText(QStringLiteral("Zzz later"));
    const std::size_t callsBefore = form.calls().size();
    w.button(FieldChange)->click();
    ASSERT_TRUE(spinUntil([&] { return form.calls().size() > callsBefore; }));
    barrier(w);
    EXPECT_EQ(highlightedText(w), QStringLiteral("Zzz later"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryEnding, BrowseFormPath,
    ::testing::Values(
        // Insert saved: the form opens again for the next one, which is cancelled here.
        FormPathRow{"InsertSave", Request::Insert, Ending::Save, {Added, R1, R2, R3}, Added},
        FormPathRow{"InsertCancel", Request::Insert, Ending::Cancel, Unchanged, R2},
        FormPathRow{"InsertCloseBox", Request::Insert, Ending::CloseBox, Unchanged, R2},
        FormPathRow{"InsertFileExit", Request::Insert, Ending::FileExit, Unchanged, {}},
        FormPathRow{"ChangeSave", Request::Change, Ending::Save, {Changed, R1, R3}, Changed},
        FormPathRow{"ChangeCancel", Request::Change, Ending::Cancel, Unchanged, R2},
        FormPathRow{"ChangeCloseBox", Request::Change, Ending::CloseBox, Unchanged, R2},
        FormPathRow{"ChangeFileExit", Request::Change, Ending::FileExit, Unchanged, {}},
        FormPathRow{"DeleteSave", Request::Delete, Ending::Save, {R1, R3}, R3},
        FormPathRow{"DeleteCancel", Request::Delete, Ending::Cancel, Unchanged, R2},
        FormPathRow{"DeleteCloseBox", Request::Delete, Ending::CloseBox, Unchanged, R2},
        FormPathRow{"DeleteFileExit", Request::Delete, Ending::FileExit, Unchanged, {}}),
    [](const ::testing::TestParamInfo<FormPathRow>& info) { return info.param.name; });

// A press of Change or Delete (Return, a double click, the popup) that waited in the queue
// while the page emptied (another station deleted the last reminder, a read failed) finds
// nothing to change: it opens no form, which would show an empty "Changing Reminder ()".
struct QueuedPress {
    const char* name;
    runtime::FieldId field;
};

void PrintTo(const QueuedPress& row, std::ostream* os) {
    *os << row.name;
}

class PressQueuedBeforeThePageEmptied : public BrowseTest,
                                        public ::testing::WithParamInterface<QueuedPress> {};

TEST_P(PressQueuedBeforeThePageEmptied, OpensNoForm) {
    add(1, R1);
    runtime::Window& w = openBrowse();
    ASSERT_EQ(rowTexts(w), std::vector<QString>{R1});
    {
        // Another station deletes the one reminder.
        auto use = vocalert::testing::runTaskFor(shell::ReminderFileUse::acquire(thread));
        ASSERT_TRUE(use && use->held());
        core::Thread other(94, core::DefaultThreadStack);
        store::handStore(other, store::storeOf(thread));
        store::ReminderFile file(other);
        file.clear();
        file.record().wordId = 1;
        file.setAtBuffer(store::ReminderKey::Key1);
        ASSERT_TRUE(file.next().ok());
        runTask(file.remove());
        ASSERT_EQ(core::errorCode(), 0);
    }
    // The list learns of it first, then takes the press that came meanwhile.
    w.post(runtime::EventKind::FileChanged);
    w.post(runtime::EventKind::Accepted, GetParam().field);
    barrier(w);
    EXPECT_TRUE(rowTexts(w).empty());
    EXPECT_FALSE(w.button(FieldChange)->isEnabled());
    EXPECT_TRUE(form.calls().empty()) << "a form opened for nothing";
    EXPECT_TRUE(boxes.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, PressQueuedBeforeThePageEmptied,
                         ::testing::Values(QueuedPress{"Change", FieldChange},
                                           QueuedPress{"Delete", FieldDelete}),
                         [](const ::testing::TestParamInfo<QueuedPress>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace vocalert::scheduler
