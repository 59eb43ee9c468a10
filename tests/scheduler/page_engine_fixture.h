#pragma once
// A page engine on a real REMINDER file in a scratch folder, talking to a list that
// records what the engine did to it.

#include "core/error_state.h"
#include "core/thread.h"
#include "scheduler/page_engine.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "store/reminder_store.h"
#include "store/store_context.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_boxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vocalert::scheduler {

// Stands in for the browse window's list control and buttons.
class RecordingList : public PageListControl {
public:
    int rows = 5;
    std::vector<PageEntry> shown; // what the rows show now
    int largestPageShown = 0;
    int selected = 0;
    bool scrollBar = false;
    int thumb = 0;
    std::vector<runtime::EventKind> posted;
    int closeRequests = 0;
    bool changeAndDeleteEnabled = true;
    int busy = 0;

    int visibleRows() const override { return rows; }
    void showPage(const ListPage& page) override {
        shown.assign(page.begin(), page.end());
        largestPageShown = std::max(largestPageShown, page.count());
    }
    int selectedRow() const override { return selected; }
    void selectRow(int row) override { selected = row; }
    bool hasScrollBar() const override { return scrollBar; }
    void setScrollBar(bool on) override { scrollBar = on; }
    int thumbPosition() const override { return thumb; }
    void setThumbPosition(int position) override { thumb = position; }
    void postToList(runtime::EventKind kind) override { posted.push_back(kind); }
    void postCloseWindow() override { ++closeRequests; }
    void enableChangeAndDelete(bool enabled) override { changeAndDeleteEnabled = enabled; }
    void setBusyCursor(bool on) override { busy += on ? 1 : -1; }

    // The identifiers on the rows, top to bottom.
    std::vector<std::uint32_t> shownIds() const {
        std::vector<std::uint32_t> ids;
        for (const PageEntry& e : shown) {
            ids.push_back(e.wordId);
        }
        return ids;
    }
};

class PageEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        store::handStore(thread, reminders);
        auto acquired = vocalert::testing::runTaskFor(shell::ReminderFileUse::acquire(thread));
        ASSERT_TRUE(acquired && acquired->held());
        use = std::move(*acquired);
        engine = std::make_unique<PageEngine>(thread, list);
    }
    void TearDown() override {
        engine.reset();
        use.release();
    }

    void run(QCoro::Task<> task) { vocalert::testing::runTask(std::move(task)); }

    // Adds a reminder through the store, as the update form would.
    void add(std::uint32_t id, const QString& word, std::int32_t date = 0, std::int32_t time = 0) {
        store::ReminderFile file(thread);
        file.clear();
        file.record().wordId = id;
        store::setWordText(file.record(), word);
        store::setWaveFileText(file.record(),
                               QStringLiteral("REM%1.WAV").arg(id, 5, 10, QChar('0')));
        file.record().repeatNum = 1;
        file.record().mirroredRepeatNum = 1;
        file.record().date = date;
        file.record().mirroredDate = date;
        file.record().time = time;
        file.record().mirroredTime = time;
        vocalert::testing::runTask(file.add());
        ASSERT_EQ(core::errorCode(), 0) << core::currentError().text.toStdString();
    }

    // Reminders 1..n, texts "R001".. in the same order as their identifiers.
    void addNumbered(int n) {
        for (int i = 1; i <= n; ++i) {
            add(static_cast<std::uint32_t>(i), QStringLiteral("R%1").arg(i, 3, 10, QChar('0')),
                80000 + i, 100);
        }
    }

    // Opens the window's first page in the order of `tab`, as the first refresh does.
    void open(SortTab tab = SortTab::ByReminder) {
        run(engine->ChooseSortKey(tab));
        engine->OnNewSelection();
        list.posted.clear();
    }

    const PageEntry& highlighted() const {
        return engine->page().row(engine->state().highlightRow);
    }
    std::uint32_t highlightedId() const { return highlighted().wordId; }

    static std::vector<std::uint32_t> ids(std::uint32_t from, std::uint32_t to) {
        std::vector<std::uint32_t> out;
        for (std::uint32_t i = from; i <= to; ++i) {
            out.push_back(i);
        }
        return out;
    }

    vocalert::testing::ScratchFolder folder; // destroyed last: the file lives in it
    vocalert::testing::ScriptedBoxes boxes;
    store::ReminderStore reminders; // the test's reminder file, handed to the thread
    core::Thread thread{1, core::DefaultThreadStack};
    shell::ReminderFileUse use;
    RecordingList list;
    std::unique_ptr<PageEngine> engine;
};

} // namespace vocalert::scheduler
