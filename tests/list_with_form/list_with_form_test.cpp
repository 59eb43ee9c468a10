// The program's own windows together: the frame (Main) starts the reminder list window,
// whose Change and Delete call the real ReminderUpdateForm on the list's thread. The form
// is driven through its real controls; afterwards the file, the wave files, the list and
// VOXNOTE.INI show what the user did, and the program goes on (or ends cleanly on Exit).
#include "core/date_time.h"
#include "core/ini_file.h"
#include "core/testing/test_clock.h"
#include "core/thread.h"
#include "editor/reminder_form_window.h"
#include "editor/reminder_update_form.h"
#include "runtime/frame_status.h"
#include "runtime/window.h"
#include "scheduler/browse_reminders.h"
#include "scheduler/browse_reminders_window.h"
#include "shell/main_frame.h"
#include "shell/reminder_opening.h"
#include "shell/window_position.h"
#include "store/reminder_file.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/stored_reminder.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace vocalert {
namespace {

using testing::runTask;
using testing::spinUntil;

const std::int32_t Far = core::dayNumber(QDate(2031, 3, 1)); // nothing falls due here
const QByteArray Recorded("RIFF-the-old-recording");

class ListWithForm : public ::testing::Test {
protected:
    void SetUp() override {
        core::setTestClock(QDateTime(QDate(2026, 12, 22), QTime(10, 15, 30)), false);
        auto use = testing::runTaskFor(shell::ReminderFileUse::acquire(reader_));
        ASSERT_TRUE(use && use->held());
        use_ = std::move(*use);
        add(1, QStringLiteral("Alpha"));
        add(2, QStringLiteral("Bravo"));
        add(3, QStringLiteral("Charlie"));
        addMore();

        shell::MainProcedures procedures;
        procedures.browseReminders = [](core::Thread& t) { return scheduler::BrowseReminders(t); };
        main_ = std::make_unique<QCoro::Task<>>(
            [](core::Thread& t, shell::MainProcedures p, bool& ended) -> QCoro::Task<> {
                co_await shell::Main(t, std::move(p));
                ended = true;
            }(first_, procedures, mainEnded_));
        ASSERT_TRUE(spinUntil([&] { return frame() != nullptr && frame()->isShown(); }));
        frame()->post({runtime::EventKind::Accepted, shell::FieldBrowseReminderList});
        ASSERT_TRUE(spinUntil([&] { return list() != nullptr && rows().size() == 3 + more_; }));
    }

    // Reminders a test adds before the list opens (it counts them in more_).
    virtual void addMore() {}

    void TearDown() override {
        if (!mainEnded_) {
            exitProgram();
        }
        use_.release();
        core::resetClock();
    }

    void add(std::uint32_t id, const QString& text, const QString& waveFile = {}) {
        store::ReminderFile file(reader_);
        file.clear();
        store::ReminderRecord& r = file.record();
        r.wordId = id;
        store::setWordText(r, text);
        store::setWaveFileText(r, waveFile.isNull() ? waveName(id) : waveFile);
        r.date = Far + static_cast<std::int32_t>(id);
        r.mirroredDate = r.date;
        r.time = core::timeValue(QTime(9, 0));
        r.mirroredTime = r.time;
        r.repeatNum = 1;
        r.mirroredRepeatNum = 1;
        r.deleteReminder[0] = '0';
        runTask(file.add());
        ASSERT_EQ(core::errorCode(), 0);
        QFile wave(folder_.file(waveName(id)));
        ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
        wave.write(Recorded);
    }
    static QString waveName(std::uint32_t id) {
        return QStringLiteral("REM%1.WAV").arg(id, 5, 10, QLatin1Char('0'));
    }
    QByteArray waveBytes(std::uint32_t id) const {
        QFile wave(folder_.file(waveName(id)));
        return wave.open(QIODevice::ReadOnly) ? wave.readAll() : QByteArray();
    }
    std::optional<store::ReminderRecord> stored(std::uint32_t id) {
        return testing::storedReminder(reader_, id);
    }

    static runtime::Window* windowLabelled(const QString& label) {
        for (runtime::Window* window : runtime::openWindows()) {
            if (window->description().label == label && !window->isClosed()) {
                return window;
            }
        }
        return nullptr;
    }
    static runtime::Window* frame() {
        for (runtime::Window* window : runtime::openWindows()) {
            if (window->description().kind == runtime::WindowKind::Frame) {
                return window;
            }
        }
        return nullptr;
    }
    static runtime::Window* list() {
        return windowLabelled(QStringLiteral("BROWSEREMINDERS$QUICKWINDOW"));
    }
    static runtime::Window* form() { return windowLabelled(editor::ReminderFormLabel); }

    runtime::ListControl& rowsOf() const { return *list()->list(scheduler::FieldBrowseList); }
    std::vector<QString> rows() const {
        std::vector<QString> texts;
        for (int row = 1; row <= rowsOf().rowCount(); ++row) {
            texts.push_back(rowsOf().rowText(row).section(QLatin1Char('\t'), 0, 0));
        }
        return texts;
    }
    QString highlighted() const {
        const int row = rowsOf().selectedRow();
        return row >= 1 ? rowsOf().rowText(row).section(QLatin1Char('\t'), 0, 0) : QString();
    }
    QString highlightedRowText() const {
        const int row = rowsOf().selectedRow();
        return row >= 1 ? rowsOf().rowText(row) : QString();
    }

    // Highlights a row with the mouse, then presses one of the list's buttons, and waits
    // for the form to show (unless told not to: it shows at the end of its opening).
    void openForm(int row, runtime::FieldId button, bool waitForTheForm = true) {
        auto* view = rowsOf().widget()->findChild<QTreeView*>();
        ASSERT_NE(view, nullptr);
        const QPoint at = view->visualRect(view->model()->index(row - 1, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        const QString wanted = rows().at(static_cast<std::size_t>(row - 1));
        ASSERT_TRUE(spinUntil([&] { return highlighted() == wanted; }));
        list()->button(button)->click();
        if (waitForTheForm) {
            ASSERT_TRUE(spinUntil([] { return form() != nullptr && form()->isShown(); }));
        }
    }
    void enter(runtime::FieldId field, const QString& text) {
        auto* entry = form()->entry(field);
        ASSERT_NE(entry, nullptr) << "field " << field << " is no entry";
        entry->enter(text);
    }
    void press(runtime::FieldId field) {
        auto* button = form()->button(field);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(spinUntil([&] { return button->isEnabled(); }));
        button->click();
    }
    // The form has ended and the list window has taken its events again.
    void formEnded() {
        ASSERT_TRUE(spinUntil([] { return form() == nullptr; })) << "the form stays open";
        // The list's tab switch is handled after whatever the form's return posted.
        ASSERT_TRUE(spinUntil([&] { return list() != nullptr && !list()->isClosed(); }));
    }
    void exitProgram() {
        // File > Exit.
        frame()->post(runtime::EventKind::CloseWindow);
        ASSERT_TRUE(spinUntil([&] { return mainEnded_; })) << "the program did not end";
    }

    testing::ScratchFolder folder_;
    testing::ScriptedBoxes boxes_;
    core::Thread first_{0, core::DefaultThreadStack};
    core::Thread reader_{98, core::DefaultThreadStack};
    shell::ReminderFileUse use_;
    std::size_t more_ = 0;
    bool mainEnded_ = false;
    std::unique_ptr<QCoro::Task<>> main_;
};

TEST_F(ListWithForm, ChangeSavedShowsTheNewValuesInTheFileAndTheListWithTheHighlightOnIt) {
    openForm(2, scheduler::FieldChange);
    enter(editor::FieldWord, QStringLiteral("Zebra crossing"));
    enter(editor::FieldDate, QStringLiteral("7/4/31"));
    enter(editor::FieldTime, QStringLiteral("11:20AM"));
    enter(editor::FieldRepeatNum, QStringLiteral("3"));
    press(editor::FieldOk);
    formEnded();
    ASSERT_TRUE(spinUntil([&] { return highlighted() == QStringLiteral("Zebra crossing"); }));
    EXPECT_EQ(rows(), (std::vector<QString>{QStringLiteral("Alpha"), QStringLiteral("Charlie"),
                                            QStringLiteral("Zebra crossing")}));
    EXPECT_TRUE(highlightedRowText().contains(QStringLiteral("11:20")))
        << highlightedRowText().toStdString();

    const auto saved = stored(2);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(store::wordText(*saved), QStringLiteral("Zebra crossing"));
    EXPECT_EQ(saved->date, core::dayNumber(QDate(2031, 7, 4)));
    EXPECT_EQ(saved->time, core::timeValue(QTime(11, 20)));
    EXPECT_EQ(saved->repeatNum, 3);
    EXPECT_EQ(waveBytes(2), Recorded);
    // The program goes on: File > Exit ends it cleanly.
    exitProgram();
    EXPECT_EQ(core::runningThreads(), 0);
}

TEST_F(ListWithForm, ChangeCancelledChangesNothingAndKeepsTheOldRecording) {
    const auto before = stored(2);
    ASSERT_TRUE(before.has_value());
    openForm(2, scheduler::FieldChange);
    enter(editor::FieldWord, QStringLiteral("Not kept"));
    enter(editor::FieldRepeatNum, QStringLiteral("5"));
    press(editor::FieldCancel);
    formEnded();
    ASSERT_TRUE(spinUntil([&] { return highlighted() == QStringLiteral("Bravo"); }));
    EXPECT_EQ(rows(), (std::vector<QString>{QStringLiteral("Alpha"), QStringLiteral("Bravo"),
                                            QStringLiteral("Charlie")}));
    const auto after = stored(2);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&*after), sizeof(*after)),
              QByteArray(reinterpret_cast<const char*>(&*before), sizeof(*before)));
    EXPECT_EQ(waveBytes(2), Recorded);
}

TEST_F(ListWithForm, DeleteRemovesTheRecordAndItsWaveFileAndTheProgramGoesOn) {
    openForm(2, scheduler::FieldDelete);
    press(editor::FieldOk); // the form's Delete
    formEnded();
    ASSERT_TRUE(spinUntil([&] { return rows().size() == 2; }));
    EXPECT_EQ(rows(), (std::vector<QString>{QStringLiteral("Alpha"), QStringLiteral("Charlie")}));
    EXPECT_FALSE(stored(2).has_value());
    EXPECT_FALSE(QFile::exists(folder_.file(waveName(2))));
    EXPECT_EQ(waveBytes(3), Recorded);

    // The list still calls the form: a change of another reminder reaches the file.
    openForm(1, scheduler::FieldChange);
    enter(editor::FieldWord, QStringLiteral("Alpha two"));
    press(editor::FieldOk);
    formEnded();
    ASSERT_TRUE(spinUntil([&] { return highlighted() == QStringLiteral("Alpha two"); }));
    EXPECT_EQ(store::wordText(*stored(1)), QStringLiteral("Alpha two"));
}

// Escape closes the form, never the list behind it: neither an Escape pressed at the list
// while its form is open, nor one pressed there by habit once the form has gone. The list
// says why it stays.
TEST_F(ListWithForm, EscapeClosesTheFormButNeverTheList) {
    list()->button(scheduler::FieldInsert)->click();
    ASSERT_TRUE(spinUntil([] { return form() != nullptr && form()->isShown(); }));
    QWidget* listView = rowsOf().widget()->findChild<QTreeView*>();
    ASSERT_NE(listView, nullptr);
    QTest::keyClick(listView, Qt::Key_Escape); // at the list, while its form is open
    EXPECT_EQ(runtime::frameStatusText(1),
              QStringLiteral("Reminders play only while this is open"));
    QTest::keyClick(form()->control(editor::FieldWord)->widget(), Qt::Key_Escape);
    formEnded();
    QTest::keyClick(listView, Qt::Key_Escape); // once more, by habit
    // The list goes on taking its events: its Insert opens the form again.
    list()->button(scheduler::FieldInsert)->click();
    ASSERT_TRUE(spinUntil([] { return form() != nullptr && form()->isShown(); }))
        << "the list did not open the form again";
    ASSERT_NE(list(), nullptr);
    EXPECT_FALSE(list()->isClosed());
    press(editor::FieldCancel);
    formEnded();
}

// Insert and typing straight on, before the form has shown: what was typed is the new
// reminder's text in the form's first field, and the rest of it follows there; the list
// did not search for it (its highlight stays).
TEST_F(ListWithForm, KeysTypedRightAfterInsertGoToTheFormsFirstField) {
    QWidget* listView = rowsOf().widget()->findChild<QTreeView*>();
    ASSERT_NE(listView, nullptr);
    ASSERT_TRUE(spinUntil([&] { return !highlighted().isEmpty(); }));
    const QString before = highlighted();
    QTest::keyClick(listView, Qt::Key_Insert);
    QTest::keyClicks(listView, QStringLiteral("Pick ")); // no wait for the form
    ASSERT_TRUE(spinUntil([] { return form() != nullptr && form()->isShown(); }));
    const auto word = [] { return form()->control(editor::FieldWord)->text(); };
    ASSERT_TRUE(spinUntil([&] { return word() == QStringLiteral("Pick "); }))
        << "the form's text reads \"" << qPrintable(word()) << "\"";
    ASSERT_TRUE(spinUntil([] { return form()->focusedField() == editor::FieldWord; }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("up the children"));
    EXPECT_EQ(word(), QStringLiteral("Pick up the children"));
    press(editor::FieldCancel);
    formEnded();
    ASSERT_TRUE(spinUntil([&] { return !highlighted().isEmpty(); }));
    EXPECT_EQ(highlighted(), before);
}

// Text, Tab, a date, Tab, a time, typed straight on as a person types: each lands where it
// belongs, and the reminder saved from the list plays at that date and time.
TEST_F(ListWithForm, ATabAfterTheTextTakesTheTypedDateAndTimeIntoTheirFields) {
    list()->button(scheduler::FieldInsert)->click();
    ASSERT_TRUE(spinUntil([] { return form() != nullptr && form()->isShown(); }));
    ASSERT_TRUE(spinUntil([] { return form()->focusedField() == editor::FieldWord; }));
    const auto typeOn = [](const QString& keys) {
        QTest::keyClicks(QApplication::focusWidget(), keys);
    };
    typeOn(QStringLiteral("Feed the cat"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    typeOn(QStringLiteral("7/4/31"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    typeOn(QStringLiteral("11:20AM"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    // Saved, the form opens again for the next reminder.
    ASSERT_TRUE(spinUntil([&] {
        const auto saved = stored(4);
        return saved && !store::wordIsBlank(*saved);
    })) << "Alt+S did not save";
    for (const auto& box : boxes_.shown()) {
        EXPECT_NE(box.caption, QStringLiteral("No Time")) << "the typed time was lost";
    }
    const auto saved = stored(4);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(store::wordText(*saved), QStringLiteral("Feed the cat"));
    EXPECT_EQ(saved->date, core::dayNumber(QDate(2031, 7, 4)));
    EXPECT_EQ(saved->time, core::timeValue(QTime(11, 20)));
    ASSERT_TRUE(spinUntil([] { return form() != nullptr && form()->isShown(); }));
    press(editor::FieldCancel);
    formEnded();
}

// With reminders still to come, the frame says, once the last list has closed, that
// nothing plays now; a list opened again takes the message back.
TEST_F(ListWithForm, TheLastListClosingSaysThatRemindersPlayOnlyWhileAListIsOpen) {
    const QString message = QStringLiteral("No list open: no reminder will play");
    list()->button(scheduler::FieldClose)->click();
    ASSERT_TRUE(spinUntil([] { return list() == nullptr; })) << "Close did not close the list";
    ASSERT_TRUE(spinUntil([&] { return runtime::frameStatusText(1) == message; }))
        << "zone 1: " << runtime::frameStatusText(1).toStdString();
    frame()->post({runtime::EventKind::Accepted, shell::FieldBrowseReminderList});
    ASSERT_TRUE(spinUntil([&] { return list() != nullptr && rows().size() == 3; }));
    EXPECT_NE(runtime::frameStatusText(1), message);
}

TEST_F(ListWithForm, FileExitWithAChangeFormOpenEndsCleanlyAndKeepsEverySection) {
    const auto before = stored(2);
    openForm(2, scheduler::FieldChange);
    enter(editor::FieldWord, QStringLiteral("Not saved"));
    exitProgram();
    EXPECT_EQ(core::runningThreads(), 0);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(list(), nullptr);
    // The change was not saved, and the recording is still there.
    ASSERT_TRUE(before && stored(2));
    EXPECT_EQ(store::wordText(*stored(2)), QStringLiteral("Bravo"));
    EXPECT_EQ(waveBytes(2), Recorded);
    // Each window that ended wrote its place: the frame's and the list's sections are both
    // in the INI file.
    QFile ini(folder_.file(shell::IniFileName));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(ini.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[Main]"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[BrowseReminders]"), Qt::CaseInsensitive))
        << text.toStdString();
}

class ListWithBadWaveName : public ListWithForm {
protected:
    void addMore() override {
        // A wave-file name that is no bare file name is refused with box 304 at opening.
        add(4, QStringLiteral("Delta"), QStringLiteral("bad name.wav"));
        more_ = 1;
    }
};

TEST_F(ListWithBadWaveName, FileExitWhileAChangeFormShowsItsError304BoxEndsCleanly) {
    boxes_.setDelayMs(3000); // the box stays up while the user chooses File > Exit
    openForm(4, scheduler::FieldChange, false);
    ASSERT_TRUE(spinUntil([&] {
        return std::any_of(boxes_.shown().begin(), boxes_.shown().end(), [](const auto& box) {
            return box.caption == QStringLiteral("Error #304");
        });
    }));
    const std::size_t boxesBeforeExit = boxes_.shown().size();
    ASSERT_EQ(boxesBeforeExit, 1u) << "the box was answered before File > Exit";
    exitProgram();
    EXPECT_EQ(core::runningThreads(), 0);
    EXPECT_EQ(store::wordText(*stored(4)), QStringLiteral("Delta"));
    // The rest of the form's opening shows no more boxes: nobody is left to answer them
    // (the frame has gone), and the program would wait for them.
    QStringList later;
    for (std::size_t i = boxesBeforeExit; i < boxes_.shown().size(); ++i) {
        later << boxes_.shown()[i].caption + QLatin1Char('|') + boxes_.shown()[i].text;
    }
    EXPECT_TRUE(later.isEmpty()) << later.join(u'\n').toStdString();
    QFile ini(folder_.file(shell::IniFileName));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(ini.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[Main]"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[BrowseReminders]"), Qt::CaseInsensitive));
}

class ListWithLeftoverReservation : public ListWithForm {
protected:
    void addMore() override {
        // Reserved by a program that ended with its insert form open: a blank record with
        // no wave-file name, whose reservation lock nobody holds.
        add(9, QString(), QStringLiteral(""));
    }
};

TEST_F(ListWithLeftoverReservation, OpeningTheListRemovesTheBlankRecordNobodyHolds) {
    EXPECT_EQ(rows(), (std::vector<QString>{QStringLiteral("Alpha"), QStringLiteral("Bravo"),
                                            QStringLiteral("Charlie")}));
    EXPECT_FALSE(stored(9).has_value());
    EXPECT_TRUE(stored(1).has_value());
}

} // namespace
} // namespace vocalert
