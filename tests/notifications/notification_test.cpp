// Desktop notifications on the tests' private session bus, whose notification service
// writes down every notification it gets: the runtime sends plain text with its markup
// escaped and does not wait, and the minute scan shows each reminder it plays.
#include "core/date_time.h"
#include "core/error_state.h"
#include "core/testing/test_clock.h"
#include "runtime/desktop_notification.h"
#include "scheduler/due_reminder_scan.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_boxes.h"

#include <QDBusConnection>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

// Sends notifications from this process and checks them by what the service wrote to its log file,
// so nothing here talks to the service directly. The log is only appended to and other tests'
// lines may be in it, so each test puts a fresh marker in its body text and looks for that. One
// test calls the runtime's function itself; the other stores a due reminder, sets the test clock
// and lets the scan do the sending. Both then poll the log through waitFor and compare the fields
// of the line found.
class Notifications : public ::testing::Test {
protected:
    void SetUp() override {
        // Checked before connecting: without this address the D-Bus library may find another
        // session bus by itself, such as the desktop user's own. A failed ASSERT here also keeps
        // the test body from running.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"));
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
            << "no session bus at " << qgetenv("DBUS_SESSION_BUS_ADDRESS").constData()
            << "; run these tests through ctest, which starts one";
    }

    // The first notification the service got whose body contains `marker`.
    static std::optional<QJsonObject> received(const QString& marker) {
        QFile log(QStringLiteral(VOCALERT_NOTIFICATION_LOG));
        // The service creates the file with its first line, so a missing log means nothing has
        // arrived yet, not an error.
        if (!log.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        while (!log.atEnd()) {
            const QJsonObject line = QJsonDocument::fromJson(log.readLine()).object();
            // Looks for a part, since the logged body is the escaped text; a UUID's hex digits and
            // hyphens pass through escaping unchanged.
            if (line.value(QStringLiteral("body")).toString().contains(marker)) {
                return line;
            }
        }
        return std::nullopt;
    }

    static std::optional<QJsonObject> waitFor(const QString& marker) {
        std::optional<QJsonObject> found;
        // Each poll reads the log afresh and overwrites `found`, so a timeout leaves it empty.
        spinUntil([&] { return (found = received(marker)).has_value(); },
                  vocalert::testing::HangMs);
        return found;
    }

    // Something no other test sends.
    const QString marker = QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(Notifications, GoOutAsPlainTextWithTheirMarkupEscapedWithoutWaiting) {
    runtime::showDesktopNotification(QStringLiteral("Reminder at 10:15AM"),
                                     QStringLiteral("<b>Tea</b> & \"cake\" ") + marker);
    // Sent from the event loop, after the caller has gone on.
    EXPECT_FALSE(received(marker));
    const std::optional<QJsonObject> got = waitFor(marker);
    ASSERT_TRUE(got) << "the service got no notification";
    EXPECT_EQ(got->value(QStringLiteral("app_name")).toString(), QStringLiteral("Vocalert"));
    EXPECT_EQ(got->value(QStringLiteral("summary")).toString(),
              QStringLiteral("Reminder at 10:15AM"));
    EXPECT_EQ(got->value(QStringLiteral("body")).toString(),
              QStringLiteral("&lt;b&gt;Tea&lt;/b&gt; &amp; &quot;cake&quot; ") + marker);
}

TEST_F(Notifications, TheMinuteScanShowsEachReminderItPlaysWithItsTime) {
    ScratchFolder folder;
    ScriptedBoxes boxes;
    core::Thread thread(1, 0);
    // Stays in scope to the end of the test, so the file's use covers both the add and the scan.
    auto acquired = runTaskFor(shell::ReminderFileUse::acquire(thread));
    ASSERT_TRUE(acquired && acquired->held());
    // The marker is too long for a reminder's 30 characters: its first part will do.
    const QString word = QStringLiteral("<i>Call</i> & ") + marker.left(12);
    {
        store::ReminderFile file(thread);
        file.clear();
        file.record().wordId = 1;
        // 14 characters of text and 12 of the marker make 26, within the 30.
        store::setWordText(file.record(), word);
        store::setWaveFileText(file.record(), QStringLiteral("REM00001.WAV"));
        file.record().date = core::dayNumber(QDate(2026, 6, 10));
        file.record().time = core::timeValue(QTime(16, 45));
        file.record().repeatNum = 1;
        runTask(file.add());
        ASSERT_EQ(core::errorCode(), 0);
    }
    const QDateTime minute(QDate(2026, 6, 10), QTime(16, 45), Qt::LocalTime);
    // The clock stands 50 ms into the same minute that the record holds and the scan is given.
    core::setTestClock(minute.addMSecs(50), false);
    {
        scheduler::DueReminderScan scan(thread);
        runTask(scan.PlayDueReminders(minute));
        ASSERT_EQ(scan.lastReport().plays.size(), 1u);
    }
    const std::optional<QJsonObject> got = waitFor(marker.left(12));
    ASSERT_TRUE(got) << "the scan's play showed no notification";
    // The stored 16:45 is shown on the 12-hour clock.
    EXPECT_EQ(got->value(QStringLiteral("summary")).toString(),
              QStringLiteral("Reminder at 4:45PM"));
    EXPECT_EQ(got->value(QStringLiteral("body")).toString(),
              QStringLiteral("&lt;i&gt;Call&lt;/i&gt; &amp; ") + marker.left(12));
    core::resetClock();
}

} // namespace
