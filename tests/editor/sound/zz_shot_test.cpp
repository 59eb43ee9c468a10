// THROWAWAY: screenshots of the form under Xvfb. Not committed.
#include "tests/editor/sound/form_sound_fixture.h"
#include "editor/reminder_update_form.h"
#include "shell/main_frame.h"
#include <QProcess>
#include <QWidget>
using namespace vocalert; using namespace vocalert::testing; using namespace vocalert::editor;
namespace { runtime::Window* frameWindow() { for (auto* w : runtime::openWindows()) if (w->description().kind == runtime::WindowKind::Frame) return w; return nullptr; } }
// Runs the application from its frame to the form and has import write pictures of the whole
// screen. With SHOT_FILE=a.png and SHOT_RECORD set, an insert gives a.png during the recording,
// a.png.after.png after it and a.png.form.png at the end.
TEST_F(FormTest, ZzShot) {
    addReminder({.id = 3, .text = QStringLiteral("Take the medicine"), .date = 82000, .time = 360001});
    // Static, so the browse procedure below can read it without a capture; a coroutine lambda's
    // captures live in the closure and not in the coroutine.
    static runtime::Request req = runtime::Request::Insert;
    req = qEnvironmentVariable("SHOT_REQ") == "delete" ? runtime::Request::Delete : runtime::Request::Insert;
    shell::MainProcedures procedures;
    procedures.browseReminders = [](runtime::Thread& list) -> QCoro::Task<> {
        store::ReminderFile file(list);
        file.forgetCurrentRecord(); file.clear();
        // The request works on the current record, so the key is set to 3, the id added above,
        // before next() reads from that position.
        if (req != runtime::Request::Insert) { file.record().wordId = 3; file.setAtBuffer(store::ReminderKey::Key1); file.next(); }
        list.callRequest = req;
        co_await editor::ReminderUpdateForm(list);
    };
    runtime::Thread first(0, runtime::DefaultThreadStack);
    bool ended = false;
    // The lambda is a temporary that dies with this statement, so everything comes in as a
    // parameter. Two of them are references: first and ended must outlive the task.
    auto task = [](runtime::Thread& t, shell::MainProcedures p, bool& flag) -> QCoro::Task<> { co_await shell::Main(t, std::move(p)); flag = true; }(first, procedures, ended);
    frameWindow()->post({runtime::EventKind::Accepted, shell::FieldBrowseReminderList});
    ASSERT_TRUE(spinUntil([] { return formWindow() && formWindow()->isShown(); }));
    spinFor(1000);
    if (req == runtime::Request::Insert) {
        formWindow()->entry(FieldWord)->enter(QStringLiteral("Water the plants"));
        spinFor(300);
        if (qEnvironmentVariableIsSet("SHOT_RECORD")) {
            MicrophoneFeed feed; writeSweep(folder.file("fed.wav"), 300, 2500, 6);
            feed.start(folder.file("fed.wav"));
            formWindow()->button(FieldRecord)->click();
            // The same button starts and stops, so this wait puts the first picture inside the
            // recording.
            spinFor(2300);
            QProcess::execute("import", {"-window", "root", qEnvironmentVariable("SHOT_FILE")});
            formWindow()->button(FieldRecord)->click();
            spinFor(500);
            QProcess::execute("import", {"-window", "root", qEnvironmentVariable("SHOT_FILE") + ".after.png"});
        }
    }
    QProcess::execute("import", {"-window", "root", qEnvironmentVariable("SHOT_FILE") + ".form.png"});
    frameWindow()->post(runtime::EventKind::CloseWindow);
    ASSERT_TRUE(spinUntil([&] { return ended; }, 20000));
}
