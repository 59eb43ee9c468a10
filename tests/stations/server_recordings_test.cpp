// A recording on the server lives as long as something names it: a reminder (also a blank
// one that an insert form reserved, by its identifier's name), or a snooze. A delete drops
// the recording of its reminder in its own transaction, the last snooze of a deleted
// reminder drops it too, and an opening sweeps away those that nothing names any more (left
// by a station killed between the two writes, or by an older version).
#include "core/error_state.h"
#include "pq/connection.h"
#include "stations/server_store.h"
#include "store/reminder_record.h"
#include "store/snoozes.h"
#include "tests/support/pg_test_database.h"
#include "tests/support/scratch_folder.h"

#include <QFile>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

struct Named {
    std::uint32_t id;
    const char* waveFile; // "" for none (a reserved, blank record)
};

class ServerRecordings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(database_.make("recordings"));
        store_ = std::make_unique<stations::ServerStore>(QString::fromUtf8(database_.conninfo()));
        ASSERT_TRUE(store_->create().ok());
        ASSERT_TRUE(store_->open().ok()) << qPrintable(core::currentError().driverText);
        const pq::ConnectStatus connected = look_.open(database_.conninfo());
        ASSERT_TRUE(connected.ok) << qPrintable(connected.message);
    }
    void TearDown() override {
        store_->close();
        look_.close();
        database_.drop();
    }

    // Adds the reminders in one transaction; their record numbers, in order.
    std::vector<std::int64_t> add(const std::vector<Named>& reminders) {
        std::vector<std::int64_t> recnos;
        EXPECT_TRUE(store_->tryBegin(owner_).ok());
        for (const Named& named : reminders) {
            store::ReminderRecord record = store::clearedRecord();
            record.wordId = named.id;
            store::setWaveFileText(record, QString::fromLatin1(named.waveFile));
            const store::Result<std::int64_t> recno = store_->insertRow(record);
            EXPECT_TRUE(recno.ok()) << qPrintable(recno.status().driverText());
            recnos.push_back(recno.valueOr(0));
        }
        EXPECT_TRUE(store_->tryCommit(owner_).ok());
        return recnos;
    }
    void keep(const char* name) {
        ASSERT_TRUE(store_->keepRecording(QString::fromLatin1(name), "RIFF").ok())
            << qPrintable(core::currentError().driverText);
    }
    int remove(std::int64_t recno, bool commit = true) {
        EXPECT_TRUE(store_->tryBegin(owner_).ok());
        const store::Result<bool> found = store_->deleteRow(recno);
        EXPECT_TRUE(found.valueOr(false));
        if (commit) {
            EXPECT_TRUE(store_->tryCommit(owner_).ok());
        } else {
            store_->rollback(owner_);
        }
        return found.status().code();
    }
    // The names of the recordings the server holds.
    QSet<QString> held() {
        pq::Result names = look_.exec("SELECT name FROM recording");
        EXPECT_TRUE(names.isOk()) << qPrintable(names.message());
        QSet<QString> found;
        for (int row = 0; row < names.rows(); ++row) {
            found.insert(QString::fromUtf8(names.bytes(row, 0)));
        }
        return found;
    }
    // As kept long ago (a sweep leaves a recording kept within the hour).
    void keptLongAgo() {
        pq::Result aged = look_.exec("UPDATE recording SET modified = now() - interval '1 day'");
        ASSERT_TRUE(aged.isOk()) << qPrintable(aged.message());
    }
    void reopen() {
        store_->close();
        ASSERT_TRUE(store_->open().ok()) << qPrintable(core::currentError().driverText);
    }

    PgTestDatabase database_;
    // The transactions of the test, as one thread.
    const store::LockOwner owner_;
    std::unique_ptr<stations::ServerStore> store_;
    pq::Connection look_;
};

QSet<QString> names(std::initializer_list<const char*> list) {
    QSet<QString> set;
    for (const char* name : list) {
        set.insert(QString::fromLatin1(name));
    }
    return set;
}

struct DeleteCase {
    const char* name;
    std::vector<Named> reminders; // the first is deleted
    bool snoozed;                 // a snooze names the first's recording
    bool dropped;                 // its recording is gone after the delete
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

class DeleteDrops : public ServerRecordings, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteDrops, TheRecordingNothingElseNames) {
    const DeleteCase& c = GetParam();
    const std::vector<std::int64_t> recnos = add(c.reminders);
    keep(c.reminders.front().waveFile);
    keep("OTHER.WAV"); // named by nothing, but kept just now
    if (c.snoozed) {
        store::Snooze snooze;
        snooze.wordId = c.reminders.front().id;
        snooze.word = QByteArray(store::WordWidth, ' ');
        snooze.waveFile = c.reminders.front().waveFile;
        snooze.minute = 100;
        ASSERT_TRUE(store_->sideTables().addSnooze(snooze).ok());
    }
    EXPECT_EQ(remove(recnos.front()), 0);
    EXPECT_EQ(held().contains(QString::fromLatin1(c.reminders.front().waveFile)), !c.dropped);
    EXPECT_TRUE(held().contains(QStringLiteral("OTHER.WAV")));
    if (c.snoozed) {
        // Its last snooze played, nothing names it any more.
        const auto snoozes = store_->sideTables().readSnoozes();
        ASSERT_TRUE(snoozes.ok());
        ASSERT_EQ(snoozes->size(), 1u);
        ASSERT_TRUE(store_->sideTables().removeSnooze(snoozes->front().id).ok());
        EXPECT_FALSE(held().contains(QString::fromLatin1(c.reminders.front().waveFile)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteDrops,
    ::testing::Values(
        DeleteCase{"NamedByNothingElse", {{1, "REM00001.WAV"}, {2, "REM00002.WAV"}}, false, true},
        DeleteCase{"NamedByAnotherReminder", {{1, "SHARED.WAV"}, {2, "SHARED.WAV"}}, false, false},
        DeleteCase{"NamedByASnooze", {{1, "REM00001.WAV"}}, true, false},
        // Identifier 3 is reserved by an insert form: its recording may be on its way.
        DeleteCase{"NameOfAReservedIdentifier", {{1, "REM00003.WAV"}, {3, ""}}, false, false},
        DeleteCase{"LongIdentifierReserved", {{1, "REM123456.WAV"}, {123456, ""}}, false, false},
        DeleteCase{"NameWithAccents", {{1, "Erinnerung f\xfcr Zo\xeb.wav"}}, false, true}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

TEST_F(ServerRecordings, ADeleteUndoneKeepsItsRecording) {
    const std::vector<std::int64_t> recnos = add({{1, "REM00001.WAV"}});
    keep("REM00001.WAV");
    EXPECT_EQ(remove(recnos.front(), false), 0);
    EXPECT_EQ(held(), names({"REM00001.WAV"}));
}

TEST_F(ServerRecordings, AReminderThatNamesAnotherRecordingLetsGoOfItsOld) {
    const std::vector<std::int64_t> recnos = add({{1, "OLD.WAV"}});
    keep("OLD.WAV");
    keep("NEW.WAV");
    store::ReminderRecord stored = store::clearedRecord();
    stored.wordId = 1;
    store::setWaveFileText(stored, QStringLiteral("OLD.WAV"));
    store::ReminderRecord changed = stored;
    store::setWaveFileText(changed, QStringLiteral("NEW.WAV"));
    ASSERT_TRUE(store_->tryBegin(owner_).ok());
    const store::Status updated = store_->updateRow(recnos.front(), changed, stored);
    EXPECT_TRUE(updated.ok()) << qPrintable(updated.driverText());
    ASSERT_TRUE(store_->tryCommit(owner_).ok());
    EXPECT_EQ(held(), names({"NEW.WAV"}));
}

// What nothing names is swept away at opening: a delete by a station that was killed before
// it dropped the recording (or by an older version) left it.
TEST_F(ServerRecordings, AnOpeningSweepsAwayWhatNothingNames) {
    add({{1, "REM00001.WAV"}, {2, "REM00002.WAV"}, {5, ""}, {6, "SNOOZED.WAV"}});
    for (const char* name : {"REM00001.WAV", "REM00002.WAV", "REM00005.WAV", "SNOOZED.WAV",
                             "LEFT.WAV", "REM00009.WAV"}) {
        keep(name);
    }
    store::Snooze snooze;
    snooze.wordId = 6;
    snooze.word = QByteArray(store::WordWidth, ' ');
    snooze.waveFile = "SNOOZED.WAV";
    snooze.minute = 100;
    ASSERT_TRUE(store_->sideTables().addSnooze(snooze).ok());
    // Deleted as an older version did: the record only.
    pq::Result deleted = look_.exec("DELETE FROM reminder WHERE wordid IN (2, 6)");
    ASSERT_TRUE(deleted.isOk()) << qPrintable(deleted.message());
    keptLongAgo();
    keep("NEW.WAV"); // kept just now: its record may be on its way

    // Another station writing: the sweep does not wait for it, and leaves them for later.
    {
        pq::Connection writer;
        ASSERT_TRUE(writer.open(database_.conninfo()).ok);
        for (const char* sql : {"BEGIN", "LOCK TABLE write_lock IN EXCLUSIVE MODE"}) {
            pq::Result done = writer.exec(sql);
            ASSERT_TRUE(done.isOk()) << qPrintable(done.message());
        }
        reopen();
        EXPECT_EQ(held().size(), 7);
    }
    reopen();
    EXPECT_EQ(held(), names({"REM00001.WAV", "REM00005.WAV", "SNOOZED.WAV", "NEW.WAV"}));
}

// The snooze of a reminder deleted after its last play: the station that keeps it hands
// its own copy back, so that whichever station plays the snooze can fetch it.
TEST_F(ServerRecordings, ASnoozeKeepsTheRecordingOfADeletedReminderAgain) {
    ScratchFolder folder; // this station's working folder
    {
        QFile copy(folder.file(QStringLiteral("REM00001.WAV")));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write("RIFF played");
    }
    const std::vector<std::int64_t> recnos = add({{1, "REM00001.WAV"}});
    keep("REM00001.WAV");
    EXPECT_EQ(remove(recnos.front()), 0);
    EXPECT_TRUE(held().isEmpty());
    store::Snooze snooze;
    snooze.wordId = 1;
    snooze.word = QByteArray(store::WordWidth, ' ');
    snooze.waveFile = "REM00001.WAV";
    snooze.minute = 100;
    ASSERT_TRUE(store_->sideTables().addSnooze(snooze).ok());
    EXPECT_EQ(held(), names({"REM00001.WAV"}));
    const auto kept = store_->recordingAfter(QStringLiteral("REM00001.WAV"), QDateTime());
    ASSERT_TRUE(kept.ok() && kept.value().has_value());
    EXPECT_EQ(kept.value()->sound, QByteArray("RIFF played"));
}

} // namespace
