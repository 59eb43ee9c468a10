// Three stations with their list windows open through a whole day of reminders: every minute
// in which something is due (and the minutes around it) is scanned by all three at once, as
// their minute timers fire together. Each play happens at exactly one station, in its minute.
#include "core/date_time.h"
#include "tests/server_stations/stations_fixture.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

constexpr int MinutesPerDay = 24 * 60;
const QDate Day(2026, 3, 10);

struct Planned {
    std::uint32_t id;
    int dayOffset; // from Day, for a dated reminder
    bool daily;    // REM:DATE 0
    int hour;
    int minute;
    int repeats;
    bool deleteAfter;
};

const Planned Reminders[] = {
    {1, 0, false, 0, 0, 1, false},    // at midnight, armed again in its own minute
    {2, 0, false, 7, 30, 1, false},   // two in one minute
    {3, 0, false, 7, 30, 3, true},    // three plays, then deleted
    {4, 0, true, 8, 15, 1, false},    // daily
    {5, 0, true, 8, 15, 2, true},     // daily, deleted after its plays
    {6, 0, false, 9, 0, 5, false},    // five plays, one a minute
    {7, 1, false, 9, 1, 1, false},    // tomorrow: not today
    {8, -1, false, 12, 0, 2, false},  // yesterday: not today
    {9, 0, true, 12, 0, 3, false},    // daily, three plays
    {10, 0, false, 12, 2, 1, true},   // in the minute of another's repeat
    {11, 0, true, 18, 45, 4, false},  // daily, four plays
    {12, 0, false, 23, 58, 3, false}, // its last play runs past midnight
    {13, 0, true, 23, 59, 1, false},  // daily, at the day's last minute
};

qint64 minuteIndex(const QDate& date, int hour, int minute) {
    return qint64(core::dayNumber(date)) * MinutesPerDay + hour * 60 + minute;
}

QByteArray minuteText(qint64 index) {
    const QDate date = core::dateOfDay(index / MinutesPerDay);
    const QTime time = QTime(0, 0).addSecs(int(index % MinutesPerDay) * 60);
    return QDateTime(date, time, Qt::LocalTime)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm"))
        .toLatin1();
}

store::ReminderRecord recordOf(const Planned& planned) {
    store::ReminderRecord record = store::clearedRecord();
    record.wordId = planned.id;
    store::setWordText(record, QStringLiteral("day reminder %1").arg(planned.id));
    record.date = planned.daily ? 0 : core::dayNumber(Day.addDays(planned.dayOffset));
    record.time = core::timeValue(QTime(planned.hour, planned.minute));
    record.repeatNum = std::uint8_t(planned.repeats);
    record.mirroredDate = record.date;
    record.mirroredTime = record.time;
    record.mirroredRepeatNum = record.repeatNum;
    record.deleteReminder[0] = planned.deleteAfter ? '1' : '0';
    return record;
}

using Play = std::pair<std::uint32_t, QByteArray>; // identifier, minute

TEST_F(ServerStationsTest, ThreeStationsScanningADayTogetherPlayEachReminderOnceInItsMinute) {
    std::set<qint64> minutes;
    std::set<Play> expected;
    qint64 lastPlay = 0;
    for (const Planned& planned : Reminders) {
        ASSERT_EQ(add(recordOf(planned)), 0) << "reminder " << planned.id;
        const qint64 at = minuteIndex(Day, planned.hour, planned.minute);
        // The minute before, each play's minute and the one after the last.
        for (qint64 m = at - 1; m <= at + planned.repeats; ++m) {
            if (m >= minuteIndex(Day, 0, 0)) {
                minutes.insert(m);
            }
        }
        if (planned.daily || planned.dayOffset == 0) {
            for (int k = 0; k < planned.repeats; ++k) {
                expected.insert({planned.id, minuteText(at + k)});
                lastPlay = std::max(lastPlay, at + k);
            }
        }
    }
    // A few quiet minutes between them.
    for (const int hour : {3, 10, 15, 21}) {
        minutes.insert(minuteIndex(Day, hour, 0));
    }

    std::array<StationProcess, 3> stations;
    for (std::size_t s = 0; s < stations.size(); ++s) {
        ASSERT_TRUE(stations[s].start(stationFolder(QStringLiteral("station%1").arg(s + 1)),
                                      {QStringLiteral("scan-input")}));
    }
    for (StationProcess& station : stations) {
        ASSERT_TRUE(station.waitForLine("ready")) << "a station did not open the reminders";
    }
    for (const qint64 minute : minutes) {
        const QByteArray text = minuteText(minute);
        for (StationProcess& station : stations) {
            station.writeLine(text);
        }
        for (StationProcess& station : stations) {
            ASSERT_TRUE(station.waitForLine("done " + text)) << "no scan of " << text.constData();
        }
    }
    std::map<Play, std::vector<std::size_t>> played; // the stations that played it
    for (std::size_t s = 0; s < stations.size(); ++s) {
        stations[s].closeInput();
        ASSERT_EQ(stations[s].waitForExit(), 0);
        int plays = 0;
        for (const QByteArray& line : stations[s].lines()) {
            const QList<QByteArray> words = line.split(' ');
            if (words[0] == "played") {
                ASSERT_EQ(words.size(), 3) << line.constData();
                played[{words[1].toUInt(), words[2]}].push_back(s + 1);
                ++plays;
            } else if (words[0] == "box") {
                // The reminders have no recording: each play says so, after the commit.
                EXPECT_TRUE(line.startsWith("box Error #") && line.endsWith("|MCI Error"))
                    << line.constData();
            } else {
                EXPECT_TRUE(words[0] == "ready" || words[0] == "done") << line.constData();
            }
        }
        std::printf("station %zu played %d of %zu plays\n", s + 1, plays, expected.size());
    }

    for (const Play& play : expected) {
        const auto found = played.find(play);
        ASSERT_NE(found, played.end())
            << "reminder " << play.first << " did not play at " << play.second.constData();
        EXPECT_EQ(found->second.size(), 1u)
            << "reminder " << play.first << " played at " << play.second.constData() << " by "
            << found->second.size() << " stations";
    }
    for (const auto& [play, by] : played) {
        EXPECT_TRUE(expected.count(play) == 1)
            << "reminder " << play.first << " played at " << play.second.constData();
    }
    EXPECT_EQ(scanMark(), lastPlay);

    // Afterwards: those to be deleted are gone, the others have their mirrored values back
    // (those not due today untouched).
    for (const Planned& planned : Reminders) {
        pq::Result row = sql("SELECT date, time, repeatnum FROM reminder WHERE wordid = " +
                             QByteArray::number(planned.id));
        if (planned.deleteAfter) {
            EXPECT_EQ(row.rows(), 0) << "reminder " << planned.id << " was not deleted";
            continue;
        }
        ASSERT_EQ(row.rows(), 1) << "reminder " << planned.id;
        const store::ReminderRecord record = recordOf(planned);
        EXPECT_EQ(row.int32(0, 0), record.date) << "reminder " << planned.id;
        EXPECT_EQ(row.int32(0, 1), record.time) << "reminder " << planned.id;
        EXPECT_EQ(row.int32(0, 2), record.repeatNum) << "reminder " << planned.id;
    }
}

} // namespace
