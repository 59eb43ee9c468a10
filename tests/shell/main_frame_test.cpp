// The application frame driven through its real widgets on the offscreen platform.
#include "core/testing/test_clock.h"
#include "runtime/window.h"
#include "shell/main_frame.h"
#include "tests/support/outside_file.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace vocalert;
using vocalert::testing::spinUntil;

namespace {

// A document window of the reminder list's size and font.
runtime::WindowDescription listLikeWindow() {
    runtime::WindowDescription d;
    d.kind = runtime::WindowKind::Document;
    d.title = QStringLiteral("List");
    d.font = runtime::FontDescription{.family = QStringLiteral("MS Sans Serif"), .pointSize = 8};
    // With -1, -1 the frame chooses the place: the cascade test below finds the first such window
    // at 0, 0 and the next ones in steps from it.
    d.at = runtime::Rect{-1, -1, 358, 191};
    d.resizable = true;
    return d;
}

class MainFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Main starts, so the first tick already reads this time. The clock test
        // compares whole seconds and moves the time itself.
        core::setTestClock(QDateTime(QDate(2026, 12, 22), QTime(10, 15, 30)), false);
        shell::MainProcedures table;
        table.browseReminders = [this](core::Thread&) -> QCoro::Task<> {
            ++browsesStarted;
            co_return;
        };
        table.vocalertHelp = [this](core::Thread&) -> QCoro::Task<> {
            ++helpsStarted;
            co_return;
        };
        // The frame takes its first size from the documents it is told of, which is what the size
        // checks in the tests below rely on.
        table.documents = {listLikeWindow()};
        table.aboutVocalert = [this](core::Thread& t) -> QCoro::Task<> {
            ++aboutsCalled;
            aboutThread = &t;
            co_return;
        };
        // The lambda captures nothing and gets all it needs as parameters, because its closure is
        // gone after this statement while the coroutine goes on. The thread and flag are
        // references to fixture members; the table is copied into the coroutine.
        task = [](core::Thread& t, shell::MainProcedures procs, bool& flag) -> QCoro::Task<> {
            co_await shell::Main(t, std::move(procs));
            flag = true;
        }(thread, table, ended);
        // A QCoro task runs at once up to its first suspension, so the frame's window must already
        // be open here. Being the first opened, it is the one the tests reach through front().
        ASSERT_EQ(runtime::openWindows().size(), 1u);
        frame = qobject_cast<QMainWindow*>(runtime::openWindows().front()->widget());
        ASSERT_NE(frame, nullptr);
    }
    // A test that has not ended Main itself is closed here through the event queue, and the wait
    // lets Main finish while thread, ended and the scratch folder still exist. The clock is reset
    // last, since it is shared with other tests.
    void TearDown() override {
        if (!ended) {
            runtime::openWindows().front()->post(runtime::EventKind::CloseWindow);
            spinUntil([this] { return ended; });
        }
        core::resetClock();
    }

    // Menu items carry their label as Qt object name, so the lookup works for any depth of menu.
    // It gives null for an unknown label.
    QAction* action(const char* label) const {
        return frame->findChild<QAction*>(QString::fromLatin1(label));
    }
    // Main has shown its frame and runs its event loop.
    void waitForTheFrame() {
        ASSERT_TRUE(spinUntil([] { return runtime::openWindows().front()->isShown(); }));
    }
    // A missing label gives a text of its own, since an empty result would let the check for empty
    // clock zones pass without any zone.
    QString zone(int n) const {
        auto* label = frame->findChild<QLabel*>(QStringLiteral("zone%1").arg(n));
        return label ? label->text() : QStringLiteral("<no zone>");
    }

    // Declared first and so destroyed last: Main writes VOXNOTE.INI into this folder when it ends.
    vocalert::testing::ScratchFolder folder;
    core::Thread thread{0, 0};
    QCoro::Task<> task;
    bool ended = false;
    QMainWindow* frame = nullptr;
    int browsesStarted = 0;
    int helpsStarted = 0;
    int aboutsCalled = 0;
    // Compared by address with the fixture's thread, to tell a direct call from a start on a new
    // thread.
    core::Thread* aboutThread = nullptr;
};

struct MenuRow {
    const char* menu;
    const char* text;
    const char* label;
    runtime::FieldId field;
    const char* help;
};

// Field -12 is absent because the toolbar button has it. The rows are visited in this order, so
// the empty help of the first Help item also checks that the message of Arrange Icons is taken
// away from zone 1.
const MenuRow kMenuTable[] = {
    {"&File", "&Print Setup ...", "?PRINTSETUP", -1, "Setup printer"},
    {"&File", "Speech &Voice...", "?SPEECHVOICE", -13,
     "Choose the voice that speaks reminder texts"},
    {"&File", "Start at &Login", "?STARTATLOGIN", -14, "Start Vocalert when you log in"},
    {"&File", "E&xit", "?EXIT", -2, "Exit this application"},
    {"&Edit", "Cu&t", "?CUT", -3, "Remove item to Windows Clipboard"},
    {"&Edit", "&Copy", "?COPY", -4, "Copy item to Windows Clipboard"},
    {"&Edit", "&Paste", "?PASTE", -5, "Paste contents of Windows Clipboard"},
    {"&Window", "Browse Reminder List", "?WINDOWBROWSEREMINDERLIST", -6, "Browse Reminder List"},
    {"&Window", "T&ile", "?TILE", -7, "Make all open windows visible"},
    {"&Window", "&Cascade", "?CASCADE", -8, "Stack all open windows"},
    {"&Window", "&Arrange Icons", "?ARRANGE", -9, "Align all window icons"},
    {"&Help", "Vocalert", "?HELPITEM12", -10, ""},
    {"&Help", "About Vocalert", "?HELPABOUTVOCALERT", -11, ""},
};

} // namespace

TEST_F(MainFrame, MenuTextsFieldsAndHelpMessagesAreThoseOfTheTable) {
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Vocalert"));
    QStringList menus;
    // The titles are compared as a whole list, so an added or moved menu fails. The items below
    // are only looked up, so an extra item in a menu goes unnoticed.
    for (QAction* top : frame->menuBar()->actions()) {
        menus << top->text();
    }
    EXPECT_EQ(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                  QStringLiteral("&Window"), QStringLiteral("&Help")}));
    for (const MenuRow& row : kMenuTable) {
        SCOPED_TRACE(row.label);
        QAction* a = action(row.label);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(a->property("field").toInt(), row.field);
        // Relies on each action being a child of the menu it stands in; an action owned by the
        // frame and merely added to a menu would fail here.
        auto* menu = qobject_cast<QMenu*>(a->parent());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), QString::fromUtf8(row.menu));
        // An item under the cursor shows its help message in zone 1 (as its menu does).
        a->showStatusText(frame->menuBar());
        // Lets events that the status tip has queued run before zone 1 is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(zone(1), QString::fromUtf8(row.help));
    }
    // The button has an object name of its own, while its tool tip and field number sit on its
    // default action.
    auto* button = frame->findChild<QToolButton*>(QStringLiteral("?BUTTON1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->defaultAction()->toolTip(), QStringLiteral("Schedule a Reminder"));
    EXPECT_EQ(button->defaultAction()->property("field").toInt(), -12);
    EXPECT_FALSE(button->icon().isNull());
}

TEST_F(MainFrame, ClockZonesAreEmptyUntilTheFirstTickThenFollowTheClockEverySecond) {
    EXPECT_EQ(zone(3), QString());
    EXPECT_EQ(zone(4), QString());
    // The limit of three seconds leaves room for a tick that comes once a second, even on a slow
    // machine.
    ASSERT_TRUE(spinUntil([&] { return !zone(4).isEmpty(); }, 3000));
    EXPECT_EQ(zone(3), QStringLiteral("December 22, 2026"));
    EXPECT_EQ(zone(4), QStringLiteral("10:15:30AM"));
    // The clock moves on; the next tick shows it.
    core::advanceTestClock(1000);
    ASSERT_TRUE(spinUntil([&] { return zone(4) != QStringLiteral("10:15:30AM"); }, 3000));
    EXPECT_EQ(zone(4), QStringLiteral("10:15:31AM"));
    // 14 hours are 50,400,000 ms, which still fits an int. From 10:15:31 on December 22 they lead
    // to 00:15:31 on December 23, shown as 12:15:31AM.
    core::advanceTestClock(14 * 3600 * 1000); // past midnight: the date follows
    ASSERT_TRUE(spinUntil([&] { return zone(4) != QStringLiteral("10:15:31AM"); }, 3000));
    EXPECT_EQ(zone(3), QStringLiteral("December 23, 2026"));
    EXPECT_EQ(zone(4), QStringLiteral("12:15:31AM"));
}

TEST_F(MainFrame, BrowseItemAndToolbarButtonEachStartAReminderListHelpStartsTheViewer) {
    waitForTheFrame();
    action("?WINDOWBROWSEREMINDERLIST")->trigger();
    action("?WINDOWBROWSEREMINDERLIST")->trigger();
    frame->findChild<QToolButton*>(QStringLiteral("?BUTTON1"))->click();
    action("?HELPITEM12")->trigger();
    // Two menu choices and one button click make three starts: a second choice starts another list
    // and doesn't just bring back the first.
    ASSERT_TRUE(spinUntil([&] { return browsesStarted == 3 && helpsStarted == 1; }));
    action("?HELPABOUTVOCALERT")->trigger();
    ASSERT_TRUE(spinUntil([&] { return aboutsCalled == 1; }));
    EXPECT_EQ(aboutThread, &thread) << "About runs on the frame's own thread";
}

TEST_F(MainFrame, ExitEndsMainAndSavesTheFramePosition) {
    waitForTheFrame();
    // Read before Exit, because the window is gone once Main has ended, and needed afterwards to
    // compare with the saved width.
    const int width = runtime::openWindows().front()->width();
    action("?EXIT")->trigger();
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    EXPECT_TRUE(runtime::openWindows().empty());
    EXPECT_EQ(thread.callResponse, core::Response::Cancelled);
    QFile ini(folder.file(QStringLiteral("VOXNOTE.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(ini.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[Main]"))) << text.toStdString();
    // At least its described width; wider as its first size holds a list window.
    EXPECT_GE(width, 429);
    EXPECT_TRUE(text.contains(QStringLiteral("Width=%1").arg(width))) << text.toStdString();
}

// `ln -s OUTSIDE VOXNOTE.INI`, then Exit: the positions are saved into the folder's own
// VOXNOTE.INI (what the link showed is kept), and the file it pointed to stays as it was.
TEST_F(MainFrame, ExitWithTheIniFileALinkWritesInTheFolder) {
    // The link is made while Main is already running, so the test concerns what Exit does with it.
    const vocalert::testing::OutsideFile outside("[Elsewhere]\nKey=kept\n");
    const QString ini = folder.file(QStringLiteral("VOXNOTE.INI"));
    ASSERT_TRUE(outside.linkFrom(ini));
    const QByteArray before = outside.checksum();
    waitForTheFrame();
    action("?EXIT")->trigger();
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    EXPECT_EQ(outside.checksum(), before);
    // The link itself must have been replaced by an ordinary file. Together with the unchanged
    // checksum this shows that nothing was written through it.
    EXPECT_TRUE(vocalert::testing::isPlainFile(ini));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    // The section read through the link must stay at the front, with the frame's own section after
    // it.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Elsewhere]\nKey=kept\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Main]"))) << text.toStdString();
}

TEST_F(MainFrame, WindowMenuTilesCascadesAndListsTheDocumentWindows) {
    waitForTheFrame();
    runtime::WindowDescription d;
    d.kind = runtime::WindowKind::Document;
    d.at = runtime::Rect{-1, -1, 120, 60};
    d.resizable = true;
    core::Thread owner(5, core::DefaultThreadStack);
    d.title = QStringLiteral("First list");
    runtime::Window first(d, owner);
    // The same description serves both windows with only the title changed, so each must keep the
    // title it was built with for the list checked below.
    d.title = QStringLiteral("Second list");
    runtime::Window second(d, owner);
    first.display();
    second.display();
    ASSERT_TRUE(
        spinUntil([&] { return first.widget()->isVisible() && second.widget()->isVisible(); }));

    // Arranging the windows is done by the time the menu item returns.
    action("?CASCADE")->trigger();
    EXPECT_NE(first.widget()->geometry().topLeft(), second.widget()->geometry().topLeft());
    action("?TILE")->trigger();
    EXPECT_FALSE(first.widget()->geometry().intersects(second.widget()->geometry()));

    auto* windowMenu = qobject_cast<QMenu*>(action("?TILE")->parent());
    ASSERT_NE(windowMenu, nullptr);
    // The menu is never opened here, so the signal that fills in its window list is sent by hand.
    emit windowMenu->aboutToShow();
    QStringList listed;
    for (QAction* a : windowMenu->actions()) {
        // The property marks what the frame adds for open windows. A separator can carry it too
        // and is no window, so it is skipped.
        if (a->property("windowList").toBool() && !a->isSeparator()) {
            listed << a->text();
        }
    }
    EXPECT_EQ(listed,
              (QStringList{QStringLiteral("&1 First list"), QStringLiteral("&2 Second list")}));
    first.close();
    second.close();
}

TEST_F(MainFrame, FirstSizeHoldsAListWindowAndNewOnesCascadeInsideTheDocumentArea) {
    waitForTheFrame();
    auto* desktop = frame->findChild<QMdiArea*>();
    ASSERT_NE(desktop, nullptr);
    core::Thread owner(5, core::DefaultThreadStack);
    // Held by pointer, so that a growing vector never has to move a Window.
    std::vector<std::unique_ptr<runtime::Window>> lists;
    for (int i = 0; i < 4; ++i) {
        lists.push_back(std::make_unique<runtime::Window>(listLikeWindow(), owner));
        lists.back()->display();
    }
    // A window gets its place when it is shown, so all four must be visible before any geometry is
    // compared.
    ASSERT_TRUE(spinUntil([&] {
        return std::all_of(lists.begin(), lists.end(),
                           [](const auto& w) { return w->widget()->isVisible(); });
    }));
    // The windows' geometry is relative to the viewport of the document area, hence the rectangle
    // from 0, 0.
    const QRect area(QPoint(0, 0), desktop->viewport()->size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect placed = lists[i]->widget()->geometry();
        EXPECT_TRUE(area.contains(placed)) << "outside the document area";
        // Each window is compared only with the one before it, so the cascade may start again at
        // the corner when the steps no longer fit.
        if (i > 0) {
            const QRect before = lists[i - 1]->widget()->geometry();
            EXPECT_NE(placed.topLeft(), before.topLeft()) << "exactly over the one before";
        }
    }
    // The first one down and right from the corner in steps, while they fit.
    EXPECT_EQ(lists[0]->widget()->geometry().topLeft(), QPoint(0, 0));
    // With the first window at 0, 0 the second one's corner is the step itself, and it must be the
    // same across and down.
    const QPoint step = lists[1]->widget()->geometry().topLeft();
    EXPECT_GT(step.x(), 0);
    EXPECT_EQ(step.x(), step.y());
    for (auto& w : lists) {
        w->close();
    }
}

TEST_F(MainFrame, AListWindowGrowsWithItsWindowFromItsDescribedSize) {
    waitForTheFrame();
    runtime::WindowDescription d = listLikeWindow();
    runtime::ControlDescription list;
    list.field = 1;
    list.kind = runtime::ControlKind::List;
    list.at = runtime::Rect{8, 20, 342, 124};
    list.paged = true;
    runtime::ControlDescription close;
    close.field = 2;
    close.kind = runtime::ControlKind::Button;
    close.text = QStringLiteral("Close");
    // The list reaches from 8 to 8 + 342 = 350 and the button from 305 to 305 + 45 = 350, so their
    // right edges meet. The button's top at 170 lies below the list's end at 20 + 124 = 144.
    close.at = runtime::Rect{305, 170, 45, 14}; // under the list's right end
    d.controls = {list, close};
    core::Thread owner(5, core::DefaultThreadStack);
    runtime::Window w(d, owner);
    w.display();
    ASSERT_TRUE(spinUntil([&] { return w.widget()->isVisible(); }));
    QWidget* listWidget = w.control(1)->widget();
    QWidget* closeWidget = w.control(2)->widget();
    const QRect listBefore = listWidget->geometry();
    const QRect closeBefore = closeWidget->geometry();
    EXPECT_EQ(w.widget()->minimumSize(), w.widget()->size()) << "its size is its smallest";

    // Different amounts across and down, so that a mix-up of the two would show: the list must
    // take up all of both, and the button must move by both.
    w.widget()->resize(w.widget()->size() + QSize(100, 60));
    ASSERT_TRUE(spinUntil([&] { return listWidget->height() == listBefore.height() + 60; }))
        << "the list did not grow";
    EXPECT_EQ(listWidget->width(), listBefore.width() + 100);
    // The button under the list's right end follows it.
    EXPECT_EQ(closeWidget->geometry().topLeft(), closeBefore.topLeft() + QPoint(100, 60));
    w.close();
}

namespace {

// Collects what Qt warns about while it lives.
class Warnings {
public:
    // Installing a handler returns the one in place, which the destructor puts back. Between the
    // two, messages are only collected and not passed on to the earlier handler.
    Warnings() { previous_ = qInstallMessageHandler(&Warnings::note); }
    ~Warnings() { qInstallMessageHandler(previous_); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;
    // Qt takes a plain function as handler, which can't reach an object, so the list is static. It
    // outlives each Warnings, and a test must clear it before it starts.
    static QStringList& seen() {
        static QStringList list;
        return list;
    }

private:
    static void note(QtMsgType type, const QMessageLogContext&, const QString& message) {
        // Debug and info messages are left out, as they don't point to a misuse.
        if (type != QtDebugMsg && type != QtInfoMsg) {
            seen() << message;
        }
    }
    QtMessageHandler previous_ = nullptr;
};

} // namespace

TEST_F(MainFrame, EditMenuActsOnTheFocusedTextControlAndLeavesOthersAlone) {
    ASSERT_TRUE(spinUntil([&] { return runtime::openWindows().front()->isShown(); }));
    // A widget gets the keyboard focus only in the active window, and the Edit items act on the
    // focus.
    QApplication::setActiveWindow(frame);
    runtime::WindowDescription d;
    d.kind = runtime::WindowKind::Document;
    d.title = QStringLiteral("A form");
    d.at = runtime::Rect{-1, -1, 160, 60};
    runtime::ControlDescription entry;
    entry.field = 1;
    entry.label = QStringLiteral("?REM:WORD");
    entry.kind = runtime::ControlKind::Entry;
    entry.at = runtime::Rect{4, 4, 100, 12};
    runtime::ControlDescription button;
    button.field = 2;
    button.label = QStringLiteral("?OK");
    button.kind = runtime::ControlKind::Button;
    button.text = QStringLiteral("OK");
    button.at = runtime::Rect{110, 4, 40, 14};
    d.controls = {entry, button};
    core::Thread owner(6, core::DefaultThreadStack);
    runtime::Window form(d, owner);
    form.display();
    QCoreApplication::processEvents();
    QWidget* entryWidget = form.control(1)->widget();
    // The entry's widget may be the line edit itself or a widget that contains one; both are
    // accepted.
    auto* text = qobject_cast<QLineEdit*>(entryWidget);
    if (!text) {
        text = entryWidget->findChild<QLineEdit*>();
    }
    ASSERT_NE(text, nullptr);
    QClipboard* clipboard = QGuiApplication::clipboard();

    Warnings warnings;
    Warnings::seen().clear();
    // The focus on what holds no text: the menu bar, then a button. Nothing happens.
    clipboard->setText(QStringLiteral("kept"));
    text->setText(QStringLiteral("remind me"));
    // The cast gives both elements of the braced list one type, without which it would not
    // compile.
    for (QWidget* focus : {static_cast<QWidget*>(frame->menuBar()), form.control(2)->widget()}) {
        focus->setFocus();
        QCoreApplication::processEvents();
        for (const char* item : {"?CUT", "?COPY", "?PASTE"}) {
            action(item)->trigger();
        }
        EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
        EXPECT_EQ(text->text(), QStringLiteral("remind me"));
    }
    // Doing nothing includes staying silent: Qt warns, for example, when a slot is invoked by name
    // on an object that lacks it.
    EXPECT_TRUE(Warnings::seen().isEmpty()) << Warnings::seen().join(u'\n').toStdString();

    // The focus on the text: each item acts on it.
    form.select(1);
    QCoreApplication::processEvents();
    // Checked first, since the items below would otherwise do nothing and the failure would seem
    // to lie in Copy.
    ASSERT_EQ(QApplication::focusWidget(), text);
    text->selectAll();
    action("?COPY")->trigger();
    EXPECT_EQ(clipboard->text(), QStringLiteral("remind me"));
    // Replaces what Copy left, so that finding "remind me" again after Cut proves that Cut itself
    // filled the clipboard.
    clipboard->setText(QStringLiteral("call home"));
    text->selectAll();
    action("?CUT")->trigger();
    EXPECT_EQ(text->text(), QString());
    EXPECT_EQ(clipboard->text(), QStringLiteral("remind me"));
    // Cut has emptied the field, so the pasted text must be its whole content.
    action("?PASTE")->trigger();
    EXPECT_EQ(text->text(), QStringLiteral("remind me"));
    EXPECT_TRUE(Warnings::seen().isEmpty()) << Warnings::seen().join(u'\n').toStdString();
    form.close();
}

TEST_F(MainFrame, ClosingTheFrameEndsEveryOtherWindowFirstWithACloseDownEvent) {
    // Another thread holds a document window open and notes how it ends.
    ASSERT_TRUE(spinUntil([&] { return runtime::openWindows().front()->isShown(); }));
    // Starts as a kind other than the expected one, so a window that never gets an event can't
    // pass.
    runtime::EventKind lastEvent = runtime::EventKind::OpenWindow;
    bool hadWidget = false;
    bool listEnded = false;
    core::startThread([&](core::Thread& t) -> QCoro::Task<> {
        runtime::WindowDescription d;
        d.kind = runtime::WindowKind::Document;
        d.title = QStringLiteral("A list");
        d.at = runtime::Rect{-1, -1, 120, 60};
        runtime::Window window(d, t);
        window.display();
        // The loop ends when accept gives no further event. Both notes are overwritten each time
        // round, so they keep the state at the last event.
        while (auto event = co_await window.accept()) {
            lastEvent = event->kind;
            hadWidget = window.widget() != nullptr;
        }
        window.close();
        listEnded = true;
    });
    // The frame was opened first and the list after it, so back() is the list. Exit must wait
    // until it is shown.
    ASSERT_TRUE(spinUntil([] {
        return runtime::openWindows().size() == 2 && runtime::openWindows().back()->isShown();
    }));
    action("?EXIT")->trigger();
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    // Nothing waits between the end of Main and this check, so the list's thread must have
    // finished before Main returned. That order also keeps the captured locals alive for as long
    // as the thread uses them.
    EXPECT_TRUE(listEnded);
    EXPECT_EQ(lastEvent, runtime::EventKind::CloseDown);
    EXPECT_TRUE(hadWidget) << "the document window still stood inside the frame";
}
