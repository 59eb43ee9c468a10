// Two programs on one REMINDER file: the second is a real process (the test station).
#include "editor/guarded_update.h"
#include "store/file_change_watch.h"
#include "tests/support/station/station.h"
#include "tests/support/store_fixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <sqlite3.h>

#include <map>

using namespace vocalert;
using namespace vocalert::testing;
using editor::GuardedDeleteReminder;
using editor::GuardedUpdateReminder;
using store::ReminderFile;
using store::ReminderKey;

namespace {

// Sets this program's guarded writes, plain writes, transactions and change watch against a second
// process that changes, locks, reads or fills the same file. SetUp stores reminder 1 with time
// 600; a test then tries to store 6600, and the time read back tells whether the write took
// effect. Station::run plays a whole command before the test goes on, while start() with
// waitForLine() brings the station to a known point and leaves it there. Elapsed time shows how
// long a blocked write waited, and LoopWitness whether the event loop kept running meanwhile.
class TwoStations : public StoreTest {
protected:
    void SetUp() override {
        acquire();
        ASSERT_EQ(addReminder(1, QStringLiteral("shared reminder"), 100, 600), 0);
    }

    // Reads the reminder the way a form does before editing. The order counts: readById finds the
    // record, position() remembers where it is, and watch() comes before reget(), so that the
    // reget is the watched read against which a later guarded write checks the file.
    void rereadWatched(std::uint32_t id) {
        ASSERT_TRUE(readById(id));
        ReminderFile file(thread);
        const store::Position position = file.position(ReminderKey::Key2);
        file.watch();
        // The result of reget() goes into the current error, which is where the next line looks
        // for it.
        store::fillCurrentError(file.reget(position));
        ASSERT_EQ(core::errorCode(), 0);
        // The user edits in the form now: the program waits in its event loop, where the
        // reads it made let go of the file.
        QCoreApplication::processEvents();
    }
};

} // namespace

// The guarded update returns 1 when it did not store and 0 when it did. Here the station's text
// stays and the time is still 600, so nothing of the refused update reached the file.
TEST_F(TwoStations, AChangeByTheOtherStationSinceTheReadGives89) {
    rereadWatched(1);
    ASSERT_EQ(Station::run({QStringLiteral("change"), QStringLiteral("1"),
                            QStringLiteral("changed elsewhere")}),
              0);
    ReminderFile file(thread);
    // The record buffer belongs to the thread, not to this object: GuardedUpdateReminder gets just
    // the thread and still writes the 6600 set here.
    file.record().time = 6600;
    EXPECT_EQ(runTaskFor(GuardedUpdateReminder(thread)), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxLine(boxes.last()),
              QStringLiteral("Update Operation Error|This record was changed by another station."));
    ASSERT_TRUE(readById(1));
    EXPECT_EQ(store::wordText(file.record()), QStringLiteral("changed elsewhere"));
    EXPECT_EQ(file.record().time, 600);
}

// What counts is whether the values differ from those read, not whether somebody wrote. The
// station stores the same values again, so the update goes through and 6600 is in the file.
TEST_F(TwoStations, ARewriteOfTheSameValuesByTheOtherStationIsNoChange) {
    rereadWatched(1);
    ASSERT_EQ(Station::run({QStringLiteral("rewrite"), QStringLiteral("1")}), 0);
    ReminderFile file(thread);
    file.record().time = 6600;
    EXPECT_EQ(runTaskFor(GuardedUpdateReminder(thread)), 0);
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_TRUE(readById(1));
    EXPECT_EQ(file.record().time, 6600);
}

TEST_F(TwoStations, ALockHeldLongerThanTwoSecondsGivesWarning34AfterTwoSeconds) {
    const struct {
        const char* operation;
        // Both guarded operations have the same signature, so one loop can run the same steps for
        // update and delete.
        QCoro::Task<int> (*guarded)(core::Thread&);
    } cases[] = {{"update", GuardedUpdateReminder}, {"delete", GuardedDeleteReminder}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        boxes.clear();
        rereadWatched(1);
        Station station;
        ASSERT_TRUE(station.start({QStringLiteral("lock"), QStringLiteral("3000")}));
        // The station starts as a process of its own. Without waiting for this line the operation
        // could run before the lock is taken and succeed.
        ASSERT_TRUE(station.waitForLine("locked"));
        LoopWitness witness;
        QElapsedTimer clock;
        clock.start();
        ReminderFile(thread).record().time = 6600;
        EXPECT_EQ(runTaskFor(c.guarded(thread)), 1);
        witness.waitEnded();
        // The lock lasts 3000 ms and the program gives up after about 2000. The bound of 1950
        // leaves 50 ms for a timer that fires slightly early.
        EXPECT_GE(clock.elapsed(), 1950);
        EXPECT_TRUE(witness.ranDuringWait()) << "other windows stood still during the wait";
        ASSERT_EQ(boxes.shown().size(), 1u);
        const QString lower = QString::fromLatin1(c.operation);
        // The message names the operation twice, first in lower case and then at the start of a
        // sentence: "update" fills %1 and "Update" fills %2.
        QString capital = lower;
        capital[0] = capital[0].toUpper();
        EXPECT_EQ(boxLine(boxes.last()),
                  QStringLiteral("Transaction Framing Error|Error: (database is locked (5)) "
                                 "attempting to frame the %1 transaction on REMINDER.  %2 "
                                 "transaction cancelled.")
                      .arg(lower, capital));
        // The station has to be gone before the next round, or its lock would stand in the way of
        // the next station and of the final update.
        ASSERT_EQ(station.waitForExit(10000), 0);
        ASSERT_TRUE(readById(1));
        EXPECT_EQ(ReminderFile(thread).record().time, 600);
    }
    // Once the lock is free the same update goes through.
    rereadWatched(1);
    // rereadWatched() has put the stored 600 back into the buffer, so the change must be set
    // again.
    ReminderFile(thread).record().time = 6600;
    EXPECT_EQ(runTaskFor(GuardedUpdateReminder(thread)), 0);
}

// A plain write (no transaction of the program's own around it) against another station's
// write lock, which that station lets go of after a while.
enum class PlainWrite { Add, Put, Remove };

// Runs the three plain writes against a lock that ends in time and against one that does not.
// TwoStations already brings the gtest base class, so WithParamInterface adds just the parameter.
class PlainWriteAgainstALock : public TwoStations,
                               public ::testing::WithParamInterface<PlainWrite> {
protected:
    // Put and Remove act on the record read last, so the test must call readById(1) first. Add
    // clears the buffer because it still holds reminder 1, whose other values would otherwise go
    // into the new one.
    QCoro::Task<> write(ReminderFile& file) {
        switch (GetParam()) {
        case PlainWrite::Add:
            file.clear();
            file.record().wordId = 2;
            store::setWordText(file.record(), QStringLiteral("added"));
            co_await file.add();
            break;
        case PlainWrite::Put:
            file.record().time = 6600;
            co_await file.put();
            break;
        case PlainWrite::Remove:
            co_await file.remove();
            break;
        }
    }
    // The ids left in the file when the write succeeds, starting from reminder 1 of SetUp.
    std::vector<std::uint32_t> expectedIds() const {
        switch (GetParam()) {
        case PlainWrite::Add:
            return {1, 2};
        case PlainWrite::Put:
            return {1};
        case PlainWrite::Remove:
            return {};
        }
        return {};
    }
};

// The lock lasts 600 ms, well within the two seconds, so the write has to wait and then succeed
// without an error.
TEST_P(PlainWriteAgainstALock, WaitsOnATimerUntilTheLockIsFree) {
    ASSERT_TRUE(readById(1));
    Station station;
    ASSERT_TRUE(station.start({QStringLiteral("lock"), QStringLiteral("600")}));
    ASSERT_TRUE(station.waitForLine("locked"));
    ReminderFile file(thread);
    LoopWitness witness;
    runTask(write(file));
    witness.waitEnded();
    EXPECT_EQ(core::errorCode(), 0) << qPrintable(core::currentError().driverText);
    EXPECT_TRUE(witness.ranDuringWait()) << "the write froze the program while it waited";
    EXPECT_EQ(idsInRecordOrder(), expectedIds());
    station.waitForExit(10000);
}

// Whatever the operation, a write that gives up leaves the file as it was: no reminder 2, and
// reminder 1 still there with time 600. It is read again because after Put the buffer holds the
// 6600 that was not stored.
TEST_P(PlainWriteAgainstALock, FailsWhenTheLockOutlastsTwoSeconds) {
    ASSERT_TRUE(readById(1));
    Station station;
    ASSERT_TRUE(station.start({QStringLiteral("lock"), QStringLiteral("3000")}));
    ASSERT_TRUE(station.waitForLine("locked"));
    ReminderFile file(thread);
    QElapsedTimer clock;
    clock.start();
    runTask(write(file));
    EXPECT_GE(clock.elapsed(), 1950);
    EXPECT_EQ(core::errorCode(), 90);
    EXPECT_EQ(core::currentError().driverText, QStringLiteral("database is locked"));
    ASSERT_EQ(station.waitForExit(10000), 0);
    EXPECT_EQ(idsInRecordOrder(), (std::vector<std::uint32_t>{1}));
    ASSERT_TRUE(readById(1));
    EXPECT_EQ(ReminderFile(thread).record().time, 600);
}

INSTANTIATE_TEST_SUITE_P(TwoStations, PlainWriteAgainstALock,
                         ::testing::Values(PlainWrite::Add, PlainWrite::Put, PlainWrite::Remove),
                         [](const ::testing::TestParamInfo<PlainWrite>& info) {
                             // Gives the tests readable endings, such as
                             // WaitsOnATimerUntilTheLockIsFree/Add instead of /0.
                             switch (info.param) {
                             case PlainWrite::Add:
                                 return "Add";
                             case PlainWrite::Put:
                                 return "Put";
                             case PlainWrite::Remove:
                                 return "Remove";
                             }
                             return "";
                         });

// With SQLite's rollback journal a reader does not stop another connection from beginning a
// transaction and writing in it, but the commit needs the file to itself. So the first two steps
// succeed at once and the wait falls on commit().
TEST_F(TwoStations, ACommitWaitsForAnotherStationsReadOnATimer) {
    Station station;
    ASSERT_TRUE(station.start({QStringLiteral("read"), QStringLiteral("600")}));
    ASSERT_TRUE(station.waitForLine("reading"));
    ReminderFile file(thread);
    runTask(file.beginTransaction());
    ASSERT_EQ(core::errorCode(), 0);
    ASSERT_EQ(addReminder(2, QStringLiteral("committed")), 0);
    LoopWitness witness;
    runTask(file.commit());
    witness.waitEnded();
    EXPECT_EQ(core::errorCode(), 0) << qPrintable(core::currentError().driverText);
    EXPECT_TRUE(witness.ranDuringWait()) << "the commit froze the program while it waited";
    EXPECT_FALSE(file.inTransaction());
    EXPECT_EQ(idsInRecordOrder(), (std::vector<std::uint32_t>{1, 2}));
    station.waitForExit(10000);
}

// The station reads for 3000 ms, longer than a commit waits. Beginning the transaction succeeds,
// so the box is the one for a failed update and not the framing error that a write lock gives.
TEST_F(TwoStations, AGuardedUpdateWhoseCommitFailsReportsFailure) {
    rereadWatched(1);
    Station station;
    ASSERT_TRUE(station.start({QStringLiteral("read"), QStringLiteral("3000")}));
    ASSERT_TRUE(station.waitForLine("reading"));
    ReminderFile(thread).record().time = 6600;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(runTaskFor(GuardedUpdateReminder(thread)), 1);
    EXPECT_GE(clock.elapsed(), 1950);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxLine(boxes.last()),
              QStringLiteral("Update Operation Error|An error (database is locked (5)) was "
                             "experienced when attempting to update a record from the file.  "
                             "Probable Cause: REMINDER."));
    // A transaction left open here would keep its lock and get in the way of later writes.
    EXPECT_FALSE(ReminderFile(thread).inTransaction());
    ASSERT_EQ(station.waitForExit(10000), 0);
    ASSERT_TRUE(readById(1));
    EXPECT_EQ(ReminderFile(thread).record().time, 600); // rolled back, not half written
}

// Each round lets a writer process store transactions of 400 rows, kills it inside one, opens the
// file and counts what is there. A transaction must be found with all its rows or not at all.
TEST_F(TwoStations, AStationKilledInTheMiddleOfAWriteLeavesWholeTransactions) {
    constexpr int Rows = 400;
    releaseAll(); // the writer works alone; this program looks afterwards
    int cutOff = 0;
    for (int round = 0; round < 6; ++round) {
        Station station;
        ASSERT_TRUE(station.start({QStringLiteral("writer"), QString::number(Rows)}));
        QByteArray line;
        // Let a few transactions commit, then kill it halfway through one, at a moment
        // that moves further into the transaction (and its commit) each round.
        const int batch = 2 + round;
        ASSERT_TRUE(station.waitForLine("mid " + QByteArray::number(batch), 20000, &line))
            << "round " << round;
        if (round > 0) {
            QElapsedTimer spin;
            spin.start();
            // Turns on the spot because a sleep is too coarse for these times: 700000 ns is 0.7
            // ms, so round 1 waits 0.7 ms and round 5 waits 3.5 ms.
            while (spin.nsecsElapsed() < qint64(round) * 700000) {
            }
        }
        ASSERT_TRUE(station.kill()) << "round " << round;
        // A journal left behind is a transaction the kill cut off.
        const QFileInfo journal(store::reminderFileName() + QStringLiteral("-journal"));
        // Must be looked at before acquire(), since opening and reading the file rolls the journal
        // back and removes it.
        if (journal.exists() && journal.size() > 0) {
            ++cutOff;
        }

        // The next opening rolls back what was cut off; the file is whole.
        acquire();
        // The writer's rows are counted by their date field, which tells the transactions apart.
        std::map<std::int32_t, int> perBatch;
        ReminderFile file(thread);
        file.setToStart();
        // valueOr(true) takes a failed atEnd() for the end, so an error cannot make the loop run
        // forever.
        while (!file.atEnd().valueOr(true)) {
            store::fillCurrentError(file.next());
            // Ids from 100000 up are the writer's; this leaves out reminder 1 from SetUp.
            if (file.record().wordId >= 100000) {
                ++perBatch[file.record().date];
            }
        }
        for (const auto& [number, count] : perBatch) {
            EXPECT_EQ(count, Rows) << "round " << round << ", transaction " << number;
        }
        // In round 0 the kill comes after "mid 2", so at least transaction 1 was committed; in
        // round 5 it comes after "mid 7", so at least six were. There may be one more if its
        // commit finished before the kill.
        EXPECT_GE(perBatch.size(), std::size_t(batch - 1)) << "round " << round;
        // Start the next round from an empty file.
        runTask(ReminderFile(thread).beginTransaction());
        // The writer's rows are removed in one transaction, so there is a single commit instead of
        // one for each row.
        file.setToStart();
        while (!file.atEnd().valueOr(true)) {
            store::fillCurrentError(file.next());
            if (file.record().wordId >= 100000) {
                runTask(file.remove());
            }
        }
        runTask(file.commit());
        releaseAll();
    }
    // Where a kill lands depends on timing, so one hit in the six rounds is enough. Without any,
    // the counts above would prove nothing about rollback.
    EXPECT_GT(cutOff, 0) << "no kill landed inside a transaction";
}

// What a list window looks at every second: nothing while nobody writes, once after another
// station's change and once after a write of this program.
TEST_F(TwoStations, TheChangeWatchSeesEachChangeOnceAndNothingElse) {
    // The state of the file at this moment is the starting point, so the reminder added in SetUp
    // does not count as a change.
    store::FileChangeWatch watch(reminders);
    EXPECT_FALSE(watch.changed());
    ASSERT_TRUE(readById(1)); // reading is no change
    QCoreApplication::processEvents();
    EXPECT_FALSE(watch.changed());
    ASSERT_EQ(Station::run({QStringLiteral("change"), QStringLiteral("1"),
                            QStringLiteral("changed elsewhere")}),
              0);
    EXPECT_TRUE(watch.changed());
    // The look before this one took the new state as seen, so the same change is not told twice.
    EXPECT_FALSE(watch.changed());
    ASSERT_EQ(addReminder(2, QStringLiteral("added here")), 0);
    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());
    EXPECT_EQ(core::errorCode(), 0) << "a look leaves no error";
}
