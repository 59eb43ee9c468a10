// The buttons on the notification of a play, against the tests' notification service on
// its private bus, on a real reminder file and the program's test clock: "Again in 5
// minutes" plays the reminder once more 5 minutes on, also after the file was closed and
// opened again and also when the reminder was deleted after its play, and leaves its
// record as it was; "Dismiss" plays nothing more; a service without the "actions"
// capability gets no buttons. There is no sound server: every play answers with an MCI
// error, as on a machine without sound.
#include "core/date_time.h"
#include "core/error_state.h"
#include "core/testing/test_clock.h"
#include "scheduler/due_reminder_scan.h"
#include "scheduler/snooze.h"
#include "shell/program_store.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "store/snoozes.h"
#include "store/store_context.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/stored_reminder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

const QDateTime Played(QDate(2026, 6, 10), QTime(16, 45), Qt::LocalTime);
constexpr std::uint32_t Id = 7;
// Minutes after the play that every case scans up to at least, one past a snooze's.
constexpr int SnoozeCheckUntil = scheduler::SnoozeMinutes + 1;

std::vector<QJsonObject> logLines() {
    std::vector<QJsonObject> lines;
    QFile log(QStringLiteral(VOCALERT_NOTIFICATION_LOG));
    if (log.open(QIODevice::ReadOnly)) {
        while (!log.atEnd()) {
            lines.push_back(QJsonDocument::fromJson(log.readLine()).object());
        }
    }
    return lines;
}

// An order to the test service (notification_service_main.cpp); whether it was carried out.
bool tellService(const QString& method, const QVariantList& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                       QStringLiteral("/org/vocalert/TestNotifications"),
                                       QStringLiteral("org.vocalert.TestNotifications"), method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    return reply.type() == QDBusMessage::ReplyMessage;
}

class NotificationButtons : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
            << "no session bus; run these tests through ctest, which starts one";
        ASSERT_TRUE(tellService(QStringLiteral("OfferActions"), {true}));
        auto acquired = runTaskFor(shell::ReminderFileUse::acquire(thread));
        ASSERT_TRUE(acquired && acquired->held());
        use = std::move(*acquired);
        store::handStore(reader, store::storeOf(thread));
    }
    void TearDown() override {
        use.release();
        core::resetClock();
    }

    // A reminder due at the minute of the play, once, whose text no other test uses.
    void addReminder(bool deleteAfter) {
        store::ReminderFile file(reader);
        file.clear();
        store::ReminderRecord& r = file.record();
        r.wordId = Id;
        store::setWordText(r, word);
        store::setWaveFileText(r, QStringLiteral("REM00007.WAV"));
        r.date = r.mirroredDate = core::dayNumber(Played.date());
        r.time = r.mirroredTime = core::timeValue(Played.time());
        r.repeatNum = r.mirroredRepeatNum = 1;
        r.deleteReminder[0] = deleteAfter ? '1' : ' ';
        runTask(file.add());
        ASSERT_EQ(core::errorCode(), 0);
    }

    // One tick of a list window's minute timer in `minute`, the clock just past its start.
    std::vector<scheduler::PlayedReminder> tick(scheduler::DueReminderScan& scan,
                                                const QDateTime& minute) {
        core::setTestClock(minute.addMSecs(50), false);
        runTask(scan.PlayDueReminders(minute));
        return scan.lastReport().plays;
    }

    // The notification the service got for this test's reminder, the n-th (from 0).
    std::optional<QJsonObject> notification(std::size_t n = 0) {
        std::optional<QJsonObject> found;
        spinUntil(
            [&] {
                std::size_t seen = 0;
                for (const QJsonObject& line : logLines()) {
                    if (line.value(QStringLiteral("body")).toString() == word && seen++ == n) {
                        found = line;
                        return true;
                    }
                }
                return false;
            },
            vocalert::testing::HangMs);
        return found;
    }

    static bool closed(qint64 id) {
        return spinUntil(
            [&] {
                for (const QJsonObject& line : logLines()) {
                    if (line.value(QStringLiteral("closed")).toInteger(-1) == id) {
                        return true;
                    }
                }
                return false;
            },
            vocalert::testing::HangMs);
    }

    ScratchFolder folder;
    ScriptedBoxes boxes;
    core::Thread thread{1, 0}; // the list window's
    core::Thread reader{2, 0}; // the test's own look at the file
    shell::ReminderFileUse use;
    const QString word = QUuid::createUuid().toString(QUuid::Id128).left(30);
};

TEST_F(NotificationButtons, APlaysNotificationOffersAgainInFiveMinutesAndDismiss) {
    addReminder(false);
    scheduler::DueReminderScan scan(thread);
    ASSERT_EQ(tick(scan, Played).size(), 1u);
    const std::optional<QJsonObject> got = notification();
    ASSERT_TRUE(got) << "the play showed no notification";
    EXPECT_EQ(got->value(QStringLiteral("actions")).toArray(),
              QJsonArray({scheduler::SnoozeAction, QStringLiteral("Again in 5 minutes"),
                          scheduler::DismissAction, QStringLiteral("Dismiss")}));
}

TEST_F(NotificationButtons, AServiceWithoutActionsGetsNoButtons) {
    ASSERT_TRUE(tellService(QStringLiteral("OfferActions"), {false}));
    addReminder(false);
    scheduler::DueReminderScan scan(thread);
    ASSERT_EQ(tick(scan, Played).size(), 1u);
    const std::optional<QJsonObject> got = notification();
    ASSERT_TRUE(got) << "the play showed no notification";
    EXPECT_EQ(got->value(QStringLiteral("actions")).toArray(), QJsonArray());
}

struct ButtonCase {
    const char* name;
    QString action;
    bool deleteAfter;    // the reminder is deleted after its play
    bool reopen;         // the file is closed and opened again before the snooze is due
    int pressedAfter;    // minutes after the play that the button is pressed
    int playsAgainAfter; // minutes after the play that it plays once more; 0: never
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class Buttons : public NotificationButtons, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(Buttons, PlayTheReminderOnceMoreOrNotAndLeaveItsRecordAsItWas) {
    const ButtonCase& c = GetParam();
    addReminder(c.deleteAfter);
    scheduler::DueReminderScan scan(thread);
    ASSERT_EQ(tick(scan, Played).size(), 1u);
    const std::optional<store::ReminderRecord> afterPlay = storedReminder(reader, Id);
    ASSERT_EQ(afterPlay.has_value(), !c.deleteAfter);
    const std::optional<QJsonObject> got = notification();
    ASSERT_TRUE(got) << "the play showed no notification";
    const qint64 id = got->value(QStringLiteral("id")).toInteger();

    core::setTestClock(Played.addSecs(60 * c.pressedAfter).addMSecs(20000), false);
    ASSERT_TRUE(tellService(QStringLiteral("InvokeAction"), {uint(id), c.action}));
    // Either button closes the notification it was on.
    EXPECT_TRUE(closed(id)) << "the program did not close the notification";
    if (c.playsAgainAfter != 0) {
        // Kept once its transaction has ended and its use of the file with it.
        ASSERT_TRUE(spinUntil(
            [this] {
                return shell::ReminderUsers(thread) == 1 &&
                       store::readSnoozes(shell::programStore())->size() == 1;
            },
            vocalert::testing::HangMs))
            << "no snooze was kept";
    }
    if (c.reopen) {
        use.release();
        ASSERT_FALSE(store::ReminderFile(thread).isOpen());
        auto acquired = runTaskFor(shell::ReminderFileUse::acquire(thread));
        ASSERT_TRUE(acquired && acquired->held());
        use = std::move(*acquired);
        store::handStore(reader, store::storeOf(thread));
    }

    const int last = std::max(c.playsAgainAfter, SnoozeCheckUntil) + 1;
    scheduler::DueReminderScan otherWindow(thread);
    for (int after = c.pressedAfter + 1; after <= last; ++after) {
        const QDateTime minute = Played.addSecs(60 * after);
        const std::vector<scheduler::PlayedReminder> plays = tick(scan, minute);
        SCOPED_TRACE(minute.toString(Qt::ISODate).toStdString());
        if (after == c.playsAgainAfter) {
            ASSERT_EQ(plays.size(), 1u);
            EXPECT_EQ(plays[0].wordId, Id);
            EXPECT_EQ(plays[0].word, word);
            EXPECT_EQ(plays[0].waveFile, QStringLiteral("REM00007.WAV"));
            EXPECT_TRUE(plays[0].snoozed);
            // The wave file is not there: the play fails as any play would.
            EXPECT_NE(plays[0].mciResult, 0u);
            // Another window scanning the same minute does not play it again.
            EXPECT_TRUE(tick(otherWindow, minute).empty());
            // The snooze's own notification offers the buttons again.
            const std::optional<QJsonObject> again = notification(1);
            ASSERT_TRUE(again) << "the snooze's play showed no notification";
            EXPECT_EQ(again->value(QStringLiteral("actions")).toArray().size(), 4);
        } else {
            EXPECT_TRUE(plays.empty());
        }
    }
    EXPECT_TRUE(store::readSnoozes(shell::programStore())->empty());
    EXPECT_EQ(storedReminder(reader, Id), afterPlay);
}

INSTANTIATE_TEST_SUITE_P(
    Notifications, Buttons,
    ::testing::Values(
        ButtonCase{"AgainInFiveMinutes", scheduler::SnoozeAction, false, false, 0, 5},
        ButtonCase{"AgainAfterTheFileWasOpenedAgain", scheduler::SnoozeAction, false, true, 1, 5},
        ButtonCase{"AgainOfAReminderDeletedAfterItsPlay", scheduler::SnoozeAction, true, false, 0,
                   5},
        ButtonCase{"AgainPressedTooLatePlaysInTheNextMinute", scheduler::SnoozeAction, false, false,
                   7, 8},
        ButtonCase{"DismissPlaysNothingMore", scheduler::DismissAction, false, false, 0, 0}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

} // namespace
