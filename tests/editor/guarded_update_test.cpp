// GuardedUpdateReminder and GuardedDeleteReminder within one program: success is silent,
// every failure shows its warning once, returns 1 and leaves the file as it was.
#include "editor/guarded_update.h"
#include "store/reminder_store.h"
#include "store/reminder_view.h"
#include "store/store_context.h"
#include "tests/support/store_fixture.h"

#include <sqlite3.h>

using namespace vocalert;
using namespace vocalert::testing;
using editor::GuardedDeleteReminder;
using editor::GuardedUpdateReminder;
using store::ReminderFile;
using store::ReminderKey;

namespace {

class Guarded : public StoreTest {
protected:
    void SetUp() override {
        acquire();
        ASSERT_EQ(addReminder(1, QStringLiteral("first"), 100, 600), 0);
        ASSERT_EQ(addReminder(2, QStringLiteral("second"), 100, 1200), 0);
    }

    // As the browse does before calling the form: read the record again, watched.
    // (Reads the record into `on`'s buffer; it stays the current record there.)
    void rereadWatched(std::uint32_t id, core::Thread& on) {
        ASSERT_TRUE(readById(id, &on));
        ReminderFile file(on);
        const store::Position position = file.position(ReminderKey::Key2);
        file.watch();
        store::fillCurrentError(file.reget(position));
        ASSERT_EQ(core::errorCode(), 0);
    }
};

// Makes the next read of one record by its number fail inside SQLite, as a read that the
// driver cannot complete: the statement is interrupted (error 90, "interrupted (9)").
class FailNextRecordRead {
public:
    explicit FailNextRecordRead(store::ReminderStore& store) : db_(store.db()) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &FailNextRecordRead::started, this);
        sqlite3_progress_handler(db_, 1, &FailNextRecordRead::step, this);
    }
    ~FailNextRecordRead() {
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }
    FailNextRecordRead(const FailNextRecordRead&) = delete;
    FailNextRecordRead& operator=(const FailNextRecordRead&) = delete;

    bool failed() const { return failed_; }

private:
    static int started(unsigned, void* self, void* statement, void*) {
        auto* me = static_cast<FailNextRecordRead*>(self);
        const QByteArray sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (!me->failed_ && sql.startsWith("SELECT") && sql.endsWith("WHERE recno = ?")) {
            me->armed_ = true;
        }
        return 0;
    }
    static int step(void* self) {
        auto* me = static_cast<FailNextRecordRead*>(self);
        if (me->armed_) {
            me->armed_ = false;
            me->failed_ = true;
            return 1; // interrupt
        }
        return 0;
    }

    sqlite3* db_;
    bool armed_ = false;
    bool failed_ = false;
};

} // namespace

TEST_F(Guarded, AnUpdateWritesTheBufferSilently) {
    rereadWatched(1, thread);
    ReminderFile file(thread);
    store::setWordText(file.record(), QStringLiteral("first, changed"));
    EXPECT_EQ(runTaskFor(GuardedUpdateReminder(thread)), 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(store::wordText(file.record()), QStringLiteral("first, changed"));
    ASSERT_TRUE(readById(1));
    EXPECT_EQ(store::wordText(file.record()), QStringLiteral("first, changed"));
    EXPECT_FALSE(file.inTransaction());
}

TEST_F(Guarded, AnUpdateOfARecordChangedMeanwhileKeepsTheOtherVersion) {
    rereadWatched(1, thread);
    core::Thread other(2, 0);
    store::handStore(other, reminders);
    ASSERT_TRUE(readById(1, &other));
    ReminderFile(other).record().date = 200;
    runTask(ReminderFile(other).put());
    ReminderFile file(thread);
    file.record().time = 6600;
    EXPECT_EQ(runTaskFor(GuardedUpdateReminder(thread)), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxLine(boxes.last()),
              QStringLiteral("Update Operation Error|This record was changed by another station."));
    ASSERT_TRUE(readById(1));
    EXPECT_EQ(file.record().date, 200);
    EXPECT_EQ(file.record().time, 600);
    EXPECT_FALSE(file.inTransaction());
}

// A second store on the same file in this process is a connection of its own, as another
// station is: its change of the record is found by the first store's guarded update.
TEST_F(Guarded, ASecondStoreOnTheSameFileChangesARecordTheFirstThenFindsChanged) {
    rereadWatched(1, thread);
    const std::uint64_t firstCommits = reminders.commits();
    store::ReminderStore second;
    core::Thread other(2, 0); // its cursors belong to `second`, which outlives them
    store::handStore(other, second);
    {
        ASSERT_TRUE(second.open().ok());
        ASSERT_NE(second.db(), nullptr);
        // A store has its own record of files found sound: this one checks the file anew,
        // and takes writes once the check has found it sound.
        ASSERT_TRUE(spinUntil([&] { return !second.checking() || second.checkEnded(); }));
        if (second.checkEnded()) {
            const store::Status verdict = second.checkVerdict();
            ASSERT_TRUE(verdict.ok());
            second.checkSettled(true);
        }
        ASSERT_TRUE(readById(1, &other));
        EXPECT_EQ(ReminderFile(other).record().time, 600);
        ReminderFile(other).record().date = 200;
        runTask(ReminderFile(other).put());
        ASSERT_EQ(core::errorCode(), 0);
        EXPECT_EQ(second.commits(), 1u);
    }
    EXPECT_EQ(reminders.commits(), firstCommits); // the change was not its own
    ReminderFile file(thread);
    file.record().time = 6600;
    EXPECT_EQ(runTaskFor(GuardedUpdateReminder(thread)), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxLine(boxes.last()),
              QStringLiteral("Update Operation Error|This record was changed by another station."));
    ASSERT_TRUE(readById(1));
    EXPECT_EQ(file.record().date, 200);
    EXPECT_EQ(file.record().time, 600);
    second.close();
}

TEST_F(Guarded, AnUpdateThatDuplicatesATextNamesReminderAsTheCause) {
    rereadWatched(1, thread);
    ReminderFile file(thread);
    store::setWordText(file.record(), QStringLiteral("SECOND"));
    EXPECT_EQ(runTaskFor(GuardedUpdateReminder(thread)), 1);
    EXPECT_EQ(boxLine(boxes.last()),
              QStringLiteral("Update Operation Error|An error (Creates Duplicate Key (40)) was "
                             "experienced when attempting to update a record from the file.  "
                             "Probable Cause: REMINDER."));
    ASSERT_TRUE(readById(1));
    EXPECT_EQ(store::wordText(file.record()), QStringLiteral("first"));
}

TEST_F(Guarded, ADeleteRemovesTheRecordSilently) {
    rereadWatched(2, thread);
    EXPECT_EQ(runTaskFor(GuardedDeleteReminder(thread)), 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(store::wordText(ReminderFile(thread).record()), QStringLiteral("second"));
    EXPECT_EQ(idsInRecordOrder(), (std::vector<std::uint32_t>{1}));
}

TEST_F(Guarded, ADeleteWhoseRecordIsGoneDeletesNothing) {
    rereadWatched(2, thread);
    // Another window deletes it first: the re-read fails, and no other record goes.
    core::Thread other(2, 0);
    store::handStore(other, reminders);
    ASSERT_TRUE(readById(2, &other));
    runTask(ReminderFile(other).remove());
    EXPECT_EQ(runTaskFor(GuardedDeleteReminder(thread)), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxLine(boxes.last()),
              QStringLiteral("Delete Operation Error|An error (Record Not Available (33)) was "
                             "experienced when attempting to delete a record from the file "
                             "REMINDER."));
    EXPECT_EQ(idsInRecordOrder(), (std::vector<std::uint32_t>{1}));
}

TEST_F(Guarded, ADeleteWhoseReReadFailsDeletesNothingThoughTheRecordIsThere) {
    rereadWatched(2, thread);
    std::optional<int> result;
    {
        FailNextRecordRead failing(reminders);
        result = runTaskFor(GuardedDeleteReminder(thread));
        EXPECT_TRUE(failing.failed());
    }
    EXPECT_EQ(result, std::optional<int>(1));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxLine(boxes.last()),
              QStringLiteral("Delete Operation Error|An error (interrupted (9)) was experienced "
                             "when attempting to delete a record from the file REMINDER."));
    EXPECT_EQ(idsInRecordOrder(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_FALSE(ReminderFile(thread).inTransaction());
}

TEST_F(Guarded, ATransactionOfAnotherWindowMakesBothFailAfterTwoSeconds) {
    core::Thread other(2, 0);
    store::handStore(other, reminders);
    ASSERT_TRUE(ReminderFile(other).tryBeginTransaction().ok());
    rereadWatched(1, thread);
    ReminderFile(thread).record().time = 3000;
    EXPECT_EQ(runTaskFor(GuardedUpdateReminder(thread)), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxLine(boxes.last()),
              QStringLiteral("Transaction Framing Error|Error: (database is locked (5)) attempting "
                             "to frame the update transaction on REMINDER.  Update transaction "
                             "cancelled."));
    // The failed framing rolled back nothing of the other window's transaction.
    EXPECT_TRUE(ReminderFile(other).inTransaction());
    runTask(ReminderFile(other).commit());
    ASSERT_TRUE(readById(1));
    EXPECT_EQ(ReminderFile(thread).record().time, 600);
}
