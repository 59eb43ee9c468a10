// The station with an insert form open: the form has reserved the next identifier, and the
// station stays in it until the test kills it, as a program killed with its form open.
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/station/station_commands.h"

#include "core/thread.h"
#include "editor/reminder_form_window.h"
#include "editor/reminder_update_form.h"
#include "runtime/message_box.h"
#include "runtime/window.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "store/store_context.h"

#include <cstdio>

namespace vocalert::testing::station {

namespace {

bool formShown() {
    for (runtime::Window* window : runtime::openWindows()) {
        if (window->description().label == editor::ReminderFormLabel && window->isShown()) {
            return true;
        }
    }
    return false;
}

} // namespace

int holdInsertForm() {
    // Every box (the sound errors of a machine without a sound server) takes its default.
    runtime::setMessageBoxResponder(
        [](runtime::MessageBoxRequest request) -> QCoro::Task<runtime::Button> {
            co_return request.defaultButton != runtime::Button::None ? request.defaultButton
                                                                     : runtime::Button::Ok;
        });
    core::Thread thread(1, core::DefaultThreadStack);
    auto form = [](core::Thread& t) -> QCoro::Task<> {
        shell::ReminderFileUse use = co_await shell::ReminderFileUse::acquire(t);
        store::ReminderFile file(t);
        file.forgetCurrentRecord();
        file.clear();
        t.callRequest = core::Request::Insert;
        co_await editor::ReminderUpdateForm(t);
    }(thread);
    if (!spinUntil(formShown)) {
        std::printf("failed: no form\n");
        return Failed;
    }
    // The form has reserved its record: the highest identifier is its own.
    core::Thread reader(2, core::DefaultThreadStack);
    store::handStore(reader, store::storeOf(thread));
    store::ReminderFile file(reader);
    file.setToEnd(store::ReminderKey::Key1);
    if (!file.previous().ok()) {
        std::printf("failed: no record\n");
        return 2;
    }
    std::printf("reserved %u\n", static_cast<unsigned>(file.record().wordId));
    std::fflush(stdout);
    // Blocks between events (the overload with a time limit would spin).
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

} // namespace vocalert::testing::station
