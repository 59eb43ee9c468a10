// A station that goes on writing while its server is stopped and started again: it reports
// each failed write with the server's own words and carries on, and once the server is back
// it writes again, without being started anew. Nothing is left half written.
//
// The test starts a server of its own (scripts/pg-server.sh): the suite's shared one is never
// stopped.
#include "tests/server_stations/private_server_fixture.h"
#include "tests/server_stations/stations_fixture.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <map>
#include <set>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

// The pair number of an "ok N" or "failed N ..." line; 0 for any other line.
std::uint32_t pairOf(const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    return words.size() >= 2 ? words[1].toUInt() : 0;
}

TEST(ServerRestart, AStationReportsFailuresWhileItsServerIsDownAndGoesOnAfter) {
    PrivateServer server;
    ASSERT_TRUE(server.start());
    ScratchFolder folder;
    const QString stationPath = folder.file(QStringLiteral("station"));
    ASSERT_TRUE(QDir().mkpath(stationPath));
    writeServerSetting(stationPath, server.conninfo());
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PGPASSFILE"), server.passFile());

    // The station makes the tables at its opening, then writes every 200 ms.
    StationProcess station;
    ASSERT_TRUE(
        station.start(stationPath, {QStringLiteral("pairs"), QStringLiteral("200")}, environment));
    ASSERT_TRUE(station.waitForLine("ok 3")) << station.lines().join('\n').constData();

    ASSERT_TRUE(server.stop());
    // It fails, and goes on failing while the server is away.
    QByteArray failure;
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(station.waitForLine("failed", StationWaitMs, &failure))
            << station.lines().join('\n').constData();
    }
    const std::uint32_t lastFailed = pairOf(failure);

    ASSERT_TRUE(server.startAgain());
    QByteArray ok;
    do {
        ASSERT_TRUE(station.waitForLine("ok", StationWaitMs, &ok))
            << "no write after the server came back:\n"
            << station.lines().join('\n').constData();
    } while (pairOf(ok) <= lastFailed);
    ASSERT_TRUE(station.waitForLine("ok " + QByteArray::number(pairOf(ok) + 2)))
        << station.lines().join('\n').constData();
    EXPECT_TRUE(station.running()) << "the station did not carry on by itself";
    ASSERT_TRUE(station.kill());

    std::set<std::uint32_t> committed;
    std::set<std::uint32_t> failedPairs;
    for (const QByteArray& line : station.lines()) {
        if (line.startsWith("ok ")) {
            committed.insert(pairOf(line));
            continue;
        }
        ASSERT_TRUE(line.startsWith("failed ")) << line.constData();
        failedPairs.insert(pairOf(line));
        // "failed N step: 90 <SQLSTATE> <the server's or libpq's text>"
        const QList<QByteArray> words = line.split(' ');
        ASSERT_GE(words.size(), 6) << "no text of the server's: " << line.constData();
        EXPECT_EQ(words[3], "90") << line.constData();
    }
    std::printf("%zu writes committed, %zu failed while the server was down\n", committed.size(),
                failedPairs.size());
    for (const QByteArray& line : station.lines()) {
        if (line.startsWith("failed ")) {
            std::printf("first failure: %s\n", line.constData());
            break;
        }
    }

    // Whole pairs only: each committed one with both its rows, a failed one with none or
    // both (a commit whose answer the stop cut off may still have been made).
    pq::Connection admin;
    const pq::ConnectStatus connected = admin.open(server.superuser());
    ASSERT_TRUE(connected.ok) << qPrintable(connected.message);
    pq::Result rows = admin.exec("SELECT wordid FROM reminder ORDER BY wordid");
    ASSERT_TRUE(rows.isOk()) << qPrintable(rows.message());
    std::map<std::uint32_t, int> perPair;
    for (int row = 0; row < rows.rows(); ++row) {
        ++perPair[std::uint32_t(rows.int64(row, 0).value_or(0) / 10)];
    }
    for (const auto& [pair, count] : perPair) {
        EXPECT_EQ(count, 2) << "pair " << pair << " is half written";
        EXPECT_TRUE(committed.count(pair) == 1 || failedPairs.count(pair) == 1)
            << "pair " << pair << " was never written";
    }
    for (const std::uint32_t pair : committed) {
        EXPECT_EQ(perPair[pair], 2) << "committed pair " << pair << " is not on the server";
    }
}

} // namespace
