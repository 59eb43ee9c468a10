// A week of minute ticks, as a list window's timer gives them, over both daylight-saving
// changes of 2026 in Berlin (3.5 days round each), with an early tick, late ticks and a
// suspend of 20 minutes. Every reminder due in a scanned minute plays once, in that minute;
// those due while the machine slept or a tick came too late do not play later; the
// minutes the spring jump skips play right after it; the hour repeated in autumn plays
// nothing twice.
//
// What should play comes from a small model of the reminders, run over the minutes the
// schedule below scans; the real scan, on a real file, must play exactly that.
#include "core/date_time.h"
#include "tests/scan/scan_fixture.h"

#include <map>
#include <random>
#include <set>
#include <tuple>

using namespace vocalert;
using namespace vocalert::testing;
using scheduler::DueReminderScan;
using scheduler::WallMinute;

namespace {

constexpr qint64 MsPerMinute = 60000;

QDateTime utc(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

WallMinute wall(const QDateTime& moment) {
    return scheduler::wallMinuteOf(moment);
}

WallMinute wallAt(int year, int month, int day, int hour, int minute) {
    return {dayOf(year, month, day), hour * 60 + minute};
}

// One tick: where the clock stands, the minute the tick carries, and the wall-clock
// minutes it should scan.
struct Tick {
    QDateTime at;
    QDateTime minute;
    std::vector<WallMinute> scans;
};

// Real-time moments (UTC) of the schedule's irregular ticks.
struct Schedule {
    QDateTime from;
    QDateTime to;
    QDateTime earlyTick;    // fires 300 ms before its minute
    QDateTime earlyRescan;  // fires 200 ms early, carrying the minute before (already scanned)
    QDateTime lateInMinute; // delivered 45 s into its minute
    QDateTime lateSpill;    // delivered 80 s late: its minute is lost, the next one scanned
    QDateTime suspendFrom;  // the machine sleeps for 20 minutes
    QDateTime springJump;   // the first tick after 02:00 CET became 03:00 CEST
};

std::vector<Tick> ticksOf(const Schedule& s) {
    std::vector<Tick> ticks;
    qint64 highestWall = -1;
    auto scanned = [&](const QDateTime& minute) {
        const WallMinute w = wall(minute);
        if (w.index() <= highestWall) {
            return std::vector<WallMinute>{}; // the repeated autumn hour: already scanned
        }
        highestWall = w.index();
        return std::vector<WallMinute>{w};
    };
    const QDateTime suspendTo = s.suspendFrom.addSecs(20 * 60);
    for (QDateTime u = s.from; u < s.to; u = u.addMSecs(MsPerMinute)) {
        if (u >= s.suspendFrom && u < suspendTo) {
            continue;
        }
        if (u == suspendTo) {
            // On waking the timer armed for the suspend's first minute fires at once.
            ticks.push_back({u.addSecs(17), s.suspendFrom, scanned(u)});
        } else if (u == s.lateSpill) {
            ticks.push_back({u.addSecs(80), u, scanned(u.addMSecs(MsPerMinute))});
            u = u.addMSecs(MsPerMinute); // the timer is armed for the minute after
        } else if (u == s.lateInMinute) {
            ticks.push_back({u.addSecs(45), u, scanned(u)});
        } else if (u == s.earlyTick) {
            ticks.push_back({u.addMSecs(-300), u, scanned(u)});
        } else if (u == s.earlyRescan) {
            ticks.push_back({u.addMSecs(-200), u.addMSecs(-MsPerMinute), {}});
            ticks.push_back({u.addMSecs(40), u, scanned(u)});
        } else if (u == s.springJump) {
            std::vector<WallMinute> minutes;
            for (qint64 m = highestWall + 1; m < wall(u).index(); ++m) {
                minutes.push_back(WallMinute::fromIndex(m));
            }
            EXPECT_EQ(minutes.size(), 60u) << "the spring jump is not where the schedule has it";
            const std::vector<WallMinute> own = scanned(u);
            minutes.insert(minutes.end(), own.begin(), own.end());
            ticks.push_back({u.addMSecs(40), u, minutes});
        } else {
            ticks.push_back({u.addMSecs(40), u, scanned(u)});
        }
    }
    return ticks;
}

// The model of a reminder: what the scan does to it, written out on its own.
struct Model {
    std::uint32_t id = 0;
    std::int64_t date = 0;
    std::int64_t time = 0;
    int repeats = 0;
    bool deleteAfter = false;
    std::int64_t mirroredDate = 0;
    std::int64_t mirroredTime = 0;
    int mirroredRepeats = 0;
    bool deleted = false;

    bool dueIn(WallMinute w) const {
        if (deleted || repeats == 0 || time < 1) {
            return false;
        }
        const std::int64_t day = (time - 1) / core::TimeUnitsPerDay;
        const std::int64_t minute = ((time - 1) % core::TimeUnitsPerDay) / 6000;
        return minute == w.minuteOfDay && ((date > 0 && date + day == w.day) || date == 0);
    }
    void played() {
        --repeats;
        time += 6000;
        if (repeats == 0) {
            if (deleteAfter) {
                deleted = true;
            } else {
                date = mirroredDate;
                time = mirroredTime;
                repeats = mirroredRepeats;
            }
        }
    }
};

using Play = std::tuple<std::size_t, std::uint32_t, qint64>; // tick, reminder, wall minute

class ScanWeek : public ScanTest {
protected:
    std::vector<Model> models;
    std::uint32_t nextId = 1;
    std::mt19937 random{2026};

    std::uint32_t remind(WallMinute at, int repeats, bool daily = false, bool deleteAfter = false) {
        const std::uint32_t id = nextId++;
        const std::int32_t date = daily ? 0 : at.day;
        const std::int32_t time = at.firstTimeValue();
        add({.id = id,
             .word = QStringLiteral("reminder %1").arg(id),
             .date = date,
             .time = time,
             .repeats = repeats,
             .deleteAfter = deleteAfter});
        models.push_back({id, date, time, repeats, deleteAfter, date, time, repeats});
        return id;
    }

    // Reminders at random minutes of a period, with one to three plays.
    void remindAtRandom(const Schedule& s, int count) {
        const qint64 minutes = s.from.msecsTo(s.to) / MsPerMinute;
        for (int i = 0; i < count; ++i) {
            const QDateTime at = s.from.addMSecs(
                std::uniform_int_distribution<qint64>(0, minutes - 1)(random) * MsPerMinute);
            remind(wall(at), std::uniform_int_distribution<int>(1, 3)(random), i % 10 == 0,
                   i % 2 == 0);
        }
    }

    // Runs the ticks on the scan; returns what played, and what the model says should.
    std::pair<std::vector<Play>, std::vector<Play>> run(DueReminderScan& scan,
                                                        const std::vector<Tick>& ticks) {
        std::vector<Play> played;
        std::vector<Play> expected;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            for (const WallMinute w : ticks[i].scans) {
                for (Model& m : models) {
                    if (m.dueIn(w)) {
                        expected.emplace_back(i, m.id, w.index());
                        m.played();
                    }
                }
            }
            const scheduler::ScanReport report = tick(scan, ticks[i].at, ticks[i].minute);
            for (const scheduler::PlayedReminder& p : report.plays) {
                played.emplace_back(i, p.wordId, p.minute.index());
            }
            EXPECT_TRUE(scan.TimerRefreshPending);
            scan.TimerRefreshPending = false;
        }
        return {played, expected};
    }

    static std::set<std::pair<std::uint32_t, qint64>> playedOnce(const std::vector<Play>& plays) {
        std::set<std::pair<std::uint32_t, qint64>> once;
        for (const auto& [tick, id, minute] : plays) {
            EXPECT_TRUE(once.insert({id, minute}).second)
                << "reminder " << id << " played twice in minute " << minute;
        }
        return once;
    }
};

bool playedIn(const std::vector<Play>& plays, std::uint32_t id, WallMinute w) {
    return std::any_of(plays.begin(), plays.end(), [&](const Play& p) {
        return std::get<1>(p) == id && std::get<2>(p) == w.index();
    });
}

TEST_F(ScanWeek, EveryReminderDueInAScannedMinutePlaysOnceInThatMinute) {
    // Spring: Friday 27 March to Monday noon; 02:00 CET on Sunday 29 March is 01:00 UTC.
    const Schedule spring{
        .from = utc(2026, 3, 26, 23, 0),      // Friday 00:00 CET
        .to = utc(2026, 3, 30, 10, 0),        // Monday 12:00 CEST
        .earlyTick = utc(2026, 3, 27, 9, 15), // 10:15 CET
        .earlyRescan = utc(2026, 3, 27, 10, 30),
        .lateInMinute = utc(2026, 3, 28, 8, 30),
        .lateSpill = utc(2026, 3, 28, 8, 0),    // 09:00 CET is lost, 09:01 scanned
        .suspendFrom = utc(2026, 3, 28, 13, 0), // 14:00 to 14:20 CET
        .springJump = utc(2026, 3, 29, 1, 0),   // 03:00 CEST
    };
    // Autumn: Friday noon to Tuesday 00:00; 03:00 CEST on Sunday 25 October is 01:00 UTC.
    const Schedule autumn{
        .from = utc(2026, 10, 23, 10, 0),
        .to = utc(2026, 10, 26, 23, 0),
    };

    // Named reminders at the places that matter, then many at random.
    const std::uint32_t earlyOne = remind(wallAt(2026, 3, 27, 10, 15), 1);
    const std::uint32_t rescanOne = remind(wallAt(2026, 3, 27, 11, 29), 1);
    const std::uint32_t afterRescan = remind(wallAt(2026, 3, 27, 11, 30), 2);
    const std::uint32_t lostToTheLateTick = remind(wallAt(2026, 3, 28, 9, 0), 1);
    const std::uint32_t afterTheLateTick = remind(wallAt(2026, 3, 28, 9, 1), 1);
    const std::uint32_t lateInItsMinute = remind(wallAt(2026, 3, 28, 9, 30), 1);
    const std::uint32_t asleep = remind(wallAt(2026, 3, 28, 14, 5), 1);
    const std::uint32_t asleepAcrossWaking = remind(wallAt(2026, 3, 28, 14, 18), 3);
    const std::uint32_t onWaking = remind(wallAt(2026, 3, 28, 14, 20), 1);
    const std::uint32_t inTheJump = remind(wallAt(2026, 3, 29, 2, 30), 1);
    const std::uint32_t intoTheJump = remind(wallAt(2026, 3, 29, 1, 59), 3);
    const std::uint32_t dailyInBothHours = remind(wallAt(2026, 3, 29, 2, 40), 1, true);
    const std::uint32_t dailyAtSeven = remind(wallAt(2026, 3, 27, 7, 0), 2, true);
    const std::uint32_t dailyPastMidnight = remind(wallAt(2026, 3, 27, 23, 59), 2, true);
    const std::uint32_t autumnFirstHour = remind(wallAt(2026, 10, 25, 2, 10), 1);
    const std::uint32_t autumnRepeats = remind(wallAt(2026, 10, 25, 2, 58), 3, false, true);
    remindAtRandom(spring, 80);
    remindAtRandom(autumn, 80);

    DueReminderScan springWindow(thread);
    auto [played, expected] = run(springWindow, ticksOf(spring));
    // The list window is closed over the summer and opened again in October.
    DueReminderScan autumnWindow(thread);
    auto [playedLater, expectedLater] = run(autumnWindow, ticksOf(autumn));
    played.insert(played.end(), playedLater.begin(), playedLater.end());
    expected.insert(expected.end(), expectedLater.begin(), expectedLater.end());

    EXPECT_EQ(played, expected);
    const auto once = playedOnce(played);
    EXPECT_GT(once.size(), 250u);

    // The places that matter, one by one.
    EXPECT_TRUE(playedIn(played, earlyOne, wallAt(2026, 3, 27, 10, 15)));
    EXPECT_TRUE(playedIn(played, rescanOne, wallAt(2026, 3, 27, 11, 29)));
    EXPECT_TRUE(playedIn(played, afterRescan, wallAt(2026, 3, 27, 11, 31)));
    EXPECT_FALSE(stored(lostToTheLateTick) && stored(lostToTheLateTick)->repeatNum == 0);
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [&](const Play& p) { return std::get<1>(p) == lostToTheLateTick; }),
              0);
    EXPECT_TRUE(playedIn(played, afterTheLateTick, wallAt(2026, 3, 28, 9, 1)));
    EXPECT_TRUE(playedIn(played, lateInItsMinute, wallAt(2026, 3, 28, 9, 30)));
    for (const std::uint32_t id : {asleep, asleepAcrossWaking}) {
        EXPECT_EQ(std::count_if(played.begin(), played.end(),
                                [&](const Play& p) { return std::get<1>(p) == id; }),
                  0)
            << "reminder " << id << " was due during the suspend and played later";
    }
    EXPECT_TRUE(playedIn(played, onWaking, wallAt(2026, 3, 28, 14, 20)));
    // The jump's minutes played in the scan right after it (its tick at 03:00 CEST).
    const auto jumpTick = std::find_if(played.begin(), played.end(),
                                       [&](const Play& p) { return std::get<1>(p) == inTheJump; });
    ASSERT_NE(jumpTick, played.end()) << "02:30 on the day of the spring jump never played";
    EXPECT_EQ(std::get<2>(*jumpTick), wallAt(2026, 3, 29, 2, 30).index());
    for (const WallMinute w :
         {wallAt(2026, 3, 29, 1, 59), wallAt(2026, 3, 29, 2, 0), wallAt(2026, 3, 29, 2, 1)}) {
        EXPECT_TRUE(playedIn(played, intoTheJump, w));
    }
    EXPECT_TRUE(playedIn(played, dailyInBothHours, wallAt(2026, 3, 29, 2, 40)));
    EXPECT_TRUE(playedIn(played, dailyInBothHours, wallAt(2026, 10, 25, 2, 40)));
    EXPECT_TRUE(playedIn(played, dailyAtSeven, wallAt(2026, 3, 28, 7, 1)));
    EXPECT_TRUE(playedIn(played, dailyPastMidnight, wallAt(2026, 3, 28, 0, 0)));
    EXPECT_TRUE(playedIn(played, autumnFirstHour, wallAt(2026, 10, 25, 2, 10)));
    // Two plays in the first 02:58 and 02:59, the third at 03:00 CET, an hour later.
    EXPECT_TRUE(playedIn(played, autumnRepeats, wallAt(2026, 10, 25, 3, 0)));
    EXPECT_FALSE(stored(autumnRepeats)) << "the last play did not delete it";
}

} // namespace
