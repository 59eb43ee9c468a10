// The reminder list window driven as a user drives it: its keys, mouse, buttons, tabs and
// scroll bar, the update form's calls with their highlight rules, and its position.
#include "tests/scheduler/browse_fixture.h"

#include "core/date_time.h"
#include "core/ini_file.h"
#include "core/testing/test_clock.h"
#include "scheduler/browse_page_list.h"
#include "shell/program_store.h"
#include "shell/reminder_opening.h"
#include "store/recurrences.h"
#include "store/reservation_lock.h"
#include "store/store_context.h"
#include "tests/support/stored_reminder.h"
#include "viewer/vocalert_help.h"
#include "warnings/warning_box.h"

#include <QFile>

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <sqlite3.h>

namespace vocalert::scheduler {
namespace {

using core::Request;
using runtime::EventKind;
using vocalert::testing::runTask;
using vocalert::testing::runTaskFor;
using vocalert::testing::spinUntil;

QString numbered(int i) {
    return QStringLiteral("R%1").arg(i, 3, 10, QChar('0'));
}

std::vector<QString> numberedRange(int from, int to) {
    std::vector<QString> texts;
    for (int i = from; i <= to; ++i) {
        texts.push_back(numbered(i));
    }
    return texts;
}

// ---- what the window is made of

TEST_F(BrowseTest, WindowShowsItsTitleColumnsTabsAndButtons) {
    add(1, QStringLiteral("Call the dentist"), 90000, 1 + 6000 * 570, 3);
    runtime::Window& w = openBrowse();
    EXPECT_EQ(w.title(), QStringLiteral("Browse Reminders"));

    const auto& columns = listOf(w).columns();
    ASSERT_EQ(columns.size(), 5u);
    const QStringList headings{QStringLiteral("Reminder"), QStringLiteral("Date"),
                               QStringLiteral("Time"), QStringLiteral("Repeat"),
                               QStringLiteral("WaveFile")};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].heading, headings[static_cast<int>(i)]);
        EXPECT_TRUE(columns[i].separator);
        EXPECT_TRUE(columns[i].resizable);
    }
    EXPECT_EQ(viewOf(w).header()->isHidden(), false);
    // The row shows the record through the columns' pictures.
    const QStringList cells = listOf(w).rowText(1).split(QLatin1Char('\t'));
    ASSERT_EQ(cells.size(), 5);
    EXPECT_EQ(cells[0], QStringLiteral("Call the dentist"));
    EXPECT_EQ(cells[3].trimmed(), QStringLiteral("3"));
    EXPECT_EQ(cells[4], QStringLiteral("REM00001.WAV"));

    const runtime::TabSheetControl* tabs = w.tabSheet(FieldCurrentTab);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentTab(), 1);
    for (const auto& [field, text] :
         std::vector<std::pair<runtime::FieldId, QString>>{{FieldInsert, QStringLiteral("&Insert")},
                                                           {FieldChange, QStringLiteral("&Change")},
                                                           {FieldDelete, QStringLiteral("&Delete")},
                                                           {FieldClose, QStringLiteral("Close")},
                                                           {FieldHelp, QStringLiteral("&Help")}}) {
        ASSERT_NE(w.button(field), nullptr) << field;
        EXPECT_EQ(w.button(field)->text(), text);
    }
    // The controls lie inside the window, the list and buttons in front of the tab sheet.
    const QRect client = w.widget()->rect();
    for (const auto& control : w.controls()) {
        EXPECT_TRUE(client.contains(control->widget()->geometry()))
            << control->label().toStdString();
    }
}

// A reminder that recurs is listed at its next occurrence with a sign after its text; the
// others are listed as they are.
TEST_F(BrowseTest, ARecurringReminderCarriesItsSign) {
    add(1, QStringLiteral("Bins out"), 90000, 1 + 6000 * 450);
    add(2, QStringLiteral("Dentist"), 90001, 1 + 6000 * 570);
    {
        auto use = runTaskFor(shell::ReminderFileUse::acquire(thread));
        ASSERT_TRUE(use && use->held());
        store::ReminderFile file(thread);
        runTask(file.beginTransaction());
        ASSERT_TRUE(
            store::writeRecurrence(shell::programStore(),
                                   {1, QByteArray("FREQ=WEEKLY;BYDAY=TU"), 90000, 1 + 6000 * 450})
                .ok());
        runTask(file.commit());
        ASSERT_EQ(core::errorCode(), 0);
    }
    runtime::Window& w = openBrowse();
    ASSERT_EQ(listOf(w).rowCount(), 2);
    QStringList words;
    for (int row = 1; row <= 2; ++row) {
        words << listOf(w).rowText(row).split(QLatin1Char('\t')).front();
    }
    words.sort();
    EXPECT_EQ(words,
              (QStringList{QStringLiteral("Bins out") + RecurringSign, QStringLiteral("Dentist")}));
}

TEST_F(BrowseTest, ActiveListWindowShowsItsMessageInTheFramesStatusBar) {
    runtime::Window& w = openBrowse();
    activate(w);
    EXPECT_TRUE(spinUntil([&] {
        return frame->statusText(1) == QStringLiteral("Browse reminders in selected sort order");
    })) << "zone 1 shows: "
        << frame->statusText(1).toStdString();
}

TEST_F(BrowseTest, KeysTypedAfterOpeningGoToTheList) {
    addNumbered(40);
    runtime::Window& w = openBrowse();
    // The window gives its list the focus as it opens: a key the user presses goes there.
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() != nullptr; }));
    QWidget* focused = QApplication::focusWidget();
    EXPECT_EQ(focused, &viewOf(w)) << "the focus is on " << focused->metaObject()->className()
                                   << " " << focused->objectName().toStdString();
    QTest::keyClick(focused, Qt::Key_PageDown);
    EXPECT_TRUE(spinUntil([&] { return rowTexts(w).front() != numbered(1); }));
}

// ---- an empty file

TEST_F(BrowseTest, EmptyFileDisablesChangeAndDeleteGreysThePopupAndStillInserts) {
    runtime::Window& w = openBrowse();
    EXPECT_EQ(listOf(w).rowCount(), 0);
    EXPECT_FALSE(w.button(FieldChange)->isEnabled());
    EXPECT_FALSE(w.button(FieldDelete)->isEnabled());
    EXPECT_TRUE(w.button(FieldInsert)->isEnabled());
    EXPECT_FALSE(listOf(w).hasScrollBar());

    // A double click and the Delete key do nothing; the popup greys Change and Delete.
    doubleClickRow(w, 1);
    key(w, Qt::Key_Delete);
    key(w, Qt::Key_Return, Qt::ControlModifier);
    popups.choose(2);
    clickRow(w, 1, Qt::RightButton);
    ASSERT_TRUE(spinUntil([&] { return !popups.shown().empty(); }));
    EXPECT_EQ(popups.shown().front(), BrowseMenuEmpty);
    barrier(w);
    EXPECT_TRUE(form.calls().empty());

    // The Insert key, the popup's Insert and the Insert button each open the form.
    key(w, Qt::Key_Insert);
    ASSERT_TRUE(spinUntil([&] { return form.calls().size() == 1; }));
    popups.choose(1);
    clickRow(w, 1, Qt::RightButton);
    ASSERT_TRUE(spinUntil([&] { return form.calls().size() == 2; }));
    w.button(FieldInsert)->click();
    ASSERT_TRUE(spinUntil([&] { return form.calls().size() == 3; }));
    for (const ScriptedForm::Call& call : form.calls()) {
        EXPECT_EQ(call.request, Request::Insert);
        EXPECT_TRUE(store::wordIsBlank(call.buffer));
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// ---- the form's calls

TEST_F(BrowseTest, InsertTwiceThenCancelAddsTwoAndHighlightsTheSecond) {
    add(1, QStringLiteral("Feed the cat"));
    add(2, QStringLiteral("Ring Anna"));
    runtime::Window& w = openBrowse();
    form.thenSaveNew(QStringLiteral("Buy milk"));
    form.thenSaveNew(QStringLiteral("Pay the rent"));
    form.thenCancel();

    w.button(FieldInsert)->click();
    ASSERT_TRUE(spinUntil([&] { return form.calls().size() == 3; }));
    barrier(w);
    ASSERT_EQ(form.calls().size(), 3u); // no fourth form after the cancel
    for (const ScriptedForm::Call& call : form.calls()) {
        EXPECT_EQ(call.request, Request::Insert);
        // Each form starts from a blank reminder, not from the one saved before.
        EXPECT_TRUE(store::wordIsBlank(call.buffer));
        EXPECT_EQ(call.buffer.wordId, 0u);
    }
    EXPECT_EQ(rowTexts(w),
              (std::vector<QString>{QStringLiteral("Buy milk"), QStringLiteral("Feed the cat"),
                                    QStringLiteral("Pay the rent"), QStringLiteral("Ring Anna")}));
    EXPECT_EQ(highlightedText(w), QStringLiteral("Pay the rent"));
    EXPECT_TRUE(w.button(FieldChange)->isEnabled());
}

TEST_F(BrowseTest, CancelledChangeKeepsTheHighlightedReminder) {
    addNumbered(40);
    runtime::Window& w = openBrowse();
    const int rows = listOf(w).visibleRows();
    ASSERT_LT(rows, 38);
    key(w, Qt::Key_PageDown);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() == numbered(rows + 1); }));
    clickRow(w, 3);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == numbered(rows + 3); }));
    const std::vector<QString> before = rowTexts(w);

    form.thenCancel();
    w.button(FieldChange)->click();
    ASSERT_TRUE(spinUntil([&] { return form.calls().size() == 1; }));
    barrier(w);
    const ScriptedForm::Call& call = form.calls().front();
    EXPECT_EQ(call.request, Request::Change);
    EXPECT_EQ(call.buffer.wordId, static_cast<std::uint32_t>(rows + 3));
    // The form gets the whole stored record, read again, not only the columns of the row.
    EXPECT_EQ(call.buffer.mirroredDate, 90000 - (rows + 3));
    EXPECT_EQ(call.buffer.deleteReminder[0], '0');
    EXPECT_EQ(rowTexts(w), before);
    EXPECT_EQ(highlightedText(w), numbered(rows + 3));
    EXPECT_EQ(listOf(w).selectedRow(), 3);
}

TEST_F(BrowseTest, CompletedChangeByCtrlEnterHighlightsTheReminderAtItsNewPlace) {
    addNumbered(40);
    runtime::Window& w = openBrowse();
    clickRow(w, 2);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == numbered(2); }));
    form.thenSaveText(QStringLiteral("Zoo visit"));
    key(w, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == QStringLiteral("Zoo visit"); }));
    ASSERT_EQ(form.calls().size(), 1u);
    EXPECT_EQ(form.calls().front().request, Request::Change);
    EXPECT_EQ(form.calls().front().buffer.wordId, 2u);
    // At the end of the order: the last page, with the changed reminder on its last row.
    EXPECT_EQ(rowTexts(w).back(), QStringLiteral("Zoo visit"));
    EXPECT_EQ(listOf(w).selectedRow(), listOf(w).rowCount());
}

TEST_F(BrowseTest, DeleteOnTheLastRowOfAFullPageHighlightsTheOneBeforeAndTakesInTheNext) {
    addNumbered(40);
    runtime::Window& w = openBrowse();
    const int rows = listOf(w).visibleRows();
    ASSERT_EQ(listOf(w).rowCount(), rows);
    clickRow(w, rows);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == numbered(rows); }));

    form.thenDelete();
    key(w, Qt::Key_Delete);
    ASSERT_TRUE(spinUntil([&] { return form.calls().size() == 1; }));
    barrier(w);
    EXPECT_EQ(form.calls().front().request, Request::Delete);
    EXPECT_EQ(form.calls().front().buffer.wordId, static_cast<std::uint32_t>(rows));
    std::vector<QString> expected = numberedRange(1, rows + 1);
    expected.erase(expected.begin() + (rows - 1));
    EXPECT_EQ(rowTexts(w), expected);
    EXPECT_EQ(highlightedText(w), numbered(rows - 1));
    EXPECT_EQ(listOf(w).selectedRow(), rows - 1);

    // In the middle of the page the one that followed takes its row.
    form.thenDelete();
    clickRow(w, 2);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == numbered(2); }));
    w.button(FieldDelete)->click();
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == numbered(3); }));
    EXPECT_EQ(listOf(w).selectedRow(), 2);
    EXPECT_EQ(listOf(w).rowCount(), rows);
}

TEST_F(BrowseTest, DoubleClickOnARowOpensTheFormToChangeThatReminder) {
    addNumbered(6);
    runtime::Window& w = openBrowse();
    doubleClickRow(w, 4);
    ASSERT_TRUE(spinUntil([&] { return form.calls().size() == 1; }));
    EXPECT_EQ(form.calls().front().request, Request::Change);
    EXPECT_EQ(form.calls().front().buffer.wordId, 4u);
    barrier(w);
    EXPECT_EQ(highlightedText(w), numbered(4)); // cancelled: still highlighted
}

TEST_F(BrowseTest, PopupMenuOffersAllThreeOnARowAndActsOnThatRow) {
    addNumbered(6);
    runtime::Window& w = openBrowse();
    popups.choose(3);
    popups.choose(0);
    clickRow(w, 5, Qt::RightButton);
    ASSERT_TRUE(spinUntil([&] { return form.calls().size() == 1; }));
    EXPECT_EQ(popups.shown().front(), BrowseMenu);
    EXPECT_EQ(form.calls().front().request, Request::Delete);
    EXPECT_EQ(form.calls().front().buffer.wordId, 5u);
    barrier(w); // the form has answered (cancelled) and the list has taken it back

    // Closed without a choice: nothing happens, and the selections posted later are
    // not taken for the right button again.
    clickRow(w, 2, Qt::RightButton);
    ASSERT_TRUE(spinUntil([&] { return popups.shown().size() == 2; }));
    key(w, Qt::Key_Down);
    barrier(w);
    EXPECT_EQ(popups.shown().size(), 2u);
    EXPECT_EQ(form.calls().size(), 1u);
    EXPECT_EQ(highlightedText(w), numbered(3));
}

TEST_F(BrowseTest, EmptyCalleesLeaveInsertChangeDeleteAndHelpDoingNothing) {
    addNumbered(3);
    runtime::Window& w = openBrowse(BrowseCallees{});
    w.button(FieldInsert)->click();
    w.button(FieldChange)->click();
    key(w, Qt::Key_Delete);
    doubleClickRow(w, 2);
    w.button(FieldHelp)->click();
    // The tab switch is handled after all of those: once the page follows it, they are done.
    w.tabSheet(FieldCurrentTab)->choose(2);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() == numbered(3); }));
    EXPECT_EQ(browseWindows().size(), 1u);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(BrowseTest, HelpOpensTheViewerOnTheListsThreadAndTheListWaitsForIt) {
    {
        QFile help(viewer::HelpFileName);
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("Vocalert\r\nKeep spoken reminders.\r\n");
    }
    addNumbered(40);
    BrowseCallees withViewer = callees();
    withViewer.help = viewer::VocalertHelp;
    runtime::Window& w = openBrowse(withViewer);
    w.button(FieldHelp)->click();
    runtime::Window* viewerWindow = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (runtime::Window* window : runtime::openWindows()) {
            if (window->description().label == QStringLiteral("VOCALERTHELP$VIEWWINDOW")) {
                viewerWindow = window;
            }
        }
        return viewerWindow != nullptr && viewerWindow->list(1) &&
               viewerWindow->list(1)->rowCount() > 0;
    }));
    EXPECT_EQ(&viewerWindow->thread(), &w.thread());

    // While the viewer is open the list takes no event: the key waits.
    key(w, Qt::Key_PageDown);
    vocalert::testing::spinFor(200);
    EXPECT_EQ(rowTexts(w).front(), numbered(1));

    auto* close =
        dynamic_cast<runtime::ButtonControl*>(viewerWindow->control(QStringLiteral("?CLOSE")));
    ASSERT_NE(close, nullptr);
    close->click();
    ASSERT_TRUE(
        spinUntil([&] { return rowTexts(w).front() == numbered(listOf(w).visibleRows() + 1); }));
    EXPECT_EQ(browseWindows().size(), 1u);
}

// ---- position, closing, and a file that cannot be opened

TEST_F(BrowseTest, CloseSavesThePositionUnderBrowseRemindersAndTheNextWindowComesBackThere) {
    runtime::Window& w = openBrowse();
    w.widget()->move(w.duToPixelsX(40), w.duToPixelsY(30));
    ASSERT_TRUE(spinUntil([&] { return w.x() == 40 && w.y() == 30; }));
    closeWithButton(w);
    const QString ini = QStringLiteral("VOXNOTE.INI");
    const QString section = QStringLiteral("BrowseReminders");
    EXPECT_EQ(core::readIniString(ini, section, QStringLiteral("Maximize")), QStringLiteral("No"));
    EXPECT_EQ(core::readIniString(ini, section, QStringLiteral("XPosit")), QStringLiteral("40"));
    EXPECT_EQ(core::readIniString(ini, section, QStringLiteral("YPosit")), QStringLiteral("30"));
    EXPECT_FALSE(core::readIniString(ini, section, QStringLiteral("Width")).isEmpty());
    EXPECT_EQ(shell::ReminderUsers(thread), 0);
    EXPECT_FALSE(store::ReminderFile(thread).isOpen());

    runtime::Window& again = openBrowse();
    EXPECT_EQ(again.x(), 40);
    EXPECT_EQ(again.y(), 30);
}

TEST_F(BrowseTest, FileThatCannotBeOpenedShowsTheWarningAndOpensNoWindow) {
    add(1, QStringLiteral("Locked away"));
    ASSERT_FALSE(store::ReminderFile(thread).isOpen());
    // Another station holds the file's write lock for longer than opening waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store::reminderFileName().toLocal8Bit().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    core::startThread([this](core::Thread& t) -> QCoro::Task<> {
        co_await BrowseReminders(t, callees());
        EXPECT_EQ(t.callResponse, core::Response::Cancelled);
    });
    EXPECT_TRUE(spinUntil([] { return core::runningThreads() == 0; }, 30000));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const auto expected =
        warnings::composeWarning(warnings::Warning::FileAccessError, {QStringLiteral("REMINDER")});
    EXPECT_EQ(boxes.last().caption, expected.box.caption);
    EXPECT_TRUE(browseWindows().empty());
    EXPECT_EQ(shell::ReminderUsers(thread), 0);
}

// Another station changes one reminder and deletes another while the list is open: the
// list shows it within seconds, with the highlighted reminder kept, without any user action.
TEST_F(BrowseTest, AnotherStationsChangesShowWithoutAnyUserAction) {
    // The clock stands still: no minute scan rebuilds the page meanwhile.
    struct FrozenClock {
        FrozenClock() {
            core::setTestClock(QDateTime(QDate(2026, 6, 10), QTime(10, 14, 30)), false);
        }
        ~FrozenClock() { core::resetClock(); }
    } frozen;
    add(1, QStringLiteral("Alpha"));
    add(2, QStringLiteral("Bravo"));
    add(3, QStringLiteral("Charlie"));
    runtime::Window& w = openBrowse();
    clickRow(w, 2);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == QStringLiteral("Bravo"); }));

    // The other station writes in one transaction; while this program's list holds a read
    // (until its event loop runs again) the write waits, as it would on a real station.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store::reminderFileName().toLocal8Bit().constData(), &other), SQLITE_OK);
    const QByteArray word = QByteArray("Able").leftJustified(30, ' ');
    const QByteArray key = QByteArray("ABLE").leftJustified(30, ' ');
    const auto write = [&] {
        if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return false;
        }
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(other, "UPDATE reminder SET word = ?1, word_key = ?2 WHERE wordid = 1",
                           -1, &update, nullptr);
        sqlite3_bind_blob(update, 1, word.constData(), 30, SQLITE_TRANSIENT);
        sqlite3_bind_blob(update, 2, key.constData(), 30, SQLITE_TRANSIENT);
        const bool updated = sqlite3_step(update) == SQLITE_DONE;
        sqlite3_finalize(update);
        const bool deleted = sqlite3_exec(other, "DELETE FROM reminder WHERE wordid = 3", nullptr,
                                          nullptr, nullptr) == SQLITE_OK;
        if (!updated || !deleted ||
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        return true;
    };
    EXPECT_TRUE(spinUntil(write)) << sqlite3_errmsg(other);
    sqlite3_close(other);

    EXPECT_TRUE(spinUntil(
        [&] {
            return rowTexts(w) ==
                   std::vector<QString>{QStringLiteral("Able"), QStringLiteral("Bravo")};
        },
        10000))
        << rowTexts(w).size() << " rows";
    EXPECT_EQ(highlightedText(w), QStringLiteral("Bravo"));
}

// ---- scrolling on a file larger than a page

TEST_F(BrowseTest, PageKeysTopBottomAndRowsMoveThroughAFileLargerThanAPage) {
    addNumbered(40);
    runtime::Window& w = openBrowse();
    const int rows = listOf(w).visibleRows();
    ASSERT_GE(rows, 3);
    ASSERT_LT(2 * rows, 40);
    EXPECT_EQ(rowTexts(w), numberedRange(1, rows));
    ASSERT_TRUE(spinUntil([&] { return listOf(w).hasScrollBar(); }));
    EXPECT_EQ(listOf(w).thumbPosition(), 0);

    key(w, Qt::Key_PageDown);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() == numbered(rows + 1); }));
    EXPECT_EQ(rowTexts(w), numberedRange(rows + 1, 2 * rows));
    EXPECT_EQ(highlightedText(w), numbered(rows + 1));
    EXPECT_GT(listOf(w).thumbPosition(), 0);

    key(w, Qt::Key_PageUp);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() == numbered(1); }));

    key(w, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).back() == numbered(40); }));
    EXPECT_EQ(rowTexts(w), numberedRange(41 - rows, 40));
    EXPECT_EQ(highlightedText(w), numbered(40));
    ASSERT_TRUE(spinUntil([&] { return listOf(w).thumbPosition() == 100; }));
    key(w, Qt::Key_Down); // nothing beyond the last
    key(w, Qt::Key_Up);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == numbered(39); }));
    EXPECT_EQ(rowTexts(w).back(), numbered(40));

    key(w, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() == numbered(1); }));
    EXPECT_EQ(highlightedText(w), numbered(1));
    // Up on the first row and down on the last slide the page by one reminder.
    for (int i = 1; i < rows; ++i) {
        key(w, Qt::Key_Down);
    }
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == numbered(rows); }));
    key(w, Qt::Key_Down);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() == numbered(2); }));
    EXPECT_EQ(highlightedText(w), numbered(rows + 1));
}

TEST_F(BrowseTest, DraggingTheThumbLocatesItsStopOrGoesToEitherEnd) {
    // Texts whose first letters run from A to Z: the text stops spread over the letters.
    const auto text = [](int i) -> QString {
        return QChar(u'A' + i * 26 / 40) + QStringLiteral(" item %1").arg(i, 2, 10, QChar('0'));
    };
    for (int i = 0; i < 40; ++i) {
        add(static_cast<std::uint32_t>(i + 1), text(i));
    }
    runtime::Window& w = openBrowse();
    ASSERT_TRUE(spinUntil([&] { return listOf(w).hasScrollBar(); }));

    dragThumb(w, 100);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).back() == text(39); }));
    EXPECT_EQ(highlightedText(w), text(39));

    dragThumb(w, 0);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() == text(0); }));
    EXPECT_EQ(highlightedText(w), text(0));

    // Half way: about the middle of the alphabet, the first text at or after its stop.
    dragThumb(w, 50);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() != text(0); }));
    const int first = rowTexts(w).front().mid(7).toInt();
    EXPECT_GE(first, 15);
    EXPECT_LE(first, 24);
    EXPECT_EQ(highlightedText(w), rowTexts(w).front());
    // The thumb follows the reminder found: at the first stop at or after its text.
    EXPECT_GE(listOf(w).thumbPosition(), 50);
    EXPECT_LT(listOf(w).thumbPosition(), 70);
}

TEST_F(BrowseTest, ScrollBarClicksAndTheWheelMoveThroughThePages) {
    addNumbered(40);
    runtime::Window& w = openBrowse();
    const int rows = listOf(w).visibleRows();
    ASSERT_TRUE(spinUntil([&] { return listOf(w).hasScrollBar(); }));

    clickScrollBar(w, QStyle::SC_ScrollBarAddPage); // below the thumb
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() == numbered(rows + 1); }));
    clickScrollBar(w, QStyle::SC_ScrollBarSubPage); // above it
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() == numbered(1); }));

    wheel(w, true);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) != numbered(1); }));
    key(w, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == numbered(40); }));
    wheel(w, false);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) != numbered(40); }));
    EXPECT_EQ(rowTexts(w).back(), numbered(40));

    // The arrows: on the first row the up arrow slides the page by one reminder.
    key(w, Qt::Key_PageUp);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).back() != numbered(40); }));
    const QString top = rowTexts(w).front();
    clickRow(w, 1);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == top; }));
    clickScrollBar(w, QStyle::SC_ScrollBarSubLine);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() != top; }));
    EXPECT_EQ(rowTexts(w).at(1), top);
}

// ---- type-ahead in each order

struct TypeAheadRow {
    const char* name;
    int tab;
    const char* typed;
    const char* expected; // the highlighted reminder
};

void PrintTo(const TypeAheadRow& row, std::ostream* os) {
    *os << row.name;
}

class BrowseTypeAheadTest : public BrowseTest,
                            public ::testing::WithParamInterface<TypeAheadRow> {};

TEST_P(BrowseTypeAheadTest, TypedCharacterFindsTheFirstReminderAtOrAfterIt) {
    // id, text, date: the three orders differ.
    add(1, QStringLiteral("Water the plants"), 0, 1 + 6000 * 480); // undated: first by date
    add(2, QStringLiteral("buy milk"), 90030, 100);
    add(3, QStringLiteral("Call Bob"), 90010, 100);
    add(4, QStringLiteral("dentist"), 90020, 100);
    add(5, QStringLiteral("Ask for a raise"), 90040, 100);
    runtime::Window& w = openBrowse();
    const TypeAheadRow& row = GetParam();
    if (row.tab != 1) {
        w.tabSheet(FieldCurrentTab)->choose(row.tab);
        ASSERT_TRUE(
            spinUntil([&] { return rowTexts(w).front() != QStringLiteral("Ask for a raise"); }));
    }
    const QString typed = QString::fromLatin1(row.typed);
    key(w, Qt::Key_unknown, {}, typed);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == QString::fromUtf8(row.expected); }))
        << "highlighted: " << highlightedText(w).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Orders, BrowseTypeAheadTest,
    ::testing::Values(TypeAheadRow{"ReminderLetterLowerCase", 1, "c", "Call Bob"},
                      TypeAheadRow{"ReminderLetterUpperCase", 1, "D", "dentist"},
                      TypeAheadRow{"ReminderBeyondTheLast", 1, "z", "Water the plants"},
                      TypeAheadRow{"DateDigitFindsTheFirstDated", 2, "7", "Call Bob"},
                      TypeAheadRow{"DateLetterFindsTheVeryFirst", 2, "q", "Water the plants"},
                      TypeAheadRow{"WaveFileDigit", 3, "4", "dentist"},
                      TypeAheadRow{"WaveFileLetterFindsTheFirst", 3, "x", "Water the plants"}),
    [](const ::testing::TestParamInfo<TypeAheadRow>& info) {
        return std::string(info.param.name);
    });

// ---- tabs and two windows

// Another station's insert form holds a reserved blank record (and its lock, so it is no
// leftover): it sorts first by text and by date and last by identifier, and no order lists
// it; the pages, their ends and the thumb count only the reminders.
TEST_F(BrowseTest, AReservationHeldByAnotherStationIsListedInNoOrder) {
    addNumbered(40); // dates run against the texts
    std::optional<store::ReservationLock> held =
        store::ReservationLock::take(shell::programStore(), 41);
    ASSERT_TRUE(held);
    add(41, QString(), 0, 0, 0);
    runtime::Window& w = openBrowse();
    const int rows = listOf(w).visibleRows();
    const auto allReminders = [&] {
        const std::vector<QString> texts = rowTexts(w);
        return static_cast<int>(texts.size()) == rows &&
               std::none_of(texts.begin(), texts.end(),
                            [](const QString& t) { return t.trimmed().isEmpty(); });
    };
    struct Order {
        int tab;
        int first; // the reminder at the top of the first page
        int last;  // at the bottom of the last
    };
    for (const Order order : {Order{1, 1, 40}, Order{2, 40, 1}, Order{3, 1, 40}}) {
        SCOPED_TRACE(order.tab);
        w.tabSheet(FieldCurrentTab)->choose(order.tab);
        key(w, Qt::Key_Home, Qt::ControlModifier);
        ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() == numbered(order.first); }));
        EXPECT_TRUE(allReminders());
        EXPECT_EQ(highlightedText(w), numbered(order.first));
        key(w, Qt::Key_Up); // nothing before the first reminder
        barrier(w);
        EXPECT_EQ(rowTexts(w).front(), numbered(order.first));
        ASSERT_TRUE(spinUntil([&] { return listOf(w).thumbPosition() == 0; }));

        key(w, Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(spinUntil([&] { return rowTexts(w).back() == numbered(order.last); }));
        EXPECT_TRUE(allReminders());
        EXPECT_EQ(highlightedText(w), numbered(order.last));
        key(w, Qt::Key_Down); // nothing after the last
        barrier(w);
        EXPECT_EQ(rowTexts(w).back(), numbered(order.last));
        ASSERT_TRUE(spinUntil([&] { return listOf(w).thumbPosition() == 100; }));
    }
    // The reservation is still there for its form.
    core::Thread reader{93, core::DefaultThreadStack};
    store::handStore(reader, shell::programStore());
    EXPECT_TRUE(vocalert::testing::storedReminder(reader, 41).has_value());
}

TEST_F(BrowseTest, SwitchingTabsKeepsTheHighlightedReminder) {
    addNumbered(40); // dates run against the texts
    runtime::Window& w = openBrowse();
    const int rows = listOf(w).visibleRows();
    key(w, Qt::Key_PageDown);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() == numbered(rows + 1); }));
    clickRow(w, 3);
    const QString chosen = numbered(rows + 3);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(w) == chosen; }));

    w.tabSheet(FieldCurrentTab)->choose(2);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).front() == chosen; }));
    EXPECT_EQ(highlightedText(w), chosen);
    EXPECT_EQ(rowTexts(w).at(1), numbered(rows + 2)); // by date, backwards

    w.tabSheet(FieldCurrentTab)->choose(3);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(w).at(1) == numbered(rows + 4); }));
    EXPECT_EQ(highlightedText(w), chosen);

    w.tabSheet(FieldCurrentTab)->choose(1);
    barrier(w);
    EXPECT_EQ(highlightedText(w), chosen);
    EXPECT_EQ(rowTexts(w).front(), chosen);
}

TEST_F(BrowseTest, TwoWindowsOnOneFileShowItAndEachSeesTheOthersChanges) {
    addNumbered(3);
    runtime::Window& first = openBrowse();
    runtime::Window& second = openBrowse();
    EXPECT_EQ(rowTexts(first), rowTexts(second));
    EXPECT_EQ(shell::ReminderUsers(thread), 2);

    activate(first);
    form.thenSaveNew(QStringLiteral("A new one"));
    first.button(FieldInsert)->click();
    ASSERT_TRUE(spinUntil([&] { return highlightedText(first) == QStringLiteral("A new one"); }));
    EXPECT_EQ(rowTexts(second).size(), 3u); // not yet: it has not been active since

    activate(second);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(second).size() == 4u; }));
    EXPECT_EQ(rowTexts(second).front(), QStringLiteral("A new one"));

    // Each has its own page: moving in one leaves the other where it was.
    key(second, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(second) == numbered(3); }));
    EXPECT_EQ(highlightedText(first), QStringLiteral("A new one"));

    closeWithButton(first);
    EXPECT_EQ(shell::ReminderUsers(thread), 1);
    EXPECT_TRUE(store::ReminderFile(thread).isOpen());
    key(second, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return highlightedText(second) == QStringLiteral("A new one"); }));
    closeWithButton(second);
    EXPECT_EQ(shell::ReminderUsers(thread), 0);
    EXPECT_FALSE(store::ReminderFile(thread).isOpen());
}

// ---- the minute timer

class BrowseTimerTest : public BrowseTest {
protected:
    BrowseTimerTest() {
        core::setTestClock(QDateTime(QDate(2026, 6, 10), QTime(10, 14, 58)), false);
    }
    ~BrowseTimerTest() override { core::resetClock(); }

    static std::int32_t today() { return core::dayNumber(QDate(2026, 6, 10)); }
    static std::int32_t at(int hour, int minute) { return core::timeValue(QTime(hour, minute)); }
    // The cells of the row that shows `word`; empty when no row does.
    static QStringList cellsOf(runtime::ListControl& list, const QString& word) {
        for (int row = 1; row <= list.rowCount(); ++row) {
            const QStringList cells = list.rowText(row).split(QLatin1Char('\t'));
            if (cells.front() == word) {
                return cells;
            }
        }
        return {};
    }
};

TEST_F(BrowseTimerTest, MinuteTickPlaysTheDueReminderAndEveryWindowShowsItsNewTimeAndRepeats) {
    add(1, QStringLiteral("Early bird"), today(), at(8, 0));
    add(2, QStringLiteral("Coffee break"), today(), at(10, 15), 2);
    add(3, QStringLiteral("Lunch"), today(), at(12, 30));
    runtime::Window& first = openBrowse();
    runtime::Window& second = openBrowse();
    // The first window in date order, its highlight on the reminder that falls due.
    first.tabSheet(FieldCurrentTab)->choose(2);
    ASSERT_TRUE(spinUntil([&] { return rowTexts(first).front() == QStringLiteral("Early bird"); }));
    clickRow(first, 2);
    ASSERT_TRUE(
        spinUntil([&] { return highlightedText(first) == QStringLiteral("Coffee break"); }));
    ASSERT_EQ(cellsOf(listOf(first), QStringLiteral("Coffee break")).at(2),
              QStringLiteral("10:15AM"));

    core::advanceTestClock(2500); // 10:15:00.5: both windows' timers tick
    const auto shownAfterPlay = [&](runtime::Window& w) {
        const QStringList cells = cellsOf(listOf(w), QStringLiteral("Coffee break"));
        return cells.size() == 5 && cells.at(2) == QStringLiteral("10:16AM") &&
               cells.at(3).trimmed() == QStringLiteral("1");
    };
    EXPECT_TRUE(spinUntil([&] { return shownAfterPlay(first); }));
    EXPECT_TRUE(spinUntil([&] { return shownAfterPlay(second); }));
    // The same reminder stays highlighted although its time, and so its place, moved.
    EXPECT_EQ(highlightedText(first), QStringLiteral("Coffee break"));
    // Played once, in one of the two windows: one MCI error box here, without a sound server.
    EXPECT_TRUE(spinUntil([&] { return !boxes.shown().empty(); }));
    EXPECT_EQ(boxes.shown().size(), 1u);
}

} // namespace
} // namespace vocalert::scheduler
