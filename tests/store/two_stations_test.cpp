// Two programs on one REMINDER file: the second is a real process (store_test_station).
#include "store/guarded_update.h"
#include "tests/store/store_fixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <sqlite3.h>

#include <csignal>
#include <map>

using namespace vocalert;
using namespace vocalert::testing;
using store::GuardedUpdateReminder;
using store::ReminderFile;
using store::ReminderKey;

namespace {

class TwoStations : public StoreTest {
protected:
    void SetUp() override {
        acquire();
        ASSERT_EQ(addReminder(1, QStringLiteral("shared reminder"), 100, 600), 0);
    }

    void rereadWatched(std::uint32_t id) {
        ASSERT_TRUE(readById(id));
        ReminderFile file(thread);
        const store::Position position = file.position(ReminderKey::Key2);
        file.watch();
        file.reget(position);
        ASSERT_EQ(runtime::errorCode(), 0);
        // The user edits in the form now: the program waits in its event loop, where the
        // reads it made let go of the file.
        spinFor(10);
    }
};

} // namespace

TEST_F(TwoStations, AChangeByTheOtherStationSinceTheReadGives89) {
    rereadWatched(1);
    ASSERT_EQ(runStation({QStringLiteral("change"), QStringLiteral("1"),
                          QStringLiteral("changed elsewhere")}),
              0);
    ReminderFile file(thread);
    file.record().time = 6600;
    EXPECT_EQ(runTaskFor(GuardedUpdateReminder(thread)), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxLine(boxes.last()),
              QStringLiteral("Update Operation Error|This record was changed by another station."));
    ASSERT_TRUE(readById(1));
    EXPECT_EQ(store::wordText(file.record()), QStringLiteral("changed elsewhere"));
    EXPECT_EQ(file.record().time, 600);
}

TEST_F(TwoStations, ARewriteOfTheSameValuesByTheOtherStationIsNoChange) {
    rereadWatched(1);
    ASSERT_EQ(runStation({QStringLiteral("rewrite"), QStringLiteral("1")}), 0);
    ReminderFile file(thread);
    file.record().time = 6600;
    EXPECT_EQ(runTaskFor(GuardedUpdateReminder(thread)), 0);
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_TRUE(readById(1));
    EXPECT_EQ(file.record().time, 6600);
}

TEST_F(TwoStations, ALockHeldLongerThanTwoSecondsGivesWarning34AfterTwoSeconds) {
    rereadWatched(1);
    QProcess station;
    startStation(station, {QStringLiteral("lock"), QStringLiteral("4000")});
    ASSERT_TRUE(waitForLine(station, "locked"));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();
    ReminderFile(thread).record().time = 6600;
    EXPECT_EQ(runTaskFor(GuardedUpdateReminder(thread)), 1);
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 1950);
    EXPECT_LT(waited, 3500);
    EXPECT_GE(ticks, 40); // other windows went on working during the wait
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxLine(boxes.last()),
              QStringLiteral("Transaction Framing Error|Error: (database is locked (5)) attempting "
                             "to frame the update transaction on REMINDER.  Update transaction "
                             "cancelled."));
    station.waitForFinished(10000);
    ASSERT_TRUE(readById(1));
    EXPECT_EQ(ReminderFile(thread).record().time, 600);
    // Once the lock is free the same update goes through.
    rereadWatched(1);
    ReminderFile(thread).record().time = 6600;
    EXPECT_EQ(runTaskFor(GuardedUpdateReminder(thread)), 0);
}

TEST_F(TwoStations, AStationKilledInTheMiddleOfAWriteLeavesWholeTransactions) {
    constexpr int Rows = 400;
    releaseAll(); // the writer works alone; this program looks afterwards
    int cutOff = 0;
    for (int round = 0; round < 6; ++round) {
        QProcess station;
        startStation(station, {QStringLiteral("writer"), QString::number(Rows)});
        QByteArray line;
        // Let a few transactions commit, then kill it halfway through one, at a moment
        // that moves further into the transaction (and its commit) each round.
        const int batch = 2 + round;
        ASSERT_TRUE(waitForLine(station, "mid " + QByteArray::number(batch), 20000, &line))
            << "round " << round;
        if (round > 0) {
            QElapsedTimer spin;
            spin.start();
            while (spin.nsecsElapsed() < qint64(round) * 700000) {
            }
        }
        ::kill(pid_t(station.processId()), SIGKILL);
        station.waitForFinished(5000);
        // A journal left behind is a transaction the kill cut off.
        const QFileInfo journal(store::reminderFileName() + QStringLiteral("-journal"));
        if (journal.exists() && journal.size() > 0) {
            ++cutOff;
        }

        // The next opening rolls back what was cut off; the file is whole.
        acquire();
        std::map<std::int32_t, int> perBatch;
        ReminderFile file(thread);
        file.setToStart();
        while (!file.atEnd()) {
            file.next();
            if (file.record().wordId >= 100000) {
                ++perBatch[file.record().date];
            }
        }
        for (const auto& [number, count] : perBatch) {
            EXPECT_EQ(count, Rows) << "round " << round << ", transaction " << number;
        }
        EXPECT_GE(perBatch.size(), std::size_t(batch - 1)) << "round " << round;
        // Start the next round from an empty file.
        runTask(ReminderFile(thread).beginTransaction());
        file.setToStart();
        while (!file.atEnd()) {
            file.next();
            if (file.record().wordId >= 100000) {
                runTask(file.remove());
            }
        }
        runTask(file.commit());
        releaseAll();
    }
    EXPECT_GT(cutOff, 0) << "no kill landed inside a transaction";
}
