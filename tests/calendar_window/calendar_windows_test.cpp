// The calendar's menu items as a person uses them: the file chosen in the dialog, the
// Import Calendar window's preview, Import and Cancel, a refused file, and the export.
#include "scheduler/calendar_windows.h"

#include "runtime/control.h"
#include "runtime/file_dialog.h"
#include "runtime/window.h"
#include "shell/reminder_opening.h"
#include "tests/support/reminder_rows.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_boxes.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace vocalert::testing {
namespace {

// Drives the import and export procedures from start to end, with the file dialog and the message
// boxes answered by script. A test sets the path to be chosen, calls start, and spins the event
// loop until the import window shows or the procedure is done; after pressing a button it waits
// for done again. Results are read from outside the procedure: the boxes shown, the window's
// controls, and the files in the scratch folder, with the database opened directly through SQLite.
QString fixture(const char* name) {
    return QStringLiteral(VOCALERT_CALENDAR_FIXTURES "/") + QString::fromUtf8(name);
}

class CalendarWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The responder captures the fixture, so TearDown has to take it out again before the
        // fixture goes away.
        runtime::setFileDialogResponder([this](runtime::FileDialogRequest request) {
            return answerDialog(std::move(request));
        });
    }
    void TearDown() override {
        // A test that stopped at a failed ASSERT can leave the window open and its procedure
        // waiting. The window is closed and the procedure run to its end here, because its
        // coroutine still writes to this fixture.
        if (runtime::Window* window = importWindow(); window != nullptr && !done) {
            window->post(runtime::EventKind::CloseWindow);
            EXPECT_TRUE(spinUntil([&] { return done; }));
        }
        runtime::setFileDialogResponder({});
        // Gives back every use of the reminder file still held on this thread; the loop ends only
        // because each release lowers the count.
        while (shell::ReminderUsers(thread) > 0) {
            shell::ReleaseReminderFile(thread);
        }
    }
    // Keeps each request, so that tests can check how the dialog was asked for. An empty answer
    // stands for a cancelled dialog.
    QCoro::Task<QString> answerDialog(runtime::FileDialogRequest request) {
        asked.push_back(request);
        QString answer = chosen; // a copy: the member is still read after the answer
        co_return answer;
    }

    static runtime::Window* importWindow() {
        for (runtime::Window* window : runtime::openWindows()) {
            // Windows are found by label, and closed ones are skipped because they may still be in
            // the list.
            if (window->description().label == QLatin1String("IMPORTCALENDAR$WINDOW") &&
                !window->isClosed()) {
                return window;
            }
        }
        return nullptr;
    }
    void start(QCoro::Task<> (*procedure)(core::Thread&)) {
        // The lambda captures nothing and gets the fixture and the procedure as parameters.
        // Parameters are copied into the coroutine's frame, whereas captures would live in the
        // temporary lambda, which is gone once the coroutine has suspended and start has returned.
        task = [](CalendarWindowsTest* test, QCoro::Task<> (*p)(core::Thread&)) -> QCoro::Task<> {
            co_await p(test->thread);
            // Reached only when the procedure has run to its end, so done also means that its last
            // message box has been answered.
            test->done = true;
        }(this, procedure);
    }
    runtime::Window& shownImportWindow() {
        runtime::Window* window = nullptr;
        // Looks the window up afresh on each turn, as it may not exist yet, or exist without being
        // shown.
        const bool shown = spinUntil([&] {
            window = importWindow();
            return window != nullptr && window->isShown();
        });
        if (!shown) {
            ADD_FAILURE() << "the Import Calendar window did not show";
            // A function that returns a reference cannot use ASSERT. GoogleTest catches the
            // exception, ends the test as failed and still runs TearDown.
            throw std::runtime_error("no window");
        }
        return *window;
    }
    // The records REMINDER.sqlite holds; 0 when there is no file.
    int recordCount() const {
        const QByteArray path = QFile::encodeName(folder.file(QStringLiteral("REMINDER.sqlite")));
        if (!QFile::exists(QString::fromLocal8Bit(path))) {
            return 0;
        }
        sqlite3* db = nullptr;
        // Opened read-only, so that counting can neither create nor change the database under
        // test.
        EXPECT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // Stays -1 when the query fails, which matches no count a test expects; 0 would pass for
        // an empty table.
        int count = -1;
        if (sqlite3_prepare_v2(db, "select count(*) from reminder", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int(statement, 0);
        }
        // The statement is finalized before the close, because SQLite refuses to close a
        // connection that still has one. A null statement is accepted.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }

    // Declared first and so destroyed last, after the thread and the task that work in this
    // folder.
    ScratchFolder folder;
    ScriptedBoxes boxes;
    QString chosen;
    std::vector<runtime::FileDialogRequest> asked;
    core::Thread thread{9, core::DefaultThreadStack};
    QCoro::Task<> task;
    bool done = false;
};

TEST_F(CalendarWindowsTest, PreviewShowsEachReminderAndImportMakesThem) {
    chosen = fixture("repeated_text.ics");
    start(scheduler::ImportCalendar);
    runtime::Window& window = shownImportWindow();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_FALSE(asked.front().save);
    EXPECT_EQ(window.control(scheduler::FieldImportSummary)->text(),
              QStringLiteral("2 reminder(s) will be made from repeated_text.ics:"));
    runtime::ListControl* list = window.list(scheduler::FieldImportList);
    // Two reminders and one note: the second text differs from the first only in case, so it was
    // numbered, and the row below it says why. Rows are counted from 1.
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->rowText(1),
              QStringLiteral("Meeting  |  22 Mar 2027, 10:00 AM  |  once  |  text spoken"));
    EXPECT_EQ(list->rowText(2),
              QStringLiteral("meeting (2)  |  23 Mar 2027, 10:00 AM  |  once  |  text spoken"));
    EXPECT_TRUE(list->rowText(3).contains(QStringLiteral("another entry has the text")));
    EXPECT_EQ(recordCount(), 0) << "nothing is made before Import";

    window.button(scheduler::FieldImportOk)->click();
    ASSERT_TRUE(spinUntil([&] { return done; }));
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Import Calendar"));
    // Only the beginning is compared, leaving room for whatever the box adds after the count.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("2 reminder(s) made")))
        << qPrintable(boxes.last().text);
    EXPECT_EQ(recordCount(), 2);
    // The fixture's texts have no sound of their own, so this file is the spoken text of the first
    // reminder.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("REM00001.WAV"))));
}

TEST_F(CalendarWindowsTest, CancelMakesNothing) {
    chosen = fixture("rrule.ics");
    start(scheduler::ImportCalendar);
    runtime::Window& window = shownImportWindow();
    EXPECT_TRUE(window.list(scheduler::FieldImportList)
                    ->rowText(1)
                    .contains(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TH")));
    window.button(scheduler::FieldImportCancel)->click();
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(recordCount(), 0);
    // Speaking a text makes a file too, so Cancel is checked against the folder as well as the
    // database.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("REM00001.WAV"))));
}

TEST_F(CalendarWindowsTest, RefusedFileIsSaidAndOpensNoWindow) {
    chosen = fixture("broken_fold.ics");
    start(scheduler::ImportCalendar);
    // Waits for the end at once: a refused file opens no window that would need an answer.
    ASSERT_TRUE(spinUntil([&] { return done; }));
    ASSERT_EQ(boxes.shown().size(), 1U);
    // The box starts with the reader's own message for a damaged file and ends with the import's
    // statement that nothing was made.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("The file is damaged")));
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("Nothing was imported.")));
    EXPECT_EQ(importWindow(), nullptr);
    EXPECT_EQ(recordCount(), 0);
}

TEST_F(CalendarWindowsTest, DialogCancelledDoesNothing) {
    chosen.clear();
    start(scheduler::ImportCalendar);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    // Cancelling the dialog is no error, so not even a message may appear.
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(importWindow(), nullptr);
}

TEST_F(CalendarWindowsTest, ExportWritesEveryReminderToTheChosenFile) {
    // The reminder file must be in use while records are added. It is released before the export
    // starts, so the procedure has to acquire it by itself.
    ASSERT_EQ(runTaskFor(shell::AcquireReminderFile(thread)), std::optional<bool>(true));
    ASSERT_EQ(addReminder(thread, 1, QStringLiteral("Water the plants"), 82000, 100, 1), 0);
    ASSERT_EQ(addReminder(thread, 2, QStringLiteral("Call Anna"), 82001, 200, 1), 0);
    shell::ReleaseReminderFile(thread);
    chosen = folder.file(QStringLiteral("out.ics"));
    start(scheduler::ExportCalendar);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_TRUE(asked.front().save);
    EXPECT_EQ(asked.front().defaultSuffix, QStringLiteral("ics"));
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("2 reminder(s) exported")))
        << qPrintable(boxes.last().text);
    // Reads the result back from disk, as the count in the message box alone would not prove that
    // the file was written.
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("SUMMARY:Water the plants"));
    EXPECT_TRUE(written.contains("SUMMARY:Call Anna"));
}

} // namespace
} // namespace vocalert::testing
