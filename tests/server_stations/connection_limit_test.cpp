// A station started while its server has no connection slot left for it: the status bar
// says so and that it tries again, no box stops it, it waits without keeping a processor
// busy, and once a slot is free it opens the reminders and plays the next one due. On a
// server of the test's own, started with few connections.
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

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTime>

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

// The processor time a process has used so far (user and system), in milliseconds.
std::optional<qint64> cpuMs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray text = stat.readAll();
    // After the name in parentheses: state, then fields 4 to 13, then utime and stime.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return std::nullopt;
    }
    const qint64 ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

TEST(ConnectionLimit, AStationTurnedAwaySaysSoWaitsQuietlyAndPlaysOnceThereIsRoom) {
    PrivateServer server;
    ASSERT_TRUE(server.start());
    // Three connections for the role, the others kept for the superuser.
    ASSERT_TRUE(server.stop());
    ASSERT_TRUE(server.startAgain(
        QStringLiteral("-c max_connections=6 -c superuser_reserved_connections=3")));
    qputenv("PGPASSFILE", QFile::encodeName(server.passFile()));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PGPASSFILE"), server.passFile());

    // This program is the first station: it makes the tables and a reminder due at 9:00.
    stations::ServerStore own(QString::fromUtf8(server.conninfo()));
    const store::Status opened = openMakingTables(own);
    ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().driverText);
    core::Thread thread(1, 0);
    store::handStore(thread, own);
    const QDate day(2026, 3, 10);
    {
        store::ReminderFile file(thread);
        file.record() = store::clearedRecord();
        file.record().wordId = 7;
        store::setWordText(file.record(), QStringLiteral("after the wait"));
        file.record().date = core::dayNumber(day);
        file.record().time = core::timeValue(QTime(9, 0));
        file.record().repeatNum = 1;
        file.record().mirroredDate = file.record().date;
        file.record().mirroredTime = file.record().time;
        file.record().mirroredRepeatNum = 1;
        runTask(file.add());
        ASSERT_EQ(core::errorCode(), 0);
    }
    // Two more sessions of the role fill its slots.
    std::array<pq::Connection, 2> others;
    for (pq::Connection& other : others) {
        const pq::ConnectStatus connected = other.open(server.conninfo());
        ASSERT_TRUE(connected.ok) << qPrintable(connected.message);
    }

    ScratchFolder folder;
    const QString path = folder.file(QStringLiteral("station"));
    ASSERT_TRUE(QDir().mkpath(path));
    writeServerSetting(path, server.conninfo());
    StationProcess station;
    ASSERT_TRUE(station.start(path, {QStringLiteral("scan-input")}, environment));
    QByteArray status;
    ASSERT_TRUE(station.waitForLine("status ", StationWaitMs, &status))
        << station.lines().join('\n').constData();
    EXPECT_TRUE(status.contains("Server full") && status.contains("trying again"))
        << status.constData();

    // It waits on a timer: over several of its tries it uses a small part of the time.
    const std::optional<qint64> cpuBefore = cpuMs(station.pid());
    ASSERT_TRUE(cpuBefore.has_value());
    QElapsedTimer wall;
    wall.start();
    for (int tries = 0; tries < 3; ++tries) {
        ASSERT_TRUE(station.waitForLine("status ", StationWaitMs, &status))
            << station.lines().join('\n').constData();
        EXPECT_TRUE(status.contains("Server full")) << status.constData();
    }
    const std::optional<qint64> cpuAfter = cpuMs(station.pid());
    ASSERT_TRUE(cpuAfter.has_value());
    const qint64 waited = wall.elapsed();
    std::printf("the waiting station used %lld ms of processor time in %lld ms\n",
                static_cast<long long>(*cpuAfter - *cpuBefore), static_cast<long long>(waited));
    EXPECT_LT(*cpuAfter - *cpuBefore, waited / 4) << "the waiting station keeps a processor busy";

    // Room is made: it opens the reminders and plays the next one due, once.
    others[0].close();
    ASSERT_TRUE(station.waitForLine("status cleared")) << station.lines().join('\n').constData();
    ASSERT_TRUE(station.waitForLine("ready")) << station.lines().join('\n').constData();
    const QByteArray minute = QDateTime(day, QTime(9, 0), Qt::LocalTime)
                                  .toString(QStringLiteral("yyyy-MM-ddTHH:mm"))
                                  .toLatin1();
    station.writeLine(minute);
    ASSERT_TRUE(station.waitForLine("done " + minute)) << station.lines().join('\n').constData();
    station.closeInput();
    ASSERT_EQ(station.waitForExit(), 0);
    int plays = 0;
    bool ready = false; // the plays' own boxes (no recording to play) come after the opening
    for (const QByteArray& line : station.lines()) {
        EXPECT_FALSE(!ready && line.startsWith("box "))
            << "a box stopped the opening: " << line.constData();
        ready = ready || line == "ready";
        if (line.startsWith("played 7 ")) {
            ++plays;
        }
    }
    EXPECT_EQ(plays, 1);
    own.close();
}

} // namespace
