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
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

using namespace vocalert;
using vocalert::testing::spinUntil;

namespace {

const QString ListLabel = QStringLiteral("LIST$TEST");
const QString ListOpenText = QStringLiteral("ListOpen");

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

// A folder that outlives a login, made the current folder for one test: the scratch folder
// is a temporary one, where Start at Login refuses to write an entry. It lies beside the
// test program (in the build tree).
class KeptFolder {
public:
    KeptFolder()
        : dir_(QCoreApplication::applicationDirPath() + QStringLiteral("/kept-XXXXXX")),
          previous_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
    }
    ~KeptFolder() { QDir::setCurrent(previous_); }
    KeptFolder(const KeptFolder&) = delete;
    KeptFolder& operator=(const KeptFolder&) = delete;

    QString path() const { return QFileInfo(dir_.path()).canonicalFilePath(); }
    // False where the build tree itself is in a temporary place.
    bool kept() const {
        return dir_.isValid() && shell::loginStartOfThisProgram().refusal.isEmpty();
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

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
        ended = false;
        shell::MainProcedures table;
        table.browseReminders = [this](core::Thread& t) -> QCoro::Task<> {
            ++listsStarted;
            runtime::WindowDescription d;
            d.label = ListLabel;
            d.kind = runtime::WindowKind::Document;
            d.title = QStringLiteral("Reminders");
            d.at = runtime::Rect{-1, -1, 120, 60};
            runtime::Window window(d, t);
            window.display();
            while (auto event = co_await window.accept()) {
            }
            window.close();
        };
        table.listWindowLabel = ListLabel;
        task = [](core::Thread& t, shell::MainProcedures procs, bool& flag) -> QCoro::Task<> {
            co_await shell::Main(t, std::move(procs));
            flag = true;
        }(thread, table, ended);
        ASSERT_FALSE(runtime::openWindows().empty());
        frame = qobject_cast<QMainWindow*>(runtime::openWindows().front()->widget());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(spinUntil([] { return runtime::openWindows().front()->isShown(); }));
    }
    bool running() const { return frame != nullptr && !ended; }
    void exitMain() {
        action("?EXIT")->trigger();
        ASSERT_TRUE(spinUntil([&] { return ended; }));
        frame = nullptr;
    }
    QAction* action(const char* label) const {
        return frame->findChild<QAction*>(QString::fromLatin1(label));
    }
    static int listWindows() {
        const auto open = runtime::openWindows();
        return static_cast<int>(std::count_if(open.begin(), open.end(), [](runtime::Window* w) {
            return w->description().label == ListLabel && w->isShown();
        }));
    }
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
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    // The lines of [Main], without its header.
    QString mainSection() const {
        return ini().section(QStringLiteral("[Main]\n"), 1).section(QLatin1Char('['), 0, 0);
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
        return listsStarted - before - 1;
    }

    vocalert::testing::ScratchFolder folder;
    // No test writes into the user's own autostart folder.
    EnvironmentValue configHome{"XDG_CONFIG_HOME", folder.file(QStringLiteral("config")).toUtf8()};
    core::Thread thread{0, 0};
    QCoro::Task<> task;
    bool ended = false;
    QMainWindow* frame = nullptr;
    int listsStarted = 0;
};

TEST_F(FrameAcrossStarts, AListOpenAtExitComesBackAtTheNextStartAndStaysWhileItIsOpen) {
    startMain();
    EXPECT_EQ(listsStartedByItself(), 0) << "a first start opens no list";
    exitMain();
    EXPECT_TRUE(ini().contains(QStringLiteral("[ListAtStart]\nListOpen=1\n")))
        << ini().toStdString();
    // [Main] holds the frame's place and size, in their order, and nothing else.
    QStringList keys;
    for (const QString& line : mainSection().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        keys << line.section(QLatin1Char('='), 0, 0);
    }
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Maximize"), QStringLiteral("XPosit"),
                                 QStringLiteral("YPosit"), QStringLiteral("Width"),
                                 QStringLiteral("Height")}))
        << ini().toStdString();

    startMain();
    ASSERT_TRUE(spinUntil([] { return listWindows() == 1; }));
    EXPECT_EQ(listsStarted, 2);
    // Two lists open: still one comes back.
    openAList();
    exitMain();
    startMain();
    ASSERT_TRUE(spinUntil([] { return listWindows() == 1; }));
    EXPECT_EQ(listsStarted, 4);
}

TEST_F(FrameAcrossStarts, AListClosedBeforeExitDoesNotComeBack) {
    startMain();
    openAList();
    aListWindow()->post(runtime::EventKind::CloseWindow);
    ASSERT_TRUE(spinUntil([] { return listWindows() == 0; }));
    exitMain();
    EXPECT_TRUE(ini().contains(QStringLiteral("[ListAtStart]\nListOpen=0\n")))
        << ini().toStdString();
    startMain();
    EXPECT_EQ(listsStartedByItself(), 0);
}

TEST_F(FrameAcrossStarts, AFileOfThePreviousVersionKeepsItsListAndLosesTheOldKey) {
    {
        QFile old(folder.file(QStringLiteral("VOXNOTE.INI")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Main]\nListOpen=1\nMaximize=No\nXPosit=20\nYPosit=20\nWidth=600\n"
                  "Height=400\n");
    }
    startMain();
    ASSERT_TRUE(spinUntil([] { return listWindows() == 1; }));
    exitMain();
    EXPECT_FALSE(mainSection().contains(ListOpenText)) << ini().toStdString();
    EXPECT_TRUE(ini().contains(QStringLiteral("[ListAtStart]\nListOpen=1\n")))
        << ini().toStdString();
    EXPECT_TRUE(ini().startsWith(QStringLiteral("[Main]\nMaximize=No\n"))) << ini().toStdString();
}

TEST_F(FrameAcrossStarts, StartAtLoginIsOffAtFirstThenWritesAndRemovesTheAutostartEntry) {
    const QString entry =
        folder.file(QStringLiteral("config/autostart/org.vocalert.Vocalert.desktop"));
    const KeptFolder kept;
    if (!kept.kept()) {
        GTEST_SKIP() << "the build tree is in a temporary folder";
    }
    startMain();
    QAction* item = action("?STARTATLOGIN");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Start at &Login"));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(QFile::exists(entry));

    item->trigger();
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(entry); }));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nType=Application\n")) << text.toStdString();
    // This very program, started in its folder (no launcher stands beside a test program).
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    EXPECT_TRUE(text.contains(QByteArray("\nExec=\"" + program.toUtf8() + "\" --tray\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QByteArray("\nPath=" + kept.path().toUtf8() + "\n")))
        << text.toStdString();
    EXPECT_TRUE(item->isChecked());
    exitMain();

    // The mark comes from the entry on disk at the next start.
    startMain();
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
    const KeptFolder kept;
    if (!kept.kept()) {
        GTEST_SKIP() << "the build tree is in a temporary folder";
    }
    // A file where the autostart folder should be.
    QDir().mkpath(folder.file(QStringLiteral("config")));
    QFile blocker(folder.file(QStringLiteral("config/autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::optional<runtime::MessageBoxRequest> shown;
    runtime::setMessageBoxResponder(
        [&](runtime::MessageBoxRequest r) -> QCoro::Task<runtime::Button> {
            shown = r;
            co_return runtime::Button::Ok;
        });
    startMain();
    QAction* item = action("?STARTATLOGIN");
    item->trigger();
    ASSERT_TRUE(spinUntil([&] { return shown.has_value(); }));
    EXPECT_EQ(shown->caption, QStringLiteral("Start at Login"));
    EXPECT_TRUE(shown->text.contains(QStringLiteral("could not be written")))
        << shown->text.toStdString();
    ASSERT_TRUE(spinUntil([&] { return !item->isChecked(); }));
    EXPECT_FALSE(shell::startsAtLogin());
}

TEST_F(FrameAcrossStarts, StartedFromATemporaryFolderTheMenuSaysWhyNoEntryIsWritten) {
    // The scratch folder, the current folder here, is a temporary one.
    std::optional<runtime::MessageBoxRequest> shown;
    runtime::setMessageBoxResponder(
        [&](runtime::MessageBoxRequest r) -> QCoro::Task<runtime::Button> {
            shown = r;
            co_return runtime::Button::Ok;
        });
    startMain();
    QAction* item = action("?STARTATLOGIN");
    item->trigger();
    ASSERT_TRUE(spinUntil([&] { return shown.has_value(); }));
    EXPECT_EQ(shown->caption, QStringLiteral("Start at Login"));
    EXPECT_TRUE(shown->text.contains(QStringLiteral("temporary folder")))
        << shown->text.toStdString();
    EXPECT_TRUE(shown->text.contains(QFileInfo(folder.path()).canonicalFilePath()))
        << shown->text.toStdString();
    ASSERT_TRUE(spinUntil([&] { return !item->isChecked(); }));
    EXPECT_FALSE(shell::startsAtLogin());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("config/autostart"))));
}

// What the entry starts, from where the program runs: a program and folder of their own
// (a build, scripts/run.sh), the installed launcher in its data folder, or nothing from a
// temporary place.
struct StartCase {
    const char* name;
    const char* program; // under the scratch folder
    bool launcherBeside;
    const char* folder; // under the scratch folder; "DATA" for the launcher's data folder
    const char* exec;   // expected, under the scratch folder; empty when refused
    const char* path;   // expected Path, under the scratch folder
};

void PrintTo(const StartCase& row, std::ostream* os) {
    *os << row.name;
}

class LoginStartPlace : public ::testing::TestWithParam<StartCase> {};

TEST_P(LoginStartPlace, NamesTheProgramAndItsFolder) {
    const vocalert::testing::ScratchFolder scratch;
    const QString root = QFileInfo(scratch.path()).canonicalFilePath();
    const EnvironmentValue dataHome("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    const StartCase& row = GetParam();
    const auto make = [&](const QString& file) {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    const QString program = root + QString::fromLatin1(row.program);
    make(program);
    if (row.launcherBeside) {
        make(QFileInfo(program).dir().filePath(QStringLiteral("vocalert-desktop")));
    }
    const QString folder = QString::fromLatin1(row.folder) == QStringLiteral("DATA")
                               ? root + QStringLiteral("/data/vocalert")
                               : root + QString::fromLatin1(row.folder);
    QDir().mkpath(folder);
    const shell::LoginStart start =
        shell::loginStartFor(program, folder, {root + QStringLiteral("/tmp")});
    if (*row.exec == '\0') {
        EXPECT_FALSE(start.refusal.isEmpty());
        EXPECT_FALSE(shell::setStartAtLogin(true, start));
        return;
    }
    EXPECT_TRUE(start.refusal.isEmpty()) << start.refusal.toStdString();
    EXPECT_EQ(start.exec, root + QString::fromLatin1(row.exec));
    EXPECT_EQ(start.folder, *row.path ? root + QString::fromLatin1(row.path) : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Places, LoginStartPlace,
    ::testing::Values(
        StartCase{"BuildInItsWorkingFolder", "/src/build/app/vocalert", false, "/src/run",
                  "/src/build/app/vocalert", "/src/run"},
        StartCase{"InstalledByItsLauncher", "/usr/bin/vocalert", true, "DATA",
                  "/usr/bin/vocalert-desktop", ""},
        StartCase{"InstalledInAFolderOfItsOwn", "/usr/bin/vocalert", true, "/work",
                  "/usr/bin/vocalert", "/work"},
        StartCase{"ProgramInATemporaryFolder", "/tmp/build/vocalert", false, "/run", "", ""},
        StartCase{"FolderInATemporaryFolder", "/opt/vocalert", false, "/tmp/run", "", ""},
        StartCase{"TheTemporaryFolderItself", "/opt/vocalert", false, "/tmp", "", ""}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST(LoginEntry, ExecAndPathAreQuotedAsTheDesktopEntrySpecificationSays) {
    const shell::LoginStart start{.exec =
                                      QStringLiteral("/opt/my \"v\" $HOME `x` 100%\\b/vocalert"),
                                  .folder = QStringLiteral("/home/ann/my notes\\x")};
    const QByteArray text = shell::loginStartEntryText(start);
    EXPECT_TRUE(text.contains(
        "\nExec=\"/opt/my \\\\\"v\\\\\" \\\\$HOME \\\\`x\\\\` 100%%\\\\\\\\b/vocalert\" --tray\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\nPath=/home/ann/my notes\\\\x\n")) << text.toStdString();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n")) << text.toStdString();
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
