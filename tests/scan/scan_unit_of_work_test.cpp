// The scan as one unit of work on the shared file: a minute with nothing due writes
// nothing, a minute with plays is one transaction that writes only what changed, no box
// is open while that transaction is, and the failures of a delete, a write, the commit
// and the lock each show what the user must know, and no more.
#include "store/reminder_store.h"
#include "store/store_context.h"
#include "tests/scan/scan_fixture.h"

#include <QCryptographicHash>
#include <QFile>

#include <sqlite3.h>

using namespace vocalert;
using namespace vocalert::testing;
using scheduler::DueReminderScan;

namespace {

const std::int32_t Today = dayOf(2026, 6, 10);
const QDateTime At1015 = local(2026, 6, 10, 10, 15, 0, 80);

QByteArray fileDigest() {
    QFile file(store::reminderFileName());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// REM:WORD as the messages show it: all 30 characters.
QString padded(const QString& word) {
    return word.leftJustified(30, QLatin1Char(' '));
}

class ScanUnitOfWork : public ScanTest {
protected:
    DueReminderScan scan{thread};

    void addMany(int count, std::int32_t time) {
        for (int i = 1; i <= count; ++i) {
            add({.id = std::uint32_t(100 + i),
                 .word = QStringLiteral("other %1").arg(i),
                 .date = Today,
                 .time = time,
                 .repeats = 2});
        }
    }
};

TEST_F(ScanUnitOfWork, AMinuteWithNothingDueWritesNothing) {
    addMany(50, timeAt(11, 0));
    add({.id = 1, .word = QStringLiteral("daily at nine"), .date = 0, .time = timeAt(9, 0)});
    const QByteArray before = fileDigest();
    const std::uint64_t commitsBefore = commits();
    for (int minute = 10; minute < 15; ++minute) {
        EXPECT_TRUE(tick(scan, local(2026, 6, 10, 10, minute, 0, 80)).plays.empty());
        EXPECT_TRUE(scan.TimerRefreshPending);
    }
    EXPECT_EQ(commits(), commitsBefore);
    EXPECT_EQ(fileDigest(), before);
    EXPECT_FALSE(QFile::exists(store::reminderFileName() + QStringLiteral("-journal")));
}

TEST_F(ScanUnitOfWork, AMinuteWithPlaysIsOneTransactionThatWritesOnlyWhatChanged) {
    addMany(50, timeAt(11, 0));
    add({.id = 1,
         .word = QStringLiteral("one"),
         .date = Today,
         .time = timeAt(10, 15),
         .repeats = 2});
    add({.id = 2, .word = QStringLiteral("two"), .date = 0, .time = timeAt(10, 15), .repeats = 3});
    // Played and armed again with the very values it had: nothing to write.
    add({.id = 4, .word = QStringLiteral("four"), .date = Today, .time = timeAt(10, 15)});
    add({.id = 3,
         .word = QStringLiteral("three"),
         .date = Today,
         .time = timeAt(10, 15),
         .deleteAfter = true});
    const std::uint64_t commitsBefore = commits();
    const std::int64_t changedBefore = rowsChanged();
    // In record order, the order they were added in.
    EXPECT_EQ(playedIds(tick(scan, At1015)), (std::vector<std::uint32_t>{1, 2, 4, 3}));
    EXPECT_EQ(commits(), commitsBefore + 1);
    // Two records written, one deleted, and the scan mark.
    EXPECT_EQ(rowsChanged(), changedBefore + 4);
    EXPECT_EQ(reminderCount(), 53);
}

TEST_F(ScanUnitOfWork, NoBoxIsShownWhileTheTransactionIsOpenAndTheyComeInTheOrderTheyArose) {
    add({.id = 1, .word = QStringLiteral("no recording"), .date = Today, .time = timeAt(10, 15)});
    add({.id = 2, .word = QStringLiteral("silent"), .date = Today, .time = timeAt(10, 15)});
    writeSilentWave(waveFileFor(2));
    std::vector<QString> shown;
    bool boxDuringTransaction = false;
    runtime::setMessageBoxResponder(
        [&](runtime::MessageBoxRequest box) -> QCoro::Task<runtime::Button> {
            store::ReminderStore& store = reminders;
            boxDuringTransaction = boxDuringTransaction || store.inTransaction() ||
                                   sqlite3_get_autocommit(store.db()) == 0;
            shown.push_back(boxLine(box));
            co_return runtime::Button::Ok;
        });
    tick(scan, At1015);
    EXPECT_FALSE(boxDuringTransaction);
    // Record order: the missing file first, then the one that finds no sound device.
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("Error #275|MCI Error"),
                                           QStringLiteral("Error #326|MCI Error")}));
}

TEST_F(ScanUnitOfWork, AFailedDeleteOrWriteShowsItsWarningAndTheScanGoesOn) {
    add({.id = 1,
         .word = QStringLiteral("Tea"),
         .date = Today,
         .time = timeAt(10, 15),
         .deleteAfter = true});
    add({.id = 2,
         .word = QStringLiteral("Milk"),
         .date = Today,
         .time = timeAt(10, 15),
         .repeats = 2});
    add({.id = 3,
         .word = QStringLiteral("Bread"),
         .date = 0,
         .time = timeAt(10, 15),
         .deleteAfter = true});
    add({.id = 4,
         .word = QStringLiteral("Eggs"),
         .date = Today,
         .time = timeAt(10, 15),
         .repeats = 2});
    for (std::uint32_t id = 1; id <= 4; ++id) {
        writeSilentWave(waveFileFor(id));
    }
    // Another station has made the file refuse these (an aborting trigger).
    ASSERT_EQ(
        Station::run({QStringLiteral("refuse"), QStringLiteral("1"), QStringLiteral("delete")}), 0);
    ASSERT_EQ(
        Station::run({QStringLiteral("refuse"), QStringLiteral("2"), QStringLiteral("update")}), 0);
    ASSERT_EQ(
        Station::run({QStringLiteral("refuse"), QStringLiteral("3"), QStringLiteral("delete")}), 0);

    EXPECT_EQ(playedIds(tick(scan, At1015)), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    std::vector<QString> shown;
    for (const auto& box : boxes.shown()) {
        shown.push_back(boxLine(box));
        if (box.caption == QLatin1String("Warning!")) {
            EXPECT_EQ(box.icon, runtime::BoxIcon::None);
            EXPECT_EQ(box.buttons, runtime::Button::Ok);
        }
    }
    const QString noSound = QStringLiteral("Error #326|MCI Error");
    EXPECT_EQ(shown,
              (std::vector<QString>{
                  noSound,
                  QStringLiteral("Warning!|Error deleting ") + padded(QStringLiteral("Tea")) +
                      QStringLiteral(". File System Error"),
                  noSound,
                  QStringLiteral("Warning!|Error saving ") + padded(QStringLiteral("Milk")) +
                      QStringLiteral(". File System Error"),
                  noSound,
                  QStringLiteral("Warning!|Error deleting ") + padded(QStringLiteral("Bread")) +
                      QStringLiteral(". File System Error"),
                  noSound,
              }));
    // The dated reminder whose delete failed is not written back; the one whose write
    // failed keeps its old values; the daily one was written with its play counted, so it
    // stays and plays no more; the last one is saved as usual.
    EXPECT_EQ(stored(1)->repeatNum, 1);
    EXPECT_EQ(stored(1)->time, timeAt(10, 15));
    EXPECT_EQ(stored(2)->repeatNum, 2);
    EXPECT_EQ(stored(2)->time, timeAt(10, 15));
    EXPECT_EQ(stored(3)->repeatNum, 0);
    EXPECT_EQ(stored(3)->time, timeAt(10, 16));
    EXPECT_EQ(stored(4)->repeatNum, 1);
    EXPECT_EQ(stored(4)->time, timeAt(10, 16));
}

TEST_F(ScanUnitOfWork, AFailedCommitShowsOneSaveWarningNamingTheFirstReminderNotSaved) {
    // Armed again with the values it had: nothing of it is lost.
    add({.id = 4, .word = QStringLiteral("unchanged"), .date = Today, .time = timeAt(10, 15)});
    add({.id = 5,
         .word = QStringLiteral("first"),
         .date = Today,
         .time = timeAt(10, 15),
         .repeats = 2});
    add({.id = 6,
         .word = QStringLiteral("second"),
         .date = Today,
         .time = timeAt(10, 15),
         .deleteAfter = true});
    for (std::uint32_t id = 4; id <= 6; ++id) {
        writeSilentWave(waveFileFor(id));
    }
    // Another station reads the file all through the scan and past the commit's wait.
    Station station;
    ASSERT_TRUE(station.start({QStringLiteral("read"), QStringLiteral("20000")}));
    ASSERT_TRUE(station.waitForLine("reading"));

    EXPECT_EQ(playedIds(tick(scan, At1015)), (std::vector<std::uint32_t>{4, 5, 6}));
    std::vector<QString> shown;
    for (const auto& box : boxes.shown()) {
        shown.push_back(boxLine(box));
    }
    const QString noSound = QStringLiteral("Error #326|MCI Error");
    EXPECT_EQ(shown, (std::vector<QString>{noSound, noSound, noSound,
                                           QStringLiteral("Warning!|Error saving ") +
                                               padded(QStringLiteral("first")) +
                                               QStringLiteral(". File System Error")}));
    // Nothing of the scan stayed: the plays happened, their counting is lost.
    EXPECT_EQ(stored(5)->time, timeAt(10, 15));
    EXPECT_EQ(stored(5)->repeatNum, 2);
    ASSERT_TRUE(stored(6));
    EXPECT_EQ(stored(6)->repeatNum, 1);
    EXPECT_TRUE(station.kill());
}

TEST_F(ScanUnitOfWork, WhenAnotherStationHoldsTheLockPastTheWaitThisMinutePlaysNothingHere) {
    add({.id = 1,
         .word = QStringLiteral("locked out"),
         .date = Today,
         .time = timeAt(10, 15),
         .repeats = 2});
    Station station;
    ASSERT_TRUE(station.start({QStringLiteral("lock"), QStringLiteral("20000")}));
    ASSERT_TRUE(station.waitForLine("locked"));
    const std::uint64_t commitsBefore = commits();
    EXPECT_TRUE(tick(scan, At1015).plays.empty());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(scan.TimerRefreshPending);
    EXPECT_EQ(commits(), commitsBefore);
    EXPECT_EQ(stored(1)->repeatNum, 2);
    ASSERT_TRUE(station.kill());
    // That station did not scan the minute: a later tick in it still plays the reminder.
    EXPECT_EQ(playedIds(tick(scan, local(2026, 6, 10, 10, 15, 50))), std::vector<std::uint32_t>{1});
}

} // namespace
