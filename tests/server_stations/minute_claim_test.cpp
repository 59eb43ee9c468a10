// Stations of one office that scan the same minutes at once, on a server of the test's own
// whose log holds only their statements: each due reminder plays once, at one station,
// and no station queues for the write lock to learn that another has the minute (the
// server logs every failed try of a lock as an error). A station killed after it claimed a
// minute and before it committed loses none of the minute's plays: the next one plays them.
#include "core/date_time.h"
#include "core/thread.h"
#include "pq/connection.h"
#include "stations/server_store.h"
#include "store/reminder_file.h"
#include "store/store_context.h"
#include "tests/server_stations/private_server_fixture.h"
#include "tests/server_stations/stations_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTime>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

const QDate Day(2026, 3, 10);

// The stations and the reminders on a private server; this program adds the reminders
// and looks at the tables as the superuser.
class MinuteClaimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        qputenv("PGPASSFILE", QFile::encodeName(server.passFile()));
        environment.insert(QStringLiteral("PGPASSFILE"), server.passFile());
        store_ = std::make_unique<stations::ServerStore>(QString::fromUtf8(server.conninfo()));
        store::handStore(thread, *store_);
        const store::Status opened = openMakingTables(*store_);
        ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().driverText);
        const pq::ConnectStatus own = admin.open(server.superuser() + " dbname=vocalert");
        ASSERT_TRUE(own.ok) << qPrintable(own.message);
        const pq::ConnectStatus watching = monitor.open(server.superuser() + " dbname=vocalert");
        ASSERT_TRUE(watching.ok) << qPrintable(watching.message);
    }
    void TearDown() override {
        store_->close();
        admin.close();
        monitor.close();
    }

    // Reminder `id`, due once at `hour`:`minute` of Day.
    void addDue(std::uint32_t id, int hour, int minute) {
        store::ReminderRecord record = store::clearedRecord();
        record.wordId = id;
        store::setWordText(record, QStringLiteral("claimed %1").arg(id));
        record.date = core::dayNumber(Day);
        record.time = core::timeValue(QTime(hour, minute));
        record.repeatNum = 1;
        record.mirroredDate = record.date;
        record.mirroredTime = record.time;
        record.mirroredRepeatNum = 1;
        record.deleteReminder[0] = '0';
        store::ReminderFile file(thread);
        file.record() = record;
        runTask(file.add());
        ASSERT_EQ(core::errorCode(), 0) << "reminder " << id;
    }

    bool startStation(StationProcess& station, const QString& name) {
        const QString path = folder.file(name);
        EXPECT_TRUE(QDir().mkpath(path));
        writeServerSetting(path, server.conninfo());
        return station.start(path, {QStringLiteral("scan-input")}, environment) &&
               station.waitForLine("ready");
    }

    pq::Result sql(const QByteArray& statement) {
        pq::Result result = admin.exec(statement);
        EXPECT_TRUE(result.isOk()) << statement.constData() << ": " << qPrintable(result.message());
        return result;
    }

    // Waits, without a busy loop, until `query` gives a count above 0. On a connection of
    // its own, outside any transaction: the server shows a transaction the sessions'
    // activity as it stood at the transaction's first look.
    bool waitUntilCounted(const QByteArray& query) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < StationWaitMs) {
            pq::Result counted = monitor.exec(query);
            EXPECT_TRUE(counted.isOk())
                << query.constData() << ": " << qPrintable(counted.message());
            if (counted.rows() == 1 && counted.int64(0, 0).value_or(0) > 0) {
                return true;
            }
            QThread::msleep(2);
            QCoreApplication::processEvents(); // the stations' lines are read meanwhile
        }
        return false;
    }

    // The lines of the server's log that tell of a lock that a session could not have.
    std::vector<QByteArray> failedLocks() const {
        std::vector<QByteArray> found;
        for (const QByteArray& line : server.log().split('\n')) {
            if (line.contains("could not obtain lock") || line.contains("lock timeout")) {
                found.push_back(line);
            }
        }
        return found;
    }

    PrivateServer server;
    QProcessEnvironment environment;
    ScratchFolder folder;
    pq::Connection admin;
    pq::Connection monitor; // looks at the sessions while `admin` holds a transaction
    std::unique_ptr<stations::ServerStore> store_;
    core::Thread thread{1, 0};
};

QByteArray minuteText(int hour, int minute) {
    return QDateTime(Day, QTime(hour, minute), Qt::LocalTime)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm"))
        .toLatin1();
}

// "played <id> <minute>" lines of a station, by reminder.
void countPlays(StationProcess& station, std::map<std::uint32_t, int>& plays) {
    for (const QByteArray& line : station.lines()) {
        if (line.startsWith("played ")) {
            ++plays[line.split(' ')[1].toUInt()];
        }
    }
}

TEST_F(MinuteClaimTest, EightStationsPlayEachDueReminderOnceWithoutAFailedLock) {
    constexpr int DueMinutes = 5;
    constexpr int PerMinute = 4;
    // Due minutes at 9:00, 9:02, ... with a quiet minute after each.
    for (int m = 0; m < DueMinutes; ++m) {
        for (int k = 0; k < PerMinute; ++k) {
            addDue(std::uint32_t(100 * (m + 1) + k), 9, 2 * m);
        }
    }
    std::array<StationProcess, 8> stations;
    for (std::size_t s = 0; s < stations.size(); ++s) {
        ASSERT_TRUE(startStation(stations[s], QStringLiteral("station%1").arg(s + 1)))
            << "station " << s + 1 << " did not open the reminders";
    }
    for (int minute = 0; minute < 2 * DueMinutes; ++minute) {
        const QByteArray text = minuteText(9, minute);
        for (StationProcess& station : stations) {
            station.writeLine(text);
        }
        for (StationProcess& station : stations) {
            ASSERT_TRUE(station.waitForLine("done " + text)) << "no scan of " << text.constData();
        }
    }
    std::map<std::uint32_t, int> plays;
    for (StationProcess& station : stations) {
        station.closeInput();
        ASSERT_EQ(station.waitForExit(), 0);
        countPlays(station, plays);
    }
    for (int m = 0; m < DueMinutes; ++m) {
        for (int k = 0; k < PerMinute; ++k) {
            const std::uint32_t id = std::uint32_t(100 * (m + 1) + k);
            EXPECT_EQ(plays[id], 1) << "reminder " << id;
        }
    }
    EXPECT_EQ(plays.size(), std::size_t(DueMinutes * PerMinute));
    const std::vector<QByteArray> failed = failedLocks();
    EXPECT_TRUE(failed.empty()) << failed.size()
                                << " failed locks, the first: " << failed.front().constData();
    // The quiet minutes were recorded as seen, the last one included.
    pq::Result seen = sql("SELECT minute FROM scan_seen");
    ASSERT_EQ(seen.rows(), 1);
    EXPECT_EQ(seen.int64(0, 0), qint64(core::dayNumber(Day)) * 1440 + 9 * 60 + 9);
}

TEST_F(MinuteClaimTest, AStationKilledBetweenClaimAndCommitLeavesTheMinuteToTheNext) {
    for (std::uint32_t id = 1; id <= 3; ++id) {
        addDue(id, 10, 30);
    }
    StationProcess first;
    StationProcess second;
    ASSERT_TRUE(startStation(first, QStringLiteral("first")));
    ASSERT_TRUE(startStation(second, QStringLiteral("second")));
    // A form of another station holds the write lock: the first claims the minute, then
    // waits for the lock with its claim held.
    static_cast<void>(sql("BEGIN"));
    static_cast<void>(sql("LOCK TABLE write_lock IN EXCLUSIVE MODE"));
    const QByteArray minute = minuteText(10, 30);
    first.writeLine(minute);
    ASSERT_TRUE(waitUntilCounted(
        "SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
        "WHERE c.relname = 'scan_mark' AND l.mode = 'RowExclusiveLock' AND l.granted "
        "AND l.pid <> pg_backend_pid()"))
        << "the first station did not claim the minute";
    // The second's claim waits on the server for the first's.
    second.writeLine(minute);
    ASSERT_TRUE(waitUntilCounted("SELECT count(*) FROM pg_stat_activity "
                                 "WHERE wait_event_type = 'Lock' AND query LIKE '%scan_mark%'"))
        << "the second station's claim did not wait for the first's";
    ASSERT_TRUE(first.kill());
    static_cast<void>(sql("COMMIT"));

    ASSERT_TRUE(second.waitForLine("done " + minute)) << second.lines().join('\n').constData();
    for (const QByteArray& line : first.lines()) {
        EXPECT_FALSE(line.startsWith("played") || line.startsWith("done"))
            << "the first station got past its claim: " << line.constData();
    }
    std::map<std::uint32_t, int> plays;
    countPlays(second, plays);
    for (std::uint32_t id = 1; id <= 3; ++id) {
        EXPECT_EQ(plays[id], 1) << "reminder " << id;
    }
    pq::Result mark = sql("SELECT minute FROM scan_mark");
    ASSERT_EQ(mark.rows(), 1);
    EXPECT_EQ(mark.int64(0, 0), qint64(core::dayNumber(Day)) * 1440 + 10 * 60 + 30);
    pq::Result left = sql("SELECT count(*) FROM reminder WHERE repeatnum = 1 AND date <> 0");
    EXPECT_EQ(left.int64(0, 0), 3) << "each reminder has its plays back, armed again";
}

} // namespace
