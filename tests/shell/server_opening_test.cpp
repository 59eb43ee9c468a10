// A server that VOXNOTE.INI names but that cannot be reached is no damage: the opening
// warns as for a lock that outlasted the wait, the list does not open, and the program goes
// on (the reminder file's unreadable opening ends it instead).
#include "core/error_state.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_boxes.h"

#include <QFile>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

TEST(ServerOpening, AServerThatCannotBeReachedIsWarnedAboutAndTheProgramGoesOn) {
    ScratchFolder folder;
    // A port that nothing listens on: taken for a moment, then let go.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    const QString setting =
        QStringLiteral("host=127.0.0.1 port=%1 dbname=reminders user=nobody").arg(port);
    QFile ini(folder.file(QStringLiteral("VOXNOTE.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[Stations]\r\nServer=" + setting + "\r\n").toUtf8());
    ini.close();

    ScriptedBoxes boxes;
    boxes.answer(runtime::Button::Ok);
    core::Thread thread(1, 0);
    EXPECT_EQ(runTaskFor(shell::AcquireReminderFile(thread)), std::optional<bool>(false));
    EXPECT_FALSE(store::ReminderFile(thread).isOpen());
    EXPECT_EQ(shell::ReminderUsers(thread), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("File Access Error"));
    EXPECT_TRUE(boxes.last().text.contains(setting)) << qPrintable(boxes.last().text);
    EXPECT_TRUE(boxes.last().text.contains(QLatin1String("127.0.0.1")))
        << qPrintable(boxes.last().text);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("REMINDER.sqlite"))));
}

// A setting that holds a password is refused, and its box names the server with the
// password masked.
TEST(ServerOpening, ASettingWithAPasswordIsWarnedAboutWithThePasswordMasked) {
    ScratchFolder folder;
    QFile ini(folder.file(QStringLiteral("VOXNOTE.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Stations]\r\nServer=host=127.0.0.1 dbname=reminders password='hunter 2'\r\n");
    ini.close();

    ScriptedBoxes boxes;
    boxes.answer(runtime::Button::Ok);
    core::Thread thread(1, 0);
    EXPECT_EQ(runTaskFor(shell::AcquireReminderFile(thread)), std::optional<bool>(false));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("File Access Error"));
    EXPECT_TRUE(
        boxes.last().text.contains(QLatin1String("host=127.0.0.1 dbname=reminders password=*****")))
        << qPrintable(boxes.last().text);
    EXPECT_TRUE(boxes.last().text.contains(QLatin1String("holds a password")))
        << qPrintable(boxes.last().text);
    EXPECT_FALSE(boxes.last().text.contains(QLatin1String("hunter")))
        << qPrintable(boxes.last().text);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("REMINDER.sqlite"))));
}

} // namespace
