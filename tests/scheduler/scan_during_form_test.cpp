// The list window's minute scan goes on while the window waits for its update form: a
// reminder due meanwhile plays in its minute, in the scan's own record buffer, and a form
// that has that very reminder open meets the change detection when it saves.
#include "core/clock.h"
#include "core/date_time.h"
#include "core/testing/test_clock.h"
#include "editor/guarded_update.h"
#include "shell/program_store.h"
#include "store/lock_wait.h"
#include "store/store_context.h"
#include "tests/scheduler/browse_fixture.h"
#include "tests/support/stored_reminder.h"

namespace vocalert::scheduler {
namespace {

using core::Response;
using vocalert::testing::spinUntil;
using vocalert::testing::storedReminder;

class ScanDuringFormTest : public BrowseTest {
protected:
    ScanDuringFormTest() {
        core::setTestClock(QDateTime(QDate(2026, 6, 10), QTime(10, 14, 58)), false);
        // The test's look at the file goes through the store the list window works on.
        store::handStore(reader, shell::programStore());
    }
    ~ScanDuringFormTest() override { core::resetClock(); }

    static std::int32_t today() { return core::dayNumber(QDate(2026, 6, 10)); }
    static std::int32_t at(int hour, int minute) { return core::timeValue(QTime(hour, minute)); }

    std::optional<store::ReminderRecord> stored(std::uint32_t id) {
        return storedReminder(reader, id);
    }

    // A form step that stays open (it waits on the event loop, as the real form waits for
    // its user) until `closeForm` is set, then runs `save` with the buffer it was given.
    void thenStayOpen(std::function<QCoro::Task<Response>(core::Thread&)> save) {
        form.then([this, save](core::Thread& thread) -> QCoro::Task<Response> {
            formOpen = true;
            while (!closeForm) {
                co_await store::pause(20);
            }
            formOpen = false;
            const Response response = co_await save(thread);
            co_return response;
        });
    }

    core::Thread reader{92, core::DefaultThreadStack};
    bool formOpen = false;
    bool closeForm = false;
};

TEST_F(ScanDuringFormTest, AReminderDueWhileAnInsertFormIsOpenPlaysInItsMinute) {
    add(1, QStringLiteral("Coffee break"), today(), at(10, 15), 2);
    runtime::Window& list = openBrowse();
    thenStayOpen([](core::Thread&) -> QCoro::Task<Response> { co_return Response::Cancelled; });
    list.post(runtime::EventKind::Accepted, FieldInsert);
    ASSERT_TRUE(spinUntil([&] { return formOpen; }));

    core::advanceTestClock(2500); // 10:15:00.5, the form still open
    ASSERT_TRUE(spinUntil([&] { return stored(1) && stored(1)->repeatNum == 1; }));
    EXPECT_TRUE(formOpen);
    EXPECT_EQ(stored(1)->time, at(10, 16));
    EXPECT_EQ(core::minuteOf(core::clockNow()).time(), QTime(10, 15));
    // The play itself: without a sound server, its MCI error box.
    ASSERT_TRUE(spinUntil([&] { return !boxes.shown().empty(); }));
    EXPECT_TRUE(boxes.shown().front().caption.startsWith(QStringLiteral("Error #")));

    // The next minute plays the repeat, the form still open.
    core::advanceTestClock(60000);
    ASSERT_TRUE(spinUntil([&] { return stored(1) && stored(1)->repeatNum == 2; }));
    EXPECT_EQ(stored(1)->time, at(10, 15)); // its mirrored values back
    EXPECT_TRUE(formOpen);
    EXPECT_EQ(boxes.shown().size(), 2u);

    closeForm = true;
    ASSERT_TRUE(spinUntil([&] { return !formOpen && form.calls().size() == 1; }));
    // The tick that waited for the window while the form was open stands for a minute
    // already scanned: nothing plays again.
    barrier(list);
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(stored(1)->repeatNum, 2);
}

TEST_F(ScanDuringFormTest, TheScanPlaysTheReminderAChangeFormHasOpenAndSaveAsksTheUser) {
    add(1, QStringLiteral("Coffee break"), today(), at(10, 15), 3);
    runtime::Window& list = openBrowse();
    ASSERT_TRUE(spinUntil([&] { return highlightedText(list) == QStringLiteral("Coffee break"); }));
    bool savedOver = true;
    thenStayOpen([&](core::Thread& thread) -> QCoro::Task<Response> {
        // The form's Save: the user's new text over the buffer the form was opened with.
        store::ReminderFile file(thread);
        store::setWordText(file.record(), QStringLiteral("Tea break"));
        const int result = co_await editor::GuardedUpdateReminder(thread);
        savedOver = result == 0;
        co_return result == 0 ? Response::Completed : Response::Cancelled;
    });
    list.post(runtime::EventKind::Accepted, FieldChange);
    ASSERT_TRUE(spinUntil([&] { return formOpen; }));
    ASSERT_EQ(form.calls().size(), 1u);
    EXPECT_EQ(store::wordText(form.calls().front().buffer), QStringLiteral("Coffee break"));

    core::advanceTestClock(2500); // the scan plays the reminder the form has open
    ASSERT_TRUE(spinUntil([&] { return stored(1) && stored(1)->repeatNum == 2; }));
    ASSERT_TRUE(formOpen);
    // The form's buffer is untouched by the scan.
    EXPECT_EQ(store::wordText(store::ReminderFile(thread).record()),
              QStringLiteral("Coffee break"));
    boxes.clear();

    closeForm = true;
    ASSERT_TRUE(spinUntil([&] { return form.calls().size() == 1 && !formOpen; }));
    ASSERT_TRUE(spinUntil([&] { return !boxes.shown().empty(); }));
    // The user is asked, as when another station changed the reminder.
    EXPECT_TRUE(boxes.shown().front().text.contains(
        QStringLiteral("This record was changed by another station.")))
        << boxes.shown().front().text.toStdString();
    EXPECT_FALSE(savedOver);
    // Nothing lost: the play the scan counted stands; the text is the user's to save again.
    EXPECT_EQ(store::wordText(*stored(1)), QStringLiteral("Coffee break"));
    EXPECT_EQ(stored(1)->time, at(10, 16));
    EXPECT_EQ(stored(1)->repeatNum, 2);
}

} // namespace
} // namespace vocalert::scheduler
