#pragma once
// The reminder list window run as the frame runs it (BrowseReminders on a thread of its
// own), on a real REMINDER file in a scratch folder, driven through its real widgets on the
// offscreen platform; an update form that answers as the real one does; popup menus and
// message boxes answered by script.

#include "core/error_state.h"
#include "core/thread.h"
#include "runtime/control.h"
#include "runtime/window.h"
#include "scheduler/browse_reminders.h"
#include "scheduler/browse_reminders_window.h"
#include "store/reminder_file.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/scripted_popup_menus.h"

#include <QScrollBar>
#include <QString>
#include <QStyle>
#include <QTreeView>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace vocalert::scheduler {

// Stands in for ReminderUpdateForm and answers as it does: it takes the request from the
// thread's call words, opens a window of its own and waits in it (the list window's call
// really suspends, as it does for the real form), does what the user would have it do to the
// file (through the same store calls the form makes) and leaves CallResponse completed with
// the record buffer as saved, or cancelled. Its close box and the close-down end it as
// cancelled, as they end the real form.
class ScriptedForm {
public:
    struct Call {
        core::Request request;
        store::ReminderRecord buffer; // as the form found it
    };
    using Step = std::function<QCoro::Task<core::Response>(core::Thread&)>;
    // The stand-in's buttons.
    static constexpr int FieldSave = 1;
    static constexpr int FieldCancel = 2;

    // Steps, one per call; each runs once the form's window has been open a moment (at its
    // first timer tick), as a user who answers at once. A call with no step left cancels
    // at that tick.
    void then(Step step) { plans_.push_back({std::move(step), false}); }
    void thenCancel();
    // Insert: a new reminder with the next identifier and this text.
    void thenSaveNew(const QString& word, std::int32_t date = 0, std::int32_t time = 0);
    // Change: the reminder in the buffer gets this text.
    void thenSaveText(const QString& word);
    // Delete: the reminder in the buffer is deleted.
    void thenDelete();
    // The next call's form stays open until the test ends it: its Save button runs the
    // step last given by one of the calls above (which is taken off the list), its Cancel
    // button, close box and the close-down cancel.
    void thenWaitForTheUser();

    const std::vector<Call>& calls() const { return calls_; }
    // The stand-in's window while one is open.
    runtime::Window* window() const { return window_; }
    core::Procedure procedure();

private:
    struct Plan {
        Step step;
        bool waits = false;
    };
    QCoro::Task<> run(core::Thread& thread);
    std::deque<Plan> plans_;
    std::vector<Call> calls_;
    runtime::Window* window_ = nullptr;
};

class BrowseTest : public ::testing::Test {
protected:
    BrowseTest();
    ~BrowseTest() override;

    // Adds a reminder through the store on the test's own thread.
    void add(std::uint32_t id, const QString& word, std::int32_t date = 0, std::int32_t time = 0,
             int repeats = 1);
    // Reminders 1..n, texts "R001".. in the order of their identifiers, dates descending.
    void addNumbered(int n);

    // Starts one more list window, as the frame's menu item does, and waits until it
    // shows its first page.
    runtime::Window& openBrowse(BrowseCallees callees);
    runtime::Window& openBrowse() { return openBrowse(callees()); }
    BrowseCallees callees();
    // Every list window open now, in opening order.
    std::vector<runtime::Window*> browseWindows() const;
    // Closes a list window with its Close button and waits until its thread has ended.
    void closeWithButton(runtime::Window& window);

    runtime::ListControl& listOf(runtime::Window& window) const;
    QTreeView& viewOf(runtime::Window& window) const;
    QScrollBar* ownScrollBar(runtime::Window& window) const;
    // The reminder texts the rows show, top to bottom, and that of the highlighted row.
    std::vector<QString> rowTexts(runtime::Window& window) const;
    QString highlightedText(runtime::Window& window) const;

    // Waits until the window has handled what the user did so far and what that posted:
    // presses Help twice (events are handled in order) and waits for both calls.
    void barrier(runtime::Window& window);

    void key(runtime::Window& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
             const QString& text = {});
    void clickRow(runtime::Window& window, int row, Qt::MouseButton button = Qt::LeftButton);
    void doubleClickRow(runtime::Window& window, int row);

    // Makes `window` the active document window of the frame, as a click on it would.
    void activate(runtime::Window& window);
    // Drags the list's own scroll thumb with the mouse to `value` (0 to 100) and lets go.
    void dragThumb(runtime::Window& window, int value);
    // Clicks a part of the list's own scroll bar (its arrows, the groove either side of the
    // thumb).
    void clickScrollBar(runtime::Window& window, QStyle::SubControl part);
    // Turns the mouse wheel over the rows by one notch (down when `down`).
    void wheel(runtime::Window& window, bool down);

    vocalert::testing::ScratchFolder folder; // destroyed last: the file lives in it
    vocalert::testing::ScriptedBoxes boxes;
    core::Thread thread{90, core::DefaultThreadStack};
    core::Thread frameThread{91, core::DefaultThreadStack};
    // The application frame whose desktop the list windows open on; nobody takes its events.
    std::unique_ptr<runtime::Window> frame;
    ScriptedForm form;
    int helpCalls = 0;
    vocalert::testing::ScriptedPopupMenus popups;
};

} // namespace vocalert::scheduler
