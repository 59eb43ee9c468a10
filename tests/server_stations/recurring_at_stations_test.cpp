// A recurring reminder on the server, scanned by two stations through two weeks: each
// occurrence plays once in each of its minutes, at one station, and after its last play
// the record moves on to the next occurrence, whichever station played it.
#include "core/date_time.h"
#include "tests/server_stations/stations_fixture.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <array>
#include <map>
#include <set>
#include <utility>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

// A Monday, as the rule's BYDAY=MO,TH needs for the record's first date to be an occurrence
// itself.
const QDate FirstMonday(2026, 6, 1);
const QTime At(7, 30);
constexpr std::uint32_t Id = 21;
constexpr int Repeats = 2;

// The stations get a minute in this form and repeat it in their "done" and "played" lines, which
// are compared as text, so the format must match theirs exactly.
QByteArray minuteText(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::LocalTime)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm"))
        .toLatin1();
}

TEST_F(ServerStationsTest, ARecurringReminderPlaysEachOccurrenceOnceAndMovesOn) {
    store::ReminderRecord record = store::clearedRecord();
    record.wordId = Id;
    store::setWordText(record, QStringLiteral("bins out"));
    record.date = core::dayNumber(FirstMonday);
    record.time = core::timeValue(At);
    record.repeatNum = Repeats;
    record.mirroredDate = record.date;
    record.mirroredTime = record.time;
    record.mirroredRepeatNum = Repeats;
    record.deleteReminder[0] = '0';
    ASSERT_EQ(add(record), 0);
    // The rule's start date and time are the record's own, so both rows describe the same first
    // occurrence, 1 June at 7:30.
    const pq::Result kept =
        sql("INSERT INTO reminder_recurrence (wordid, rule, startdate, starttime) VALUES (" +
            QByteArray::number(Id) + ", convert_to('FREQ=WEEKLY;BYDAY=MO,TH', 'UTF8'), " +
            QByteArray::number(record.date) + ", " + QByteArray::number(record.time) + ")");
    ASSERT_TRUE(kept.isOk());

    std::set<QByteArray> expected;
    std::vector<QByteArray> minutes;
    for (QDate d = FirstMonday; d < FirstMonday.addDays(14); d = d.addDays(1)) {
        // Four minutes on each day, 7:29 to 7:32: the two that may play and one on either side, so
        // an early play or a third one would show. Days without an occurrence are scanned as well,
        // 56 minutes in all.
        for (int m = -1; m <= Repeats; ++m) {
            minutes.push_back(minuteText(d, At.addSecs(m * 60)));
        }
        // Qt counts Monday as 1 and Thursday as 4. The expected minutes are worked out from the
        // calendar here, not from the stored rule, so they check the program's reading of it.
        if (d.dayOfWeek() == 1 || d.dayOfWeek() == 4) {
            for (int k = 0; k < Repeats; ++k) {
                expected.insert(minuteText(d, At.addSecs(k * 60)));
            }
        }
    }
    ASSERT_EQ(expected.size(), 8u); // two Mondays and two Thursdays, two plays each

    std::array<StationProcess, 2> stations;
    for (std::size_t s = 0; s < stations.size(); ++s) {
        ASSERT_TRUE(stations[s].start(stationFolder(QStringLiteral("station%1").arg(s + 1)),
                                      {QStringLiteral("scan-input")}));
    }
    for (StationProcess& station : stations) {
        ASSERT_TRUE(station.waitForLine("ready")) << "a station did not open the reminders";
    }
    // Both stations get the minute before either is waited for, so they compete for it. Waiting
    // for both "done" lines then keeps them in step: no station starts a later minute while the
    // other is still at this one.
    for (const QByteArray& text : minutes) {
        for (StationProcess& station : stations) {
            station.writeLine(text);
        }
        for (StationProcess& station : stations) {
            ASSERT_TRUE(station.waitForLine("done " + text)) << "no scan of " << text.constData();
        }
    }
    std::map<QByteArray, int> played; // minute: how many stations played it
    for (StationProcess& station : stations) {
        station.closeInput();
        ASSERT_EQ(station.waitForExit(), 0);
        for (const QByteArray& line : station.lines()) {
            // Splitting an empty line still gives one empty word, so words[0] exists for any line.
            const QList<QByteArray> words = line.split(' ');
            if (words[0] == "played") {
                // A play reads "played 21 2026-06-01T07:30"; the size is checked before the words
                // after the first are used.
                ASSERT_EQ(words.size(), 3) << line.constData();
                EXPECT_EQ(words[1].toUInt(), Id);
                ++played[words[2]];
            }
        }
    }
    std::set<QByteArray> playedMinutes;
    // Two checks are needed: the count finds a minute that was played twice, and comparing the
    // sets finds one that was left out or should not have played.
    for (const auto& [minute, by] : played) {
        playedMinutes.insert(minute);
        EXPECT_EQ(by, 1) << minute.constData() << " played by " << by << " stations";
    }
    EXPECT_EQ(playedMinutes, expected);

    // At the next occurrence, the Monday after the two weeks, with every play to come.
    pq::Result row =
        sql("SELECT date, mirroreddate, time, repeatnum FROM reminder WHERE wordid = " +
            QByteArray::number(Id));
    ASSERT_EQ(row.rows(), 1);
    // The last occurrence played is Thursday 11 June, so the next is Monday 15 June, 14 days after
    // the first. The mirrored date must have moved along with the date, while the time stays 7:30
    // and the repeat count is back at 2.
    EXPECT_EQ(row.int32(0, 0), core::dayNumber(FirstMonday.addDays(14)));
    EXPECT_EQ(row.int32(0, 1), core::dayNumber(FirstMonday.addDays(14)));
    EXPECT_EQ(row.int32(0, 2), core::timeValue(At));
    EXPECT_EQ(row.int32(0, 3), Repeats);
}

} // namespace
