// How a screen reader reads the reminder list's rows and the program's message boxes,
// through Qt's accessibility interface: a row cell by cell, each with its column's heading;
// a box by its caption and its text, with the focus on its default button.
#include "core/pictures.h"
#include "core/thread.h"
#include "runtime/message_box.h"
#include "runtime/window.h"
#include "scheduler/browse_reminders_window.h"
#include "tests/accessibility/accessibility_fixture.h"
#include "tests/support/run_task.h"
#include "viewer/help_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vocalert::testing {
namespace {

using core::Thread;
using runtime::Window;

// Opens windows from their real descriptions and compares what Qt's accessibility interfaces
// return with the expected words. The list tests start from `focused`, which gives the widget that
// really takes the keyboard: the control's focus proxy when it has one, otherwise its own widget.
// They then walk from that view to its table, cells and headings. The box test starts
// `runtime::messageBox` as a coroutine and finds the box it opened with `shownBox`. Rows, boxes
// and answers arrive through the event loop, so each test spins it before reading them.
QWidget* focused(const runtime::Control& control) {
    QWidget* w = control.widget();
    return w->focusProxy() ? w->focusProxy() : w;
}

TEST(ListReading, EachCellOfARowIsReadWithItsColumnsHeading) {
    Thread thread{1, core::DefaultThreadStack};
    Window window(scheduler::browseRemindersDescription(), thread);
    window.display();
    runtime::ListControl* list = window.list(scheduler::FieldBrowseList);
    ASSERT_NE(list, nullptr);
    const qint64 day = 72000;
    // Hundredths of a second since midnight, plus one: 17 * 360000 + 30 * 6000 + 1 = 6300001
    // stands for 17:30.
    const qint64 time = 17 * 360000 + 30 * 6000 + 1;
    list->setRows({
        {QStringLiteral("Water the plants"), day, time, 3, QStringLiteral("REM00001.WAV")},
        {QStringLiteral("Call the dentist"), day + 1, time, 1, QStringLiteral("REM00002.WAV")},
    });
    // The control counts its new rows at once, while the accessible table may still have the old
    // layout; hence the separate wait further down.
    ASSERT_EQ(list->rowCount(), 2);

    QAccessibleInterface* view = accessibleOf(focused(*list));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text(QAccessible::Name), QStringLiteral("Reminder List"));
    QAccessibleTableInterface* table = view->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 5);
    // The view lays its rows out from the event loop.
    ASSERT_TRUE(spinUntil([&] { return table->rowCount() == 2; }));
    const QStringList headings{QStringLiteral("Reminder"), QStringLiteral("Date"),
                               QStringLiteral("Time"), QStringLiteral("Repeat"),
                               QStringLiteral("WaveFile")};
    // The date and time go through the same picture formatter with pictures `d1` and `t3`, so the
    // test holds no date or time text of its own.
    const QStringList second{QStringLiteral("Call the dentist"),
                             core::formatPicture(QStringLiteral("d1"), day + 1),
                             core::formatPicture(QStringLiteral("t3"), time), QStringLiteral("1"),
                             QStringLiteral("REM00002.WAV")};
    // Row index 1 is read, not 0, so a cell that answered for the wrong row would show in the
    // text, date, repeat and file name.
    for (int column = 0; column < 5; ++column) {
        QAccessibleInterface* cell = table->cellAt(1, column);
        ASSERT_NE(cell, nullptr) << column;
        // The expected name is heading, colon, blank, then the value without outer blanks: column
        // 3 gives "Repeat: 1". `trimmed()` keeps padding from the picture out of the comparison.
        EXPECT_EQ(cell->text(QAccessible::Name),
                  headings[column] + QStringLiteral(": ") + second[column].trimmed());
        QAccessibleTableCellInterface* cellTable = cell->tableCellInterface();
        ASSERT_NE(cellTable, nullptr);
        const auto header = cellTable->columnHeaderCells();
        ASSERT_EQ(header.size(), 1) << column;
        EXPECT_EQ(header.front()->text(QAccessible::Name), headings[column]);
    }

    // A new page (the page engine's setRows) is read the same way.
    list->setRows({{QStringLiteral("Feed the cat"), day, time, 2, QStringLiteral("REM00003.WAV")}});
    // The count must fall from 2 to 1, so this wait cannot be met by the earlier page's layout.
    // The table interface is asked for anew on each turn.
    ASSERT_TRUE(spinUntil([&] { return view->tableInterface()->rowCount() == 1; }));
    QAccessibleInterface* first = view->tableInterface()->cellAt(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Reminder: Feed the cat"));
}

TEST(ListReading, ALineOfTheHelpTextIsReadAsItIs) {
    Thread thread{1, core::DefaultThreadStack};
    Window window(viewer::viewWindowDescription(), thread);
    window.display();
    runtime::ListControl* lines = window.list(viewer::FieldAsciiBox);
    ASSERT_NE(lines, nullptr);
    lines->setLines({QStringLiteral("Vocalert help"), QStringLiteral("Press Insert to add.")});
    QAccessibleTableInterface* table = accessibleOf(focused(*lines))->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(spinUntil([&] { return table->rowCount() == 2; }));
    QAccessibleInterface* cell = table->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    // The name is the bare line, with no heading and colon before it as in the reminder list.
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Press Insert to add."));
}

// Gives the first visible message box among the application's top-level widgets, or null when
// there is none. The test needs this because the coroutine hands back only the pressed button,
// never the box.
QMessageBox* shownBox() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

TEST(BoxReading, ABoxIsReadByItsCaptionAndTextWithTheFocusShownOnItsDefaultButton) {
    // A responder must not be installed here, since the test needs a real box on the screen to
    // read and click.
    ASSERT_FALSE(runtime::hasMessageBoxResponder());
    Thread thread{1, core::DefaultThreadStack};
    Window owner(viewer::searchWindowDescription(), thread);
    owner.display();
    const runtime::MessageBoxRequest request{
        .text = QStringLiteral("End of the viewed file.  Start again from the beginning?"),
        .caption = QStringLiteral("Search"),
        .icon = runtime::BoxIcon::Question,
        .buttons = runtime::ButtonsYesNo,
        .defaultButton = runtime::Button::No};
    // Shared between the test and the coroutine, so the place for the answer still exists if a
    // failed ASSERT leaves the test early. It stays empty until a button is pressed.
    auto answered = std::make_shared<std::optional<runtime::Button>>();
    // The lambda captures nothing and takes all it needs as parameters: these are copied into the
    // coroutine's frame, whereas captures would die with the temporary lambda while the coroutine
    // is still suspended.
    auto task = [](runtime::MessageBoxRequest r, Window* parent,
                   std::shared_ptr<std::optional<runtime::Button>> out) -> QCoro::Task<> {
        const runtime::Button pressed = co_await runtime::messageBox(std::move(r), parent);
        *out = pressed;
    }(request, &owner, answered);

    ASSERT_TRUE(spinUntil([] { return shownBox() != nullptr; }));
    QMessageBox* box = shownBox();
    EXPECT_EQ(accessibleName(box), request.caption);
    EXPECT_EQ(accessibleDescription(box), request.text);
    EXPECT_EQ(unnamedControls(box), QStringList());
    EXPECT_TRUE(box->testAttribute(Qt::WA_KeyboardFocusChange));
    QPushButton* no = box->defaultButton();
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(accessibleName(no), QStringLiteral("No"));

    no->click();
    // The click only ends the box; the coroutine may resume on a later turn of the event loop, so
    // the answer is waited for.
    ASSERT_TRUE(spinUntil([&] { return answered->has_value(); }));
    EXPECT_EQ(**answered, runtime::Button::No);
}

} // namespace
} // namespace vocalert::testing
