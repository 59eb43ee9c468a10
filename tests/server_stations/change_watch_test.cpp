// An open list at one station looks for changes to the reminders; another station's write
// shows there at once (the server tells every station of each write), and nothing shows
// while nobody writes.
#include "tests/server_stations/stations_fixture.h"
#include "tests/support/kit/event_loop_wait.h"

#include <QDateTime>

#include <cstdio>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

bool sawChange(const QList<QByteArray>& lines) {
    for (const QByteArray& line : lines) {
        if (line.startsWith("changed")) {
            return true;
        }
    }
    return false;
}

store::ReminderRecord reminder(std::uint32_t id) {
    store::ReminderRecord record = store::clearedRecord();
    record.wordId = id;
    store::setWordText(record, QStringLiteral("watched %1").arg(id));
    return record;
}

TEST_F(ServerStationsTest, AnotherStationsWriteShowsInAWatchingStation) {
    ASSERT_EQ(add(reminder(1)), 0);
    StationProcess watcher;
    ASSERT_TRUE(watcher.start(stationFolder(QStringLiteral("watcher")),
                              {QStringLiteral("watch"), QStringLiteral("600000")}));
    ASSERT_TRUE(watcher.waitForLine("watching"));
    // Time passing on purpose: nobody writes, and nothing is to show.
    spinFor(1500);
    EXPECT_FALSE(sawChange(watcher.lines())) << "a change without a write";

    // This program's writes, and a write by a station of its own.
    for (std::uint32_t id = 2; id <= 4; ++id) {
        ASSERT_EQ(add(reminder(id)), 0);
        const qint64 wrote = QDateTime::currentMSecsSinceEpoch();
        QByteArray line;
        ASSERT_TRUE(watcher.waitForLine("changed", StationWaitMs, &line)) << "reminder " << id;
        std::printf("reminder %u added: seen %lld ms after its commit\n", id,
                    line.mid(8).toLongLong() - wrote);
    }
    StationProcess other;
    ASSERT_TRUE(other.start(
        stationFolder(QStringLiteral("other")),
        {QStringLiteral("change"), QStringLiteral("1"), QStringLiteral("changed there")}));
    ASSERT_EQ(other.waitForExit(), 0) << other.lines().join('\n').constData();
    const qint64 ended = QDateTime::currentMSecsSinceEpoch();
    QByteArray line;
    ASSERT_TRUE(watcher.waitForLine("changed", StationWaitMs, &line));
    std::printf("reminder 1 changed by a station: seen %lld ms after that station ended\n",
                line.mid(8).toLongLong() - ended);

    // Each write shows once.
    spinFor(1500);
    EXPECT_FALSE(watcher.waitForLine("changed", 0)) << "a write showed twice";
}

} // namespace
