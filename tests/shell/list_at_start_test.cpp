// The frame across two starts, through its real widgets on the offscreen platform: a list
// window open at Exit comes back at the next start, and File > Start at Login writes or
// removes the desktop's autostart entry and shows whether it is there.
#include "runtime/message_box.h"
#include "runtime/window.h"
#include "shell/login_start.h"
#include "shell/main_frame.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

using namespace vocalert;
using vocalert::testing::spinUntil;

namespace {

const QString ListLabel = QStringLiteral("LIST$TEST");

// Sets an environment variable for one test and puts back what was there.
class EnvironmentValue {
public:
    // The old value is taken in the initializers, before the body changes it. had_ is needed
    // because qgetenv gives an empty array both for an unset variable and for an empty one. An
    // empty `value` optional unsets the variable. The name is kept as a pointer, so it must
    // outlive this object.
    EnvironmentValue(const char* name, const std::optional<QByteArray>& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }
    ~EnvironmentValue() {
        if (had_) {
            qputenv(name_, previous_);
        } else {
            qunsetenv(name_);
        }
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray previous_;
};

// Runs shell::Main as a coroutine inside the test, as often as a test needs: startMain, then
// exitMain, then startMain again on the same folder, which carries the settings from one start to
// the next. The order of the members matters. configHome is built from folder, and task is
// destroyed before the thread its coroutine refers to.
class FrameAcrossStarts : public ::testing::Test {
protected:
    void TearDown() override {
        // A test may end with the frame still open. Main is brought to its end here, while the
        // members its coroutine uses still exist.
        if (running()) {
            exitMain();
        }
        runtime::setMessageBoxResponder({});
    }

    // Starts Main with a stand-in list window: a document window of the list's label that
    // stays open until the frame's close-down ends it.
    void startMain() {
        // Left true from an earlier start, this would make running() false and let exitMain return
        // before Main has ended.
        ended = false;
        shell::MainProcedures table;
        table.browseReminders = [this](runtime::Thread& t) -> QCoro::Task<> {
            // Counts each list begun, whether by the frame itself or from the menu, and is not
            // reset between starts.
            ++listsStarted;
            runtime::WindowDescription d;
            d.label = ListLabel;
            d.kind = runtime::WindowKind::Document;
            d.title = QStringLiteral("Reminders");
            d.at = runtime::Rect{-1, -1, 120, 60};
            runtime::Window window(d, t);
            window.display();
            // Takes events without acting on them until accept has no more to give, which is the
            // signal to close.
            while (auto event = co_await window.accept()) {
            }
            window.close();
        };
        table.listWindowLabel = ListLabel;
        // The lambda captures nothing: what it needs is passed in and kept in the coroutine, so
        // `table` may go when startMain returns. The flag is a reference to `ended`, set once Main
        // has returned.
        task = [](runtime::Thread& t, shell::MainProcedures procs, bool& flag) -> QCoro::Task<> {
            co_await shell::Main(t, std::move(procs));
            flag = true;
        }(thread, table, ended);
        // A QCoro task runs at once up to its first suspension, so the frame must already be among
        // the open windows here. It is taken to be the first one, and the cast gives null if that
        // is not a main window.
        ASSERT_FALSE(runtime::openWindows().empty());
        frame = qobject_cast<QMainWindow*>(runtime::openWindows().front()->widget());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(spinUntil([] { return runtime::openWindows().front()->isShown(); }));
    }
    bool running() const { return frame != nullptr && !ended; }
    void exitMain() {
        action("?EXIT")->trigger();
        // The action only asks for the exit. Main needs the event loop to wind down, and the
        // pointer to its frame is dropped after that.
        ASSERT_TRUE(spinUntil([&] { return ended; }));
        frame = nullptr;
    }
    QAction* action(const char* label) const {
        return frame->findChild<QAction*>(QString::fromLatin1(label));
    }
    static int listWindows() {
        const auto open = runtime::openWindows();
        return static_cast<int>(std::count_if(open.begin(), open.end(), [](runtime::Window* w) {
            // Windows not shown are left out, so a list counts only once it is on the screen.
            return w->description().label == ListLabel && w->isShown();
        }));
    }
    // The first window with the list's label, shown or not; null when there is none.
    static runtime::Window* aListWindow() {
        for (runtime::Window* w : runtime::openWindows()) {
            if (w->description().label == ListLabel) {
                return w;
            }
        }
        return nullptr;
    }
    QString ini() const {
        QFile file(folder.file(QStringLiteral("VOXNOTE.INI")));
        // Empty when the file cannot be opened, so a test looking for a setting in it fails.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    // Opens one more list window from the Window menu and waits for it.
    void openAList() {
        const int before = listWindows();
        action("?WINDOWBROWSEREMINDERLIST")->trigger();
        ASSERT_TRUE(spinUntil([&] { return listWindows() == before + 1; }));
    }
    // The lists the start opened by itself: the frame starts those before its event loop,
    // so they are all there once one chosen from the menu has come.
    int listsStartedByItself() {
        const int before = listsStarted;
        openAList();
        // The one taken off is the list openAList has just started: with none before and only that
        // one since, 1 - 0 - 1 gives 0.
        return listsStarted - before - 1;
    }

    vocalert::testing::ScratchFolder folder;
    // No test writes into the user's own autostart folder.
    EnvironmentValue configHome{"XDG_CONFIG_HOME", folder.file(QStringLiteral("config")).toUtf8()};
    runtime::Thread thread{0, 0};
    // Holds the running Main. A new start replaces it, so the previous one must have ended first.
    QCoro::Task<> task;
    bool ended = false;
    QMainWindow* frame = nullptr;
    int listsStarted = 0;
};

TEST_F(FrameAcrossStarts, AListOpenAtExitComesBackAtTheNextStartAndStaysWhileItIsOpen) {
    startMain();
    EXPECT_EQ(listsStartedByItself(), 0) << "a first start opens no list";
    exitMain();
    EXPECT_TRUE(ini().contains(QStringLiteral("ListOpen=1"))) << ini().toStdString();

    startMain();
    ASSERT_TRUE(spinUntil([] { return listWindows() == 1; }));
    // One list from the menu in the first start and one brought back in this start.
    EXPECT_EQ(listsStarted, 2);
    // Two lists open: still one comes back.
    openAList();
    exitMain();
    startMain();
    ASSERT_TRUE(spinUntil([] { return listWindows() == 1; }));
    // The menu's second list made it 3 and this start added one. Had both open lists come back,
    // the count would be 5.
    EXPECT_EQ(listsStarted, 4);
}

TEST_F(FrameAcrossStarts, AListClosedBeforeExitDoesNotComeBack) {
    startMain();
    openAList();
    aListWindow()->post(runtime::EventKind::CloseWindow);
    ASSERT_TRUE(spinUntil([] { return listWindows() == 0; }));
    exitMain();
    EXPECT_TRUE(ini().contains(QStringLiteral("ListOpen=0"))) << ini().toStdString();
    startMain();
    EXPECT_EQ(listsStartedByItself(), 0);
}

TEST_F(FrameAcrossStarts, StartAtLoginIsOffAtFirstThenWritesAndRemovesTheAutostartEntry) {
    const QString entry =
        folder.file(QStringLiteral("config/autostart/org.vocalert.Vocalert.desktop"));
    startMain();
    QAction* item = action("?STARTATLOGIN");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Start at &Login"));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(QFile::exists(entry));

    // Triggering a checkable action flips its mark by itself, so the entry on disk is checked as
    // well as the mark.
    item->trigger();
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(entry); }));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n")) << text.toStdString();
    // The line breaks on both sides make this match a whole line: an Exec line with arguments
    // added would not pass below.
    EXPECT_TRUE(text.contains("\nType=Application\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nExec=vocalert-desktop\n")) << text.toStdString();
    EXPECT_TRUE(item->isChecked());
    exitMain();

    // The mark comes from the entry on disk at the next start.
    startMain();
    // Looked up again, because the earlier pointer belongs to the first start's frame.
    item = action("?STARTATLOGIN");
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    ASSERT_TRUE(spinUntil([&] { return !QFile::exists(entry); }));
    EXPECT_FALSE(item->isChecked());
    // Nothing else was left in the folder (no half-written copy).
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("config/autostart")))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
}

TEST_F(FrameAcrossStarts, AnEntryThatCannotBeWrittenIsReportedAndTheItemStaysOff) {
    // A file where the autostart folder should be.
    QDir().mkpath(folder.file(QStringLiteral("config")));
    // A folder cannot be made where a file has its name, so writing the entry must fail, whatever
    // rights the test runs with.
    QFile blocker(folder.file(QStringLiteral("config/autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::optional<runtime::MessageBoxRequest> shown;
    // Answers OK without a real box and keeps a copy of the request for the checks below.
    runtime::setMessageBoxResponder([&](runtime::MessageBoxRequest r) -> QCoro::Task<int> {
        shown = r;
        co_return runtime::ButtonOk;
    });
    startMain();
    QAction* item = action("?STARTATLOGIN");
    item->trigger();
    ASSERT_TRUE(spinUntil([&] { return shown.has_value(); }));
    EXPECT_EQ(shown->caption, QStringLiteral("Start at Login"));
    EXPECT_TRUE(shown->text.contains(QStringLiteral("could not be written")))
        << shown->text.toStdString();
    // The click has already set the mark, so this waits for the frame to take it back after the
    // failure.
    ASSERT_TRUE(spinUntil([&] { return !item->isChecked(); }));
    EXPECT_FALSE(shell::startsAtLogin());
}

// One setting of XDG_CONFIG_HOME and the entry path it must lead to. No value means unset, which
// is a different case from an empty text.
struct EntryPlace {
    const char* name;
    std::optional<QByteArray> configHome; // relative to the scratch folder when it starts "/"
    const char* expected;                 // under the scratch folder
};

void PrintTo(const EntryPlace& place, std::ostream* os) {
    *os << place.name;
}

class LoginEntryPlace : public ::testing::TestWithParam<EntryPlace> {};

TEST_P(LoginEntryPlace, FollowsTheBaseDirectoryRules) {
    // Declared before the two variables, so they are put back before the folder goes.
    const vocalert::testing::ScratchFolder folder;
    const EntryPlace& place = GetParam();
    std::optional<QByteArray> value = place.configHome;
    // The scratch folder's path is known only at run time: "/cfg" becomes that path plus "/cfg",
    // while "cfg" stays relative and an empty value stays empty.
    if (value && value->startsWith('/')) {
        value = folder.path().toUtf8() + *value;
    }
    // HOME points into the scratch folder too, so the cases that fall back to .config can be
    // checked against the same root.
    const EnvironmentValue home("HOME", folder.path().toUtf8());
    const EnvironmentValue config("XDG_CONFIG_HOME", value);
    EXPECT_EQ(shell::loginStartEntryPath(), folder.path() + QString::fromLatin1(place.expected));
}

// Only the absolute path is followed. Unset, empty and relative values all lead to .config under
// HOME.
INSTANTIATE_TEST_SUITE_P(
    Places, LoginEntryPlace,
    ::testing::Values(
        EntryPlace{"Set", QByteArray("/cfg"), "/cfg/autostart/org.vocalert.Vocalert.desktop"},
        EntryPlace{"Unset", std::nullopt, "/.config/autostart/org.vocalert.Vocalert.desktop"},
        EntryPlace{"Empty", QByteArray(""), "/.config/autostart/org.vocalert.Vocalert.desktop"},
        EntryPlace{"Relative", QByteArray("cfg"),
                   "/.config/autostart/org.vocalert.Vocalert.desktop"}),
    [](const ::testing::TestParamInfo<EntryPlace>& info) { return info.param.name; });

// With neither variable there is no folder to build on: the path is empty, the state reads as off
// and turning it on returns false.
TEST(LoginEntry, WithoutAnyHomeThereIsNoEntryAndTurningItOnFails) {
    const EnvironmentValue home("HOME", std::nullopt);
    const EnvironmentValue config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_TRUE(shell::loginStartEntryPath().isEmpty());
    EXPECT_FALSE(shell::startsAtLogin());
    EXPECT_FALSE(shell::setStartAtLogin(true));
}

} // namespace
