// The indexed-file operations on a real file: keys and their orders, duplicates, record
// order, positions, puts that change nothing, per-thread buffers, change detection and
// transactions within the program.
#include "store/lock_wait.h"
#include "store/reminder_file.h"
#include "store/reminder_view.h"
#include "store/store_context.h"
#include "tests/support/store_fixture.h"
#include "warnings/show_warning.h"

#include <QElapsedTimer>
#include <QTimer>

#include <sqlite3.h>

#include <cstring>

using namespace vocalert;
using namespace vocalert::testing;
using store::ReminderFile;
using store::ReminderKey;
using Ids = std::vector<std::uint32_t>;

namespace {

// Acquires the store before each test body, which is what lets addReminder and readById work at
// once. The parameterized class further down inherits this step.
class FileOps : public StoreTest {
protected:
    void SetUp() override { acquire(); }
};

// A second connection of our own to the file, as another station would have.
class OtherConnection {
public:
    // SQLITE_OPEN_CREATE is left out, so the file must already exist when this object is made. As
    // a separate connection it sees committed data and not what an open transaction of the program
    // holds.
    OtherConnection() {
        sqlite3_open_v2(qPrintable(store::reminderFileName()), &db_, SQLITE_OPEN_READWRITE,
                        nullptr);
    }
    ~OtherConnection() { sqlite3_close(db_); }
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    // Gives the first column of the first row as an integer, and -1 when there is no row or the
    // statement does not compile, so -1 is no use as an expected value. After a failed prepare the
    // statement stays null, and step then returns an error code, not a row.
    std::int64_t value(const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        const std::int64_t v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        // An unfinalized statement would keep its read on the file open and make sqlite3_close
        // refuse to close the connection. Finalizing a null statement does nothing.
        sqlite3_finalize(s);
        return v;
    }
    // Rises whenever another connection has committed a change to the file.
    std::int64_t dataVersion() { return value("PRAGMA data_version"); }

private:
    sqlite3* db_ = nullptr;
};

} // namespace

TEST_F(FileOps, UndatedRemindersComeFirstInDateOrder) {
    ASSERT_EQ(addReminder(1, QStringLiteral("late"), 9000, 100), 0);
    ASSERT_EQ(addReminder(2, QStringLiteral("undated"), 0, 5000), 0);
    ASSERT_EQ(addReminder(3, QStringLiteral("early"), 8000, 100), 0);
    ASSERT_EQ(addReminder(4, QStringLiteral("same moment"), 9000, 100), 0);
    ASSERT_EQ(addReminder(5, QStringLiteral("undated, earlier"), 0, 10), 0);
    // Date 0 sorts before real dates, and time decides within one date: 5 (0, 10), 2 (0, 5000), 3
    // (8000, 100), then 1 and 4, both at (9000, 100), in the order they were added.
    EXPECT_EQ(idsInOrder(ReminderKey::DateKey), (Ids{5, 2, 3, 1, 4}));
    EXPECT_EQ(idsInOrder(ReminderKey::Key1), (Ids{1, 2, 3, 4, 5}));
    EXPECT_EQ(idsInRecordOrder(), (Ids{1, 2, 3, 4, 5}));
}

TEST_F(FileOps, TextKeyIgnoresLetterCaseIncludingAccentedLetters) {
    ASSERT_EQ(addReminder(1, QStringLiteral("b\u00e9ta")), 0);
    ASSERT_EQ(addReminder(2, QStringLiteral("Alpha")), 0);
    ASSERT_EQ(addReminder(3, QStringLiteral("gamma")), 0);
    EXPECT_EQ(idsInOrder(ReminderKey::Key2), (Ids{2, 1, 3}));
    // Folded, this is the same key as record 1, accent included, so the add fails with 40, the
    // duplicate key error.
    EXPECT_EQ(addReminder(4, QStringLiteral("B\u00c9TA")), 40);
    // The trailing space does not make the key differ from that of "Alpha" either.
    EXPECT_EQ(addReminder(5, QStringLiteral("alpha ")), 40);
}

TEST_F(FileOps, DuplicateTextIsRefusedAndItsKeyNamed) {
    ASSERT_EQ(addReminder(1, QStringLiteral("Dentist")), 0);
    ASSERT_EQ(addReminder(2, QString()), 0); // the form reserves a blank record first
    // A ReminderFile works on its thread's buffer and current record, not on a copy of its own.
    // The put below therefore goes to blank record 2, which addReminder has just left there.
    ReminderFile file(thread);
    store::setWordText(file.record(), QStringLiteral("dentist"));
    runTask(file.put());
    ASSERT_EQ(core::errorCode(), 40);
    EXPECT_EQ(core::currentError().text, QStringLiteral("Creates Duplicate Key"));
    // The buffer is compared with the other records one key at a time: its text matches record 1,
    // while its identifier 2 is used by no other record.
    EXPECT_TRUE(file.duplicates(ReminderKey::Key2).valueOr(false));
    EXPECT_FALSE(file.duplicates(ReminderKey::Key1).valueOr(false));
    // The form names the key in warning 24.
    runTaskFor(warnings::showWarning(warnings::Warning::DuplicateKey, {},
                                     store::keyDescription(ReminderKey::Key2)));
    EXPECT_EQ(boxLine(boxes.last()), QStringLiteral("Duplicate Key Error|Adding this record "
                                                    "creates a duplicate entry for the key:Sorted "
                                                    "By Reminder"));
    // The reserved record keeps its last written contents.
    ASSERT_TRUE(readById(2));
    // The refused put left "dentist" in the buffer but not in the file, so the fresh read brings
    // back the blank text.
    EXPECT_TRUE(store::wordIsBlank(file.record()));
    // The same identifier is refused through REM:KEY1.
    EXPECT_EQ(addReminder(1, QStringLiteral("other")), 40);
}

TEST_F(FileOps, BlankTextsNeverCollide) {
    ASSERT_EQ(addReminder(1, QString()), 0);
    // A text of spaces counts as blank, just like an empty one, so it is accepted beside record 1
    // although the key refuses equal texts.
    ASSERT_EQ(addReminder(2, QStringLiteral("   ")), 0);
    ASSERT_EQ(addReminder(3, QStringLiteral("a")), 0);
    ReminderFile file(thread);
    EXPECT_FALSE(file.duplicates(ReminderKey::Key2).valueOr(false));
    // Blank texts sort first in REM:KEY2, in record order.
    EXPECT_EQ(idsInOrder(ReminderKey::Key2), (Ids{1, 2, 3}));
    // Read backwards, the first call gives record 3 and the second gives record 2, the later of
    // the two blanks: their order is the exact reverse of the forward one.
    file.setToEnd(ReminderKey::Key2);
    store::fillCurrentError(file.previous());
    store::fillCurrentError(file.previous());
    EXPECT_EQ(file.record().wordId, 2u);
}

TEST_F(FileOps, DuplicateDatesAreAllowedAndReported) {
    ASSERT_EQ(addReminder(1, QStringLiteral("one"), 100, 200), 0);
    ASSERT_EQ(addReminder(2, QStringLiteral("two"), 100, 200), 0);
    ReminderFile file(thread);
    // The buffer still holds record 2, whose date and time equal those of record 1. Both adds
    // succeeded because REM's date key, unlike the other two, accepts equal values and merely
    // reports them here.
    EXPECT_TRUE(file.duplicates(ReminderKey::DateKey).valueOr(false));
}

TEST_F(FileOps, StringsAreKeptByteExact) {
    ReminderFile file(thread);
    file.clear();
    file.record().wordId = 7;
    // Eleven bytes of text and the literal's closing zero make the 12. Bytes such as 0x80 and 0xFF
    // would not survive a conversion through UTF-8, so this test fails if the store ever treats
    // the field as text.
    store::setWordBytes(file.record(), QByteArray("\x80\x9C\xFF\xE9 mixed\x01", 12));
    // Fills the whole field with values from 0xA0 up to 0xD2, except for the zero at index 8. A
    // store that stopped at the zero would lose the 42 bytes behind it.
    for (int i = 0; i < 51; ++i) {
        file.record().waveFile[i] = char(i == 8 ? 0 : 0xA0 + i); // bytes after the terminator
    }
    file.record().repeat[0] = '\x7F';
    file.record().deleteReminder[0] = '1';
    const store::ReminderRecord written = file.record();
    runTask(file.add());
    ASSERT_EQ(core::errorCode(), 0);
    // Without this the buffer would still hold the written values, and the comparison could pass
    // even if the read filled in nothing.
    file.clear();
    ASSERT_TRUE(readById(7));
    EXPECT_EQ(store::recordImage(file.record()), store::recordImage(written));
}

TEST_F(FileOps, ReadingPastEitherEndLeavesTheBuffer) {
    ASSERT_EQ(addReminder(1, QStringLiteral("only")), 0);
    ReminderFile file(thread);
    file.setToStart(ReminderKey::Key1);
    // fillCurrentError makes the outcome of a read the current error, success included: the code
    // goes from 0 to 33 and back to 0 in this test.
    store::fillCurrentError(file.next());
    ASSERT_EQ(core::errorCode(), 0);
    store::fillCurrentError(file.next());
    EXPECT_EQ(core::errorCode(), 33);
    // The failed read changed nothing in the buffer, so a caller must look at the error code; the
    // record alone still looks like a good read.
    EXPECT_EQ(store::wordText(file.record()), QStringLiteral("only"));
    file.setToStart(ReminderKey::Key1);
    store::fillCurrentError(file.previous()); // from the start, previous reads the last
    EXPECT_EQ(core::errorCode(), 0);
    // Record 1 was the last record and is also the first, so a second step backwards passes the
    // front and gives the same 33 as passing the end.
    store::fillCurrentError(file.previous());
    EXPECT_EQ(core::errorCode(), 33);
}

TEST_F(FileOps, SetAtBufferFindsTheFirstAtOrAfterAndTheLastAtOrBefore) {
    ASSERT_EQ(addReminder(1, QStringLiteral("apple"), 5, 100), 0);
    ASSERT_EQ(addReminder(2, QStringLiteral("banana"), 7, 100), 0);
    ASSERT_EQ(addReminder(3, QStringLiteral("cherry"), 7, 100), 0);
    ASSERT_EQ(addReminder(4, QStringLiteral("date"), 9, 0), 0);
    ReminderFile file(thread);
    file.clear();
    // No record has the text "B". It falls between "apple" and "banana", so next() gives record 2,
    // and previous() from the same place gives record 1.
    store::setWordText(file.record(), QStringLiteral("B"));
    file.setAtBuffer(ReminderKey::Key2);
    store::fillCurrentError(file.next());
    EXPECT_EQ(file.record().wordId, 2u);
    // The read above put "banana" into the buffer. The search value has to be set again, or the
    // search would start from that record's own key.
    store::setWordText(file.record(), QStringLiteral("B"));
    file.setAtBuffer(ReminderKey::Key2);
    store::fillCurrentError(file.previous());
    EXPECT_EQ(file.record().wordId, 1u);

    file.clear();
    // Records 2 and 3 share exactly this date and time, so the direction of the read decides which
    // of them comes first.
    file.record().date = 7;
    file.record().time = 100;
    file.setAtBuffer(ReminderKey::DateKey);
    store::fillCurrentError(file.next());
    EXPECT_EQ(file.record().wordId, 2u); // the first of two equal keys
    file.clear();
    file.record().date = 7;
    file.record().time = 100;
    file.setAtBuffer(ReminderKey::DateKey);
    store::fillCurrentError(file.previous());
    EXPECT_EQ(file.record().wordId, 3u); // the last of them backwards
    file.clear();
    // The cleared buffer leaves the time at 0. (10, 0) lies after the last record, (9, 0), so
    // there is nothing at or after it.
    file.record().date = 10;
    file.setAtBuffer(ReminderKey::DateKey);
    store::fillCurrentError(file.next());
    EXPECT_EQ(core::errorCode(), 33);
}

TEST_F(FileOps, PositionsFindTheirRecordOrTheNextWhenItWasDeleted) {
    // Identifiers, texts and times all rise together under one date, so the three keys give the
    // same order 1, 2, 3, 4 and the loop below can expect the same neighbours for each.
    for (std::uint32_t id = 1; id <= 4; ++id) {
        ASSERT_EQ(addReminder(id, QStringLiteral("text %1").arg(id), 100, int(id)), 0);
    }
    ReminderFile file(thread);
    for (ReminderKey key : {ReminderKey::Key1, ReminderKey::Key2, ReminderKey::DateKey}) {
        ASSERT_TRUE(readById(2));
        // The position is taken from the current record, so it must follow the read of the record
        // it should lead to.
        const store::Position position = file.position(key);
        ASSERT_EQ(position.size(), 512);
        ASSERT_TRUE(readById(3));
        const store::Position third = file.position(key);
        // Setting to a position places the file at the record, not behind it: the next read gives
        // record 2 itself and the one after it record 3.
        file.setAtPosition(key, position);
        store::fillCurrentError(file.next());
        EXPECT_EQ(file.record().wordId, 2u);
        store::fillCurrentError(file.next());
        EXPECT_EQ(file.record().wordId, 3u);
        EXPECT_EQ(file.position(key), third); // the same record gives the same position
        // Delete record 2: its position now leads to record 3 forwards, 1 backwards.
        ASSERT_TRUE(readById(2));
        // remove() leaves the values in the buffer, but the reads that follow overwrite them, so a
        // copy is needed to add the record again.
        const store::ReminderRecord saved = file.record();
        runTask(file.remove());
        ASSERT_EQ(core::errorCode(), 0);
        file.setAtPosition(key, position);
        store::fillCurrentError(file.next());
        EXPECT_EQ(file.record().wordId, 3u);
        file.setAtPosition(key, position);
        store::fillCurrentError(file.previous());
        EXPECT_EQ(file.record().wordId, 1u);
        // reget() wants the very record of the position. Where next() and previous() move on to a
        // neighbour, it fails with 33.
        store::fillCurrentError(file.reget(position));
        EXPECT_EQ(core::errorCode(), 33);
        // Put it back for the next key.
        file.record() = saved;
        // The key values decide the record's place, so adding it with the old ones puts it between
        // 1 and 3 again in each key.
        runTask(file.add());
        ASSERT_EQ(core::errorCode(), 0);
    }
}

TEST_F(FileOps, RecordOrderIsTheOrderOfAdding) {
    ASSERT_EQ(addReminder(9, QStringLiteral("z")), 0);
    ASSERT_EQ(addReminder(3, QStringLiteral("a")), 0);
    ASSERT_EQ(addReminder(5, QStringLiteral("m")), 0);
    // 9, 3, 5 is neither the order of the identifiers nor that of the texts, so a scan that
    // followed a key by mistake would show here.
    EXPECT_EQ(idsInRecordOrder(), (Ids{9, 3, 5}));
    ReminderFile file(thread);
    // Without a key the scan runs in record order, and its last record is 5, the one added last.
    // By identifier it would be 9.
    file.setToEnd();
    store::fillCurrentError(file.previous());
    EXPECT_EQ(file.record().wordId, 5u);
}

TEST_F(FileOps, APutOfUnchangedValuesWritesNothing) {
    ASSERT_EQ(addReminder(1, QStringLiteral("same")), 0);
    OtherConnection other;
    // SQLite's data_version can be compared only with an earlier value from the same connection,
    // so one OtherConnection takes all the readings.
    const std::int64_t before = other.dataVersion();
    ReminderFile file(thread);
    ASSERT_TRUE(readById(1));
    runTask(file.put());
    EXPECT_EQ(core::errorCode(), 0);
    EXPECT_EQ(other.dataVersion(), before);
    // A real change shows that the counter does move on a write; without this half, the equal
    // values above would prove little.
    file.record().time = 6001;
    runTask(file.put());
    EXPECT_EQ(core::errorCode(), 0);
    EXPECT_NE(other.dataVersion(), before);
    EXPECT_EQ(other.value("SELECT time FROM reminder WHERE wordid = 1"), 6001);
}

TEST_F(FileOps, PutAndDeleteNeedACurrentRecord) {
    ASSERT_EQ(addReminder(1, QStringLiteral("one")), 0);
    ReminderFile file(thread);
    // addReminder left record 1 as the current one. Once that is forgotten, put() and remove()
    // have no target and fail with 33, although the buffer is still filled.
    file.forgetCurrentRecord();
    runTask(file.put());
    EXPECT_EQ(core::errorCode(), 33);
    runTask(file.remove());
    EXPECT_EQ(core::errorCode(), 33);
    ASSERT_TRUE(readById(1));
    runTask(file.remove());
    EXPECT_EQ(core::errorCode(), 0);
    EXPECT_EQ(store::wordText(file.record()), QStringLiteral("one")); // the buffer keeps it
    // The first remove() ended the current record while keeping its values, so a second one finds
    // nothing to delete.
    runTask(file.remove());
    EXPECT_EQ(core::errorCode(), 33);
    EXPECT_TRUE(idsInRecordOrder().empty());
}

TEST_F(FileOps, EachThreadHasItsOwnBuffer) {
    ASSERT_EQ(addReminder(1, QStringLiteral("mine")), 0);
    ASSERT_EQ(addReminder(2, QStringLiteral("theirs")), 0);
    core::Thread other(2, 0);
    // Gives the second thread the same store, while its buffer and current record remain its own.
    store::handStore(other, reminders);
    ASSERT_TRUE(readById(1));
    ReminderFile mine(thread);
    mine.record().time = 4242; // an edit in progress
    ASSERT_TRUE(readById(2, &other));
    ReminderFile theirs(other);
    // Writes record 2, the one the other thread read. A shared buffer would have lost the 4242 and
    // replaced "mine" by now.
    runTask(theirs.put());
    EXPECT_EQ(store::wordText(mine.record()), QStringLiteral("mine"));
    EXPECT_EQ(mine.record().time, 4242);
    runTask(mine.put()); // still writes the record this thread read
    EXPECT_EQ(core::errorCode(), 0);
    ASSERT_TRUE(readById(1, &other));
    EXPECT_EQ(theirs.record().time, 4242);
}

TEST_F(FileOps, AWatchedRecordChangedByAnotherWindowGives89) {
    ASSERT_EQ(addReminder(1, QStringLiteral("shared"), 10, 600), 0);
    core::Thread other(2, 0);
    store::handStore(other, reminders);
    ReminderFile mine(thread);
    ReminderFile theirs(other);
    // The watch applies to the read that follows, so it has to be set before readById and not
    // after it.
    mine.watch();
    ASSERT_TRUE(readById(1));
    // The other window writes the same values: no change.
    ASSERT_TRUE(readById(1, &other));
    runTask(theirs.put());
    mine.record().time = 1200;
    // Succeeds because a put of unchanged values, like theirs just above, does not count as a
    // change to the watched record.
    runTask(mine.put());
    ASSERT_EQ(core::errorCode(), 0);
    // The watch goes on from what this thread wrote; now the other window changes it.
    ASSERT_TRUE(readById(1, &other));
    theirs.record().date = 11;
    runTask(theirs.put());
    ASSERT_EQ(core::errorCode(), 0);
    mine.record().time = 1800;
    // This thread still compares with date 10 from its own last write, and the file now has 11.
    // The put is refused with 89, and the file keeps their date and the earlier time 1200.
    runTask(mine.put());
    EXPECT_EQ(core::errorCode(), 89);
    ASSERT_TRUE(readById(1, &other));
    EXPECT_EQ(theirs.record().date, 11);
    EXPECT_EQ(theirs.record().time, 1200);
    // An unwatched read ends the watch.
    ASSERT_TRUE(readById(1));
    ASSERT_TRUE(readById(1, &other));
    theirs.record().date = 12;
    runTask(theirs.put());
    mine.record().time = 2400;
    // The same sequence as above, but the record was read without a new watch, so the other
    // window's change is not looked for and the put goes through.
    runTask(mine.put());
    EXPECT_EQ(core::errorCode(), 0);
}

TEST_F(FileOps, RollbackUndoesAndOnlyItsOwnerEndsATransaction) {
    ReminderFile file(thread);
    core::Thread other(2, 0);
    store::handStore(other, reminders);
    ReminderFile theirs(other);
    runTask(file.beginTransaction());
    ASSERT_EQ(core::errorCode(), 0);
    // Added on the thread that owns the transaction, so it belongs to that transaction and the
    // rollback below takes it away.
    ASSERT_EQ(addReminder(1, QStringLiteral("undone")), 0);
    // Neither this rollback nor the commit after it comes from the owner, so both leave the
    // transaction open.
    theirs.rollback(); // not theirs to end
    runTask(theirs.commit());
    EXPECT_TRUE(file.inTransaction());
    file.rollback();
    EXPECT_FALSE(file.inTransaction());
    EXPECT_TRUE(idsInRecordOrder().empty());
    file.rollback(); // none open: nothing happens
    EXPECT_EQ(core::errorCode(), 0);
}

TEST_F(FileOps, BeginWaitsForAnotherWindowsTransactionWithoutBlocking) {
    ReminderFile file(thread);
    core::Thread other(2, 0);
    store::handStore(other, reminders);
    ReminderFile theirs(other);
    ASSERT_TRUE(theirs.tryBeginTransaction().ok());
    // The other window adds a record and commits a little later, while this one waits.
    auto theirWrite = [](ReminderFile& them) -> QCoro::Task<> {
        // The coroutine outlives the lambda object, which ends with this statement. That is why
        // the lambda captures nothing and takes its ReminderFile as a parameter; a capture would
        // be read after its end.
        co_await store::pause(300);
        them.clear();
        them.record().wordId = 1;
        store::setWordText(them.record(), QStringLiteral("theirs"));
        co_await them.add();
        co_await them.commit();
    }(theirs);
    LoopWitness witness;
    QElapsedTimer clock;
    clock.start();
    runTask(file.beginTransaction());
    witness.waitEnded();
    EXPECT_EQ(core::errorCode(), 0);
    EXPECT_TRUE(file.inTransaction());
    // The pause of 300 ms began before the clock was started, and timers are not exact, so the
    // limit is a little lower. It still shows that the begin waited for the commit.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_TRUE(witness.ranDuringWait()) << "the event loop stood still while the begin waited";
    runTask(file.commit());
    EXPECT_EQ(idsInRecordOrder(), (Ids{1}));
}

// How the window that holds the transaction ends it.
enum class Ending { Commit, Rollback };

// Runs the same test once for each way the other window's transaction can end, since the waiting
// write must succeed after both.
class WriteDuringAnotherWindowsTransaction : public FileOps,
                                             public ::testing::WithParamInterface<Ending> {};

TEST_P(WriteDuringAnotherWindowsTransaction, WaitsForItsEndAndNeverJoinsIt) {
    core::Thread other(2, 0);
    store::handStore(other, reminders);
    ReminderFile theirs(other);
    ASSERT_TRUE(theirs.tryBeginTransaction().ok());
    // Passing the other thread makes this add part of its open transaction, so record 1 stays
    // uncommitted until that transaction ends.
    ASSERT_EQ(addReminder(1, QStringLiteral("theirs"), 0, 0, &other), 0);

    // This window writes while their transaction is open: the write waits.
    ReminderFile mine(thread);
    mine.clear();
    mine.record().wordId = 2;
    store::setWordText(mine.record(), QStringLiteral("mine"));
    // Stays empty until the write has finished, which keeps "still waiting" apart from the success
    // code 0.
    std::optional<int> result;
    auto write = [](ReminderFile& file, std::optional<int>& out) -> QCoro::Task<> {
        co_await file.add();
        out = core::errorCode();
    }(mine, result);
    spinFor(100); // their transaction stays open a while, as while a box is open
    EXPECT_FALSE(result.has_value()) << "the write went into another window's transaction";

    if (GetParam() == Ending::Commit) {
        runTask(theirs.commit());
    } else {
        theirs.rollback();
    }
    // The waiting write needs the event loop to go on, so the test has to keep it running here
    // rather than just look at the result.
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, 0);
    EXPECT_FALSE(mine.inTransaction());
    EXPECT_FALSE(theirs.inTransaction());
    OtherConnection station;
    // Record 2 must be there after a rollback too. Had the write joined the other transaction,
    // that rollback would have removed it along with record 1.
    EXPECT_EQ(station.value("SELECT count(*) FROM reminder WHERE wordid = 2"), 1);
    EXPECT_EQ(station.value("SELECT count(*) FROM reminder WHERE wordid = 1"),
              GetParam() == Ending::Commit ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(FileOps, WriteDuringAnotherWindowsTransaction,
                         ::testing::Values(Ending::Commit, Ending::Rollback),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             // Test names may hold only letters, digits and underscores, and they
                             // must differ between the two values.
                             return info.param == Ending::Commit ? "ItsCommit" : "ItsRollback";
                         });

TEST_F(FileOps, AWriteThatAnotherWindowsTransactionOutlastsFailsAfterTwoSeconds) {
    ASSERT_EQ(addReminder(1, QStringLiteral("kept")), 0);
    core::Thread other(2, 0);
    store::handStore(other, reminders);
    ReminderFile theirs(other);
    ASSERT_TRUE(theirs.tryBeginTransaction().ok());
    ASSERT_TRUE(readById(1));
    ReminderFile mine(thread);
    mine.record().time = 4200;
    QElapsedTimer clock;
    clock.start();
    runTask(mine.put());
    // The write gives up after about two seconds; the limit leaves 50 ms for the inexactness of
    // timers.
    EXPECT_GE(clock.elapsed(), 1950);
    // 90 is the code for an error passed on from SQLite, whose own words are kept in driverText.
    EXPECT_EQ(core::errorCode(), 90);
    EXPECT_EQ(core::currentError().driverText, QStringLiteral("database is locked"));
    EXPECT_TRUE(theirs.inTransaction()); // untouched by the failed write
    theirs.rollback();
    OtherConnection station;
    // The record still has the time it was added with, so nothing of the 4200 reached the file.
    EXPECT_EQ(station.value("SELECT time FROM reminder WHERE wordid = 1"), 0);
}

TEST_F(FileOps, AWriteThatWaitsKeepsItsErrorInItsOwnThread) {
    ASSERT_EQ(addReminder(1, QStringLiteral("kept")), 0);
    core::Thread other(2, 0);
    store::handStore(other, reminders);
    ReminderFile theirs(other);
    ASSERT_TRUE(theirs.tryBeginTransaction().ok()); // keeps this window's write waiting
    ASSERT_TRUE(readById(1));
    ReminderFile mine(thread);
    mine.record().time = 4200;
    // Errors are stored in the thread marked as running, so the write has to start while its own
    // thread is the marked one.
    core::markRunning(&thread);
    bool done = false;
    auto write = [](ReminderFile& file, bool& flag) -> QCoro::Task<> {
        co_await file.put();
        flag = true;
    }(mine, done);
    // While it waits, the other window runs and meets an error of its own.
    core::markRunning(&other);
    // Goes to the other thread, since that is the one marked now. When the put gives up later, its
    // 90 must still reach the thread that started it and must not replace this 33.
    core::setError(core::ErrorCode::NoRecord);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(thread.currentError().code, 90);
    EXPECT_EQ(other.currentError().code, 33);
    // The other thread object ends with this test, so it must not stay marked as running.
    core::markRunning(nullptr);
    theirs.rollback();
}

TEST_F(FileOps, AScanInOneTransactionCommitsOnce) {
    for (std::uint32_t id = 1; id <= 50; ++id) {
        // The time equals the identifier, so the changed and unchanged records can be told apart
        // afterwards: 30 becomes 6030 and 31 stays 31.
        ASSERT_EQ(addReminder(id, QStringLiteral("r%1").arg(id), 0, int(id)), 0);
    }
    ReminderFile file(thread);
    runTask(file.beginTransaction());
    file.setToStart();
    int seen = 0;
    // If the end cannot be determined, valueOr(true) stops the loop instead of letting it run on
    // without end.
    while (!file.atEnd().valueOr(true)) {
        store::fillCurrentError(file.next());
        ++seen;
        if (file.record().wordId % 10 == 0) {
            file.record().time += 6000;
        }
        if (file.record().wordId == 25) {
            runTask(file.remove());
            // After the delete there is no current record and a put would fail with 33. The scan
            // itself goes on with record 26, so all 50 records are still seen.
            continue;
        }
        runTask(file.put());
        ASSERT_EQ(core::errorCode(), 0);
    }
    runTask(file.commit());
    EXPECT_EQ(seen, 50);
    OtherConnection other;
    EXPECT_EQ(other.value("SELECT count(*) FROM reminder"), 49);
    EXPECT_EQ(other.value("SELECT time FROM reminder WHERE wordid = 30"), 6030);
    EXPECT_EQ(other.value("SELECT time FROM reminder WHERE wordid = 31"), 31);
}

TEST_F(FileOps, ReadsLetGoOfTheFileWhenTheProgramReturnsToItsEventLoop) {
    for (std::uint32_t id = 1; id <= 5; ++id) {
        ASSERT_EQ(addReminder(id, QStringLiteral("r%1").arg(id)), 0);
    }
    store::ReminderView view(thread);
    ASSERT_TRUE(view.openAtStart(ReminderKey::Key2).ok());
    EXPECT_TRUE(view.next().ok()); // the view's read stays open while reads follow
    OtherConnection other;
    // The open read is let go here. Without this turn of the event loop the view would still hold
    // the file, and the insert below could not commit.
    QCoreApplication::processEvents(); // back in the event loop between two events
    // Another station's commit needs every reader gone.
    EXPECT_EQ(other.exec("INSERT INTO reminder (wordid, word, word_key, wavefile, repeat, "
                         "repeatnum, mirroredrepeatnum, date, mirroreddate, time, mirroredtime, "
                         "deletereminder) VALUES (99, zeroblob(30), NULL, zeroblob(51), "
                         "x'20', 0, 0, 0, 0, 0, 0, x'20')"),
              SQLITE_OK);
    // The view goes on from where it was although its read was ended and the file changed in
    // between.
    EXPECT_TRUE(view.next().ok());
    EXPECT_EQ(view.position().size(), 512);
    EXPECT_EQ(core::errorCode(), 0);
}
