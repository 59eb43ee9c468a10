// Blank records reserved by insert forms: one held by a running program (another process, or
// this one) stays; once that program is killed its record is a leftover, and it goes. A form
// opened on a reserved record shows no sound error for its missing wave-file name.
#include "core/thread.h"
#include "editor/reminder_form_window.h"
#include "editor/reminder_update_form.h"
#include "runtime/window.h"
#include "shell/reminder_opening.h"
#include "store/leftover_reservations.h"
#include "store/reminder_file.h"
#include "store/reservation_lock.h"
#include "store/store_context.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/station/station.h"
#include "tests/support/stored_reminder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vocalert {
namespace {

using testing::ProcessWaitMs;
using testing::runTask;
using testing::runTaskFor;
using testing::spinUntil;
using testing::Station;

class LeftoverReservations : public ::testing::Test {
protected:
    void SetUp() override {
        auto use = runTaskFor(shell::ReminderFileUse::acquire(reader_));
        ASSERT_TRUE(use && use->held());
        use_ = std::move(*use);
        store::handStore(list_, store::storeOf(reader_));
        add(1, QStringLiteral("Alpha"), QStringLiteral("REM00001.WAV"));
        add(2, QStringLiteral("Bravo"), QStringLiteral("REM00002.WAV"));
    }
    void TearDown() override {
        if (form_ && !formEnded_) {
            if (runtime::Window* w = formWindow()) {
                w->post(runtime::EventKind::CloseWindow);
            }
            EXPECT_TRUE(spinUntil([&] { return formEnded_; }));
        }
        use_.release();
    }

    void add(std::uint32_t id, const QString& text, const QString& wave) {
        store::ReminderFile file(reader_);
        file.clear();
        store::ReminderRecord& r = file.record();
        r.wordId = id;
        store::setWordText(r, text);
        store::setWaveFileText(r, wave);
        r.repeatNum = 1;
        r.mirroredRepeatNum = 1;
        r.deleteReminder[0] = '0';
        runTask(file.add());
        ASSERT_EQ(core::errorCode(), 0);
    }
    std::optional<store::ReminderRecord> stored(std::uint32_t id) {
        return testing::storedReminder(reader_, id);
    }
    int removeLeftovers() {
        const auto removed = runTaskFor(store::RemoveLeftoverReservations(store::storeOf(reader_)));
        return removed.value_or(-1);
    }
    static bool lockFileExists(std::uint32_t id) {
        return QFile::exists(store::reservationLockName(id));
    }
    static runtime::Window* formWindow() {
        for (runtime::Window* window : runtime::openWindows()) {
            if (window->description().label == editor::ReminderFormLabel && !window->isClosed()) {
                return window;
            }
        }
        return nullptr;
    }
    // Calls the real form on the list's thread, as the list does, for an insert (the buffer
    // cleared) or a change of reminder `id`.
    void startForm(core::Request request, std::uint32_t id = 0) {
        store::ReminderFile file(list_);
        file.forgetCurrentRecord();
        file.clear();
        if (request != core::Request::Insert) {
            file.record().wordId = id;
            file.setAtBuffer(store::ReminderKey::Key1);
            store::fillCurrentError(file.next());
            ASSERT_EQ(file.record().wordId, id);
        }
        form_ = std::make_unique<QCoro::Task<>>(
            [](core::Thread& t, core::Request r, bool& ended) -> QCoro::Task<> {
                t.callRequest = r;
                co_await editor::ReminderUpdateForm(t);
                ended = true;
            }(list_, request, formEnded_));
        ASSERT_TRUE(spinUntil([] { return formWindow() != nullptr && formWindow()->isShown(); }));
    }

    testing::ScratchFolder folder_;
    testing::ScriptedBoxes boxes_;
    core::Thread reader_{97, core::DefaultThreadStack};
    core::Thread list_{96, core::DefaultThreadStack};
    shell::ReminderFileUse use_;
    // Declared after list_, so it is destroyed before the thread its coroutine refers to.
    std::unique_ptr<QCoro::Task<>> form_;
    bool formEnded_ = false;
};

TEST_F(LeftoverReservations, AnotherProgramsOpenInsertFormKeepsItsRecordUntilTheProgramIsKilled) {
    Station station;
    QProcessEnvironment offscreen;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ASSERT_TRUE(station.start({QStringLiteral("insert-form")}, offscreen));
    QByteArray line;
    // Waiting for this line ensures the other process has made its reservation before the file is
    // checked. With 1 and 2 taken, the full line is "reserved 3".
    ASSERT_TRUE(station.waitForLine("reserved", ProcessWaitMs, &line));
    ASSERT_EQ(line, QByteArray("reserved 3"));
    ASSERT_TRUE(stored(3).has_value());
    EXPECT_TRUE(store::wordIsBlank(*stored(3)));
    EXPECT_TRUE(lockFileExists(3));

    // While the other program's form is open its record is held: nothing is removed.
    EXPECT_EQ(removeLeftovers(), 0);
    EXPECT_TRUE(stored(3).has_value());

    // Killed with the form open, it leaves its blank record behind: nobody holds it now.
    ASSERT_TRUE(station.kill());
    // The record must outlive the kill, otherwise the count of 1 below would not come from the
    // cleanup.
    ASSERT_TRUE(stored(3).has_value());
    EXPECT_EQ(removeLeftovers(), 1);
    EXPECT_FALSE(stored(3).has_value());
    EXPECT_FALSE(lockFileExists(3));
    EXPECT_TRUE(stored(1).has_value());
    EXPECT_TRUE(stored(2).has_value());
    // A second run finds nothing more: reminders 1 and 2 have text and are not counted.
    EXPECT_EQ(removeLeftovers(), 0);
}

// Folder X reaches folder Y's reminder file through a link (REMINDER.sqlite ->
// ../Y/REMINDER.sqlite). A program in one folder with an insert form open, a list window
// opening in the other: both reach the same file, so both see the same reservation locks.
struct FolderPair {
    const char* name;
    bool formBehindTheLink; // the station with the form works in X, this program in Y
};

void PrintTo(const FolderPair& row, std::ostream* os) {
    *os << row.name;
}

class LinkedFolders : public LeftoverReservations,
                      public ::testing::WithParamInterface<FolderPair> {
protected:
    // Runs `step` with `folder` as the current directory.
    template <class Step> static void in(const QString& folder, Step step) {
        const QString before = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder));
        step();
        ASSERT_TRUE(QDir::setCurrent(before));
    }
};

TEST_P(LinkedFolders, AFormInOneFolderKeepsItsRecordFromAListInTheOther) {
    const QString y = folder_.path();
    const QString x = folder_.file(QStringLiteral("X"));
    ASSERT_TRUE(QDir().mkdir(x));
    ASSERT_TRUE(QFile::link(QStringLiteral("../REMINDER.sqlite"),
                            QDir(x).filePath(QStringLiteral("REMINDER.sqlite"))));
    const bool formInX = GetParam().formBehindTheLink;
    if (!formInX) {
        // This program reaches the file through the link: it opens it again from X.
        use_.release();
        ASSERT_TRUE(QDir::setCurrent(x));
        auto use = runTaskFor(shell::ReminderFileUse::acquire(reader_));
        ASSERT_TRUE(use && use->held());
        use_ = std::move(*use);
    }

    Station station;
    QProcessEnvironment offscreen;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    in(formInX ? x : y,
       [&] { ASSERT_TRUE(station.start({QStringLiteral("insert-form")}, offscreen)); });
    QByteArray line;
    ASSERT_TRUE(station.waitForLine("reserved", ProcessWaitMs, &line));
    ASSERT_EQ(line, QByteArray("reserved 3"));
    ASSERT_TRUE(stored(3).has_value());
    // The lock lies beside the file itself, whichever folder the form works in.
    EXPECT_TRUE(QFile::exists(QDir(y).filePath(store::reservationLockName(3))));
    EXPECT_FALSE(QFile::exists(QDir(x).filePath(store::reservationLockName(3))));

    EXPECT_EQ(removeLeftovers(), 0);
    EXPECT_TRUE(stored(3).has_value()) << "a record held by an open form was removed";

    ASSERT_TRUE(station.kill());
    EXPECT_EQ(removeLeftovers(), 1);
    EXPECT_FALSE(stored(3).has_value());
    EXPECT_TRUE(stored(2).has_value());
    ASSERT_TRUE(QDir::setCurrent(y));
}

INSTANTIATE_TEST_SUITE_P(Folders, LinkedFolders,
                         ::testing::Values(FolderPair{"FormBehindTheLink", true},
                                           FolderPair{"ListBehindTheLink", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeftoverReservations, ThisProgramsOwnOpenInsertFormKeepsItsRecordAndCancelTakesItBack) {
    startForm(core::Request::Insert);
    ASSERT_TRUE(stored(3).has_value()) << "the form reserved no record";
    EXPECT_TRUE(lockFileExists(3));
    EXPECT_EQ(removeLeftovers(), 0);
    EXPECT_TRUE(stored(3).has_value());

    formWindow()->button(editor::FieldCancel)->click();
    ASSERT_TRUE(spinUntil([&] { return formEnded_; }));
    EXPECT_FALSE(stored(3).has_value());
    EXPECT_FALSE(lockFileExists(3)) << "the form left its lock file behind";
}

TEST_F(LeftoverReservations, AFormOpenedOnAReservedRecordShowsNoSoundErrorForItsEmptyWaveName) {
    add(3, QString(), QString()); // blank text, no wave-file name: a reserved record
    startForm(core::Request::Change, 3);
    formWindow()->button(editor::FieldCancel)->click();
    ASSERT_TRUE(spinUntil([&] { return formEnded_; }));
    for (const runtime::MessageBoxRequest& box : boxes_.shown()) {
        EXPECT_NE(box.caption, QStringLiteral("Error #304")) << box.text.toStdString();
        EXPECT_NE(box.text, QStringLiteral("MCI Error"));
    }
    EXPECT_TRUE(stored(3).has_value());
}

} // namespace
} // namespace vocalert
