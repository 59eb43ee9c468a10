// The application ends while a form is open: the form gets the close-down event and ends
// as if cancelled, so an insert leaves no reserved record behind.
#include "tests/editor/form_fixture.h"

#include "editor/reminder_update_form.h"
#include "shell/main_frame.h"

using namespace vocalert;
using namespace vocalert::testing;
using core::Request;

namespace {

class FrameExit : public FormTest {};

runtime::Window* frameWindow() {
    for (runtime::Window* window : runtime::openWindows()) {
        if (window->description().kind == runtime::WindowKind::Frame) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(FrameExit, RemovesTheRecordThatAnOpenInsertFormReserved) {
    shell::MainProcedures procedures;
    // Stands in for the reminder list: on its own thread, it calls the form for an insert.
    procedures.browseReminders = [](core::Thread& list) -> QCoro::Task<> {
        store::ReminderFile file(list);
        file.forgetCurrentRecord();
        file.clear();
        list.callRequest = Request::Insert;
        co_await editor::ReminderUpdateForm(list);
    };
    core::Thread first(0, core::DefaultThreadStack);
    bool ended = false;
    auto task = [](core::Thread& t, shell::MainProcedures p, bool& flag) -> QCoro::Task<> {
        co_await shell::Main(t, std::move(p));
        flag = true;
    }(first, procedures, ended);
    runtime::Window* frame = frameWindow();
    ASSERT_NE(frame, nullptr);
    frame->post({runtime::EventKind::Accepted, shell::FieldBrowseReminderList});
    ASSERT_TRUE(spinUntil([] { return formWindow() != nullptr && formWindow()->isShown(); }));
    ASSERT_TRUE(stored(1).has_value()) << "the form reserved no record";

    // File > Exit.
    frame->post(runtime::EventKind::CloseWindow);
    ASSERT_TRUE(spinUntil([&] { return ended; }, 20000));
    EXPECT_EQ(formWindow(), nullptr);
    EXPECT_TRUE(storedIds().empty());
    EXPECT_EQ(core::runningThreads(), 0);
}
