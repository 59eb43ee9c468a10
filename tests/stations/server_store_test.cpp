// What only the reminders on a server meet: a connection the server ends, a schema that is
// not ours, a setting that holds a password.
#include "core/error_state.h"
#include "pq/connection.h"
#include "stations/server_setting.h"
#include "stations/server_store.h"
#include "store/leftover_reservations.h"
#include "store/recordings.h"
#include "store/recurrences.h"
#include "store/reminder_file.h"
#include "store/reservation_lock.h"
#include "tests/stations/backend_fixture.h"
#include "tests/support/outside_file.h"
#include "tests/support/pg_server.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vocalert;
using namespace vocalert::testing;
using store::ReminderFile;
using store::ReminderKey;

namespace {

using ServerStore = BackendTest;

// The warning once, for the operation that found the connection gone; the next operation
// connects again and goes on.
TEST_P(ServerStore, AConnectionTheServerEndsFailsOneOperationThenReconnects) {
    ASSERT_EQ(add(1, QStringLiteral("Before")), 0);
    dropServerSessions();
    EXPECT_FALSE(readById(1));
    EXPECT_EQ(core::errorCode(), 90);
    EXPECT_FALSE(core::currentError().driverText.isEmpty());
    EXPECT_TRUE(readById(1));
    EXPECT_EQ(add(2, QStringLiteral("After")), 0);
    EXPECT_EQ(idsForwards(ReminderKey::Key1), (std::vector<std::uint32_t>{1, 2}));
}

// A transaction whose connection is lost halfway leaves nothing of itself: the rest is not
// written on a new connection, and the commit fails.
TEST_P(ServerStore, ATransactionCutOffHalfwayLeavesNothingWritten) {
    ASSERT_EQ(add(1, QStringLiteral("Kept")), 0);
    ReminderFile file(thread);
    ASSERT_TRUE(runTaskFor(file.beginTransaction()).value_or(store::Status(-1)).ok());
    ASSERT_EQ(add(2, QStringLiteral("Half")), 0);
    dropServerSessions();
    EXPECT_NE(add(3, QStringLiteral("Other half")), 0);
    const store::Status committed = runTaskFor(file.commit()).value_or(store::Status(-1));
    EXPECT_EQ(committed.code(), 90); // not a success: the server undid it
    EXPECT_FALSE(file.inTransaction());
    EXPECT_EQ(idsForwards(ReminderKey::Key1), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(add(4, QStringLiteral("Goes on")), 0);
    EXPECT_EQ(idsForwards(ReminderKey::Key1), (std::vector<std::uint32_t>{1, 4}));
}

// A station that ends without letting go (killed: its session ends) leaves its reservation
// free for the others' clean-up; one that only lost its connection takes it again.
TEST_P(ServerStore, AReservationGoesWithItsStationsSessionAndOutlivesAReconnect) {
    ASSERT_EQ(add(8, QString()), 0);
    std::optional<store::ReservationLock> held = store::ReservationLock::take(*store_, 8);
    ASSERT_TRUE(held.has_value());
    std::unique_ptr<store::ReminderBackend> second = openAnother();
    const ScratchFolder secondFolder; // the second station works in a folder of its own
    dropServerSessions();             // both stations lose their connection
    EXPECT_FALSE(readById(8));        // the first finds it out...
    EXPECT_TRUE(readById(8));         // ...connects again and holds its reservation again
    { EXPECT_EQ(runTaskFor(store::RemoveLeftoverReservations(*second)), std::optional<int>(0)); }
    EXPECT_TRUE(readById(8));
    store_->close(); // the first station ends
    { EXPECT_EQ(runTaskFor(store::RemoveLeftoverReservations(*second)), std::optional<int>(1)); }
    held.reset();
    second->close();
}

// Objects that change what a write does make the reminders not ours (47), as in a file.
TEST_P(ServerStore, ATriggerOnTheRemindersIsRefusedAtOpening) {
    store_->close();
    pq::Connection owner;
    const pq::ConnectStatus connected = owner.open(store_->location().toUtf8());
    ASSERT_TRUE(connected.ok) << qPrintable(connected.message);
    for (const char* sql :
         {"CREATE FUNCTION keep_none() RETURNS trigger LANGUAGE plpgsql AS "
          "'BEGIN RETURN NULL; END'",
          "CREATE TRIGGER drop_every_write BEFORE INSERT ON reminder FOR EACH ROW "
          "EXECUTE FUNCTION keep_none()"}) {
        pq::Result made = owner.exec(sql);
        ASSERT_TRUE(made.isOk()) << qPrintable(made.message());
    }
    EXPECT_EQ(store_->open().code(), 47);
    pq::Result dropped = owner.exec("DROP TRIGGER drop_every_write ON reminder");
    ASSERT_TRUE(dropped.isOk());
    pq::Result version = owner.exec("UPDATE vocalert_schema SET version = 99");
    ASSERT_TRUE(version.isOk());
    EXPECT_EQ(store_->open().code(), 47);
    pq::Result back = owner.exec("UPDATE vocalert_schema SET version = 1");
    ASSERT_TRUE(back.isOk());
    EXPECT_TRUE(store_->open().ok());
}

// A server made before the recurrence rules (the same version, without their table) gets
// the table when this version opens it, and a trigger on it is refused like any other.
TEST_P(ServerStore, AServerMadeBeforeTheRulesGetsTheirTableAtOpening) {
    store_->close();
    pq::Connection owner;
    const pq::ConnectStatus connected = owner.open(store_->location().toUtf8());
    ASSERT_TRUE(connected.ok) << qPrintable(connected.message);
    pq::Result dropped = owner.exec("DROP TABLE reminder_recurrence");
    ASSERT_TRUE(dropped.isOk()) << qPrintable(dropped.message());
    ASSERT_TRUE(store_->open().ok());
    EXPECT_EQ(store::readRecurrences(*store_).valueOr({{1, QByteArray("FREQ=DAILY"), 1, 1}}),
              std::vector<store::Recurrence>{});
    const store::LockOwner holder;
    ASSERT_TRUE(store_->tryBegin(holder).ok());
    ASSERT_TRUE(store::writeRecurrence(*store_, {3, QByteArray("FREQ=DAILY"), 10, 100}).ok());
    ASSERT_TRUE(store_->tryCommit(holder).ok());
    store_->close();

    for (const char* sql :
         {"CREATE FUNCTION keep_no_rule() RETURNS trigger LANGUAGE plpgsql AS "
          "'BEGIN RETURN NULL; END'",
          "CREATE TRIGGER drop_every_rule BEFORE INSERT ON reminder_recurrence FOR EACH ROW "
          "EXECUTE FUNCTION keep_no_rule()"}) {
        pq::Result made = owner.exec(sql);
        ASSERT_TRUE(made.isOk()) << qPrintable(made.message());
    }
    EXPECT_EQ(store_->open().code(), 47);
}

TEST_P(ServerStore, ASettingThatHoldsAPasswordIsRefused) {
    stations::ServerStore withPassword(QString::fromUtf8(pgConninfo()) +
                                       QStringLiteral(" password=secret"));
    const store::Status opened = withPassword.open();
    EXPECT_EQ(opened.code(), 90);
    EXPECT_TRUE(opened.error().driverText.contains(QLatin1String("password file")));
    EXPECT_FALSE(withPassword.isOpen());
    stations::ServerStore unreadable(QStringLiteral("host='unterminated"));
    EXPECT_EQ(unreadable.open().code(), 90);
}

// A recording saved at one station reaches another station's working folder before it
// plays there, and again when it is recorded anew; a copy that is up to date stays.
TEST_P(ServerStore, ARecordingSavedAtOneStationIsFetchedByAnotherBeforeItPlays) {
    const QString name = QStringLiteral("REM00042.WAV");
    EXPECT_TRUE(putFileBytes(folder.file(name), QByteArray("RIFF first\0\xff", 13)));
    ASSERT_TRUE(store::shareRecording(*store_, name).ok());

    std::unique_ptr<store::ReminderBackend> second = openAnother();
    {
        ScratchFolder other; // the second station's working folder
        ASSERT_TRUE(store::refreshRecording(*second, name).ok());
        EXPECT_EQ(fileBytes(other.file(name)), QByteArray("RIFF first\0\xff", 13));
        const QDateTime fetched = QFileInfo(other.file(name)).lastModified();
        // The copy carries the time the server kept it, the same at every station.
        EXPECT_EQ(fetched, QFileInfo(folder.file(name)).lastModified());
        // Up to date: left alone.
        EXPECT_TRUE(putFileBytes(other.file(name), QByteArray("local")));
        {
            QFile copy(other.file(name));
            ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
            ASSERT_TRUE(copy.setFileTime(fetched, QFileDevice::FileModificationTime));
        }
        ASSERT_TRUE(store::refreshRecording(*second, name).ok());
        EXPECT_EQ(fileBytes(other.file(name)), QByteArray("local"));
        // Recorded anew at the first station.
        {
            ASSERT_TRUE(QDir::setCurrent(folder.path()));
            EXPECT_TRUE(putFileBytes(folder.file(name), QByteArray("RIFF second")));
            const store::Status shared = store::shareRecording(*store_, name);
            ASSERT_TRUE(QDir::setCurrent(other.path()));
            ASSERT_TRUE(shared.ok());
        }
        ASSERT_TRUE(store::refreshRecording(*second, name).ok());
        EXPECT_EQ(fileBytes(other.file(name)), QByteArray("RIFF second"));
        // A recording nobody kept leaves the folder as it is.
        ASSERT_TRUE(store::refreshRecording(*second, QStringLiteral("REM00043.WAV")).ok());
        EXPECT_FALSE(QFileInfo::exists(other.file(QStringLiteral("REM00043.WAV"))));
        // Its reminder deleted, the recording is kept no more: a later reminder of the same
        // name never fetches it.
        { ASSERT_TRUE(store::forgetRecording(*store_, name).ok()); }
        ASSERT_TRUE(QFile::remove(other.file(name)));
        ASSERT_TRUE(store::refreshRecording(*second, name).ok());
        EXPECT_FALSE(QFileInfo::exists(other.file(name)));
    }
    second->close();
}

// A name from another station becomes a path here: only plain names in the folder pass.
TEST(RecordingNames, OnlyPlainFileNamesInTheWorkingFolder) {
    EXPECT_TRUE(store::isRecordingName(QStringLiteral("REM00001.WAV")));
    for (const char* refused :
         {"", "../REM00001.WAV", "/etc/passwd", "sub/REM1.WAV", "..\\REM1.WAV", ".hidden"}) {
        EXPECT_FALSE(store::isRecordingName(QString::fromLatin1(refused))) << refused;
    }
}

INSTANTIATE_TEST_SUITE_P(OnTheServer, ServerStore, ::testing::Values(Backend::Server),
                         [](const ::testing::TestParamInfo<Backend>&) {
                             return std::string("Server");
                         });

} // namespace

namespace {

// What connects is the setting with bounds on the waits, as a string libpq reads the same.
TEST(ServerSetting, WaitsAreBoundedUnlessTheSettingSaysOtherwise) {
    using vocalert::stations::readServerSetting;
    EXPECT_EQ(readServerSetting(QStringLiteral(" host=a dbname=b ")).conninfo,
              QByteArray("host=a dbname=b connect_timeout=5 tcp_user_timeout=10000"));
    EXPECT_EQ(readServerSetting(QStringLiteral("host=a connect_timeout=30")).conninfo,
              QByteArray("host=a connect_timeout=30 tcp_user_timeout=10000"));
    EXPECT_EQ(readServerSetting(QStringLiteral("postgresql://a/b")).conninfo,
              QByteArray("postgresql://a/b?connect_timeout=5&tcp_user_timeout=10000"));
    EXPECT_EQ(readServerSetting(QStringLiteral("postgresql://a/b?sslmode=require")).conninfo,
              QByteArray("postgresql://a/b?sslmode=require&connect_timeout=5&tcp_user_timeout="
                         "10000"));
    EXPECT_TRUE(readServerSetting(QStringLiteral("postgresql://u:secret@a/b")).conninfo.isEmpty());
}

} // namespace
