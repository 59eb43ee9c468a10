// The figures of an office's stations on one server: station processes of the bench
// itself (bench/claim_station.h) on a private server (bench/pg_server.h), all scanning the
// same minutes at once as their list windows' minute timers fire together.
//   pg_claim_round_100_stations_ms: 100 stations, a minute with 20 due reminders, from the
//     moment the minute is handed to them until every one is done; every reminder must play
//     exactly once (the set fails otherwise);
//   pg_failed_locks_per_minute_100_stations: the server's "could not obtain lock" errors of
//     that minute;
//   pg_round_cost_per_station_<n>_ms: the server's processor time (its sessions' user and
//     system time) per station and minute, for minutes with nothing due, at 10 and at 100
//     stations;
//   pg_fanout_p95_100_watchers_ms: 100 stations watching for changes as their list windows
//     do, then one reminder added by the bench: the 95th percentile over the stations of the
//     time from the start of the write until a station's change mark moved, by the wall
//     clock (the median of a few rounds). Goal: under 300 ms. Every station must see the
//     write (the set fails otherwise).
#include "bench/change_watcher.h"
#include "bench/figures.h"
#include "bench/list_window.h"
#include "bench/pg_server.h"

#include "core/date_time.h"
#include "core/thread.h"
#include "stations/server_store.h"
#include "store/reminder_file.h"
#include "store/store_context.h"
#include "tests/support/kit/event_loop_wait.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTime>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vocalert::bench {

namespace {

constexpr const char* Set = "pg_stations";
constexpr int Stations = 100;
constexpr int DueReminders = 20;
// The kernel counts a process's processor time in clock ticks (10 ms): enough quiet minutes
// that the sessions' time over them is many ticks, not a few.
constexpr int QuietMinutes = 50;
constexpr int FanoutRounds = 5;
// A hundred Qt programs starting on a busy two-core machine take a while.
constexpr int StationWaitMs = 300000;
const QDate Day(2026, 3, 10);

QByteArray minuteText(int hour, int minute) {
    return QDateTime(Day, QTime(hour, minute), Qt::LocalTime)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm"))
        .toLatin1();
}

// The processor time of a process so far (user and system), in milliseconds.
std::optional<double> cpuMs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return std::nullopt;
    }
    return double(fields[11].toLongLong() + fields[12].toLongLong()) * 1000.0 /
           double(sysconf(_SC_CLK_TCK));
}

class Station {
public:
    bool start(const QByteArray& conninfo) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VOCALERT_BENCH_CONNINFO"), QString::fromUtf8(conninfo));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { read(); });
        process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("station")});
        return process_.waitForStarted(StationWaitMs);
    }
    ~Station() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    void write(const QByteArray& line) { process_.write(line + '\n'); }
    // The first line from `from` on that starts with `prefix`, or -1.
    qsizetype find(const QByteArray& prefix, qsizetype from = 0) const {
        for (qsizetype i = from; i < lines_.size(); ++i) {
            if (lines_[i].startsWith(prefix)) {
                return i;
            }
        }
        return -1;
    }
    const QList<QByteArray>& lines() const { return lines_; }
    bool running() const { return process_.state() == QProcess::Running; }

private:
    void read() {
        partial_ += process_.readAllStandardOutput();
        for (qsizetype end = partial_.indexOf('\n'); end >= 0; end = partial_.indexOf('\n')) {
            lines_.push_back(partial_.left(end).trimmed());
            partial_.remove(0, end + 1);
        }
    }

    QProcess process_;
    QByteArray partial_;
    QList<QByteArray> lines_;
};

// Waits, sleeping between events, until every station of `stations` has a line starting
// with `prefix` after its `from`; false when one ended or the wait ran out.
bool waitAll(std::vector<std::unique_ptr<Station>>& stations, std::size_t count,
             const QByteArray& prefix, const std::vector<qsizetype>& from) {
    QTimer tick; // wakes the wait up now and then to look at the clock
    tick.start(100);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        bool all = true;
        for (std::size_t s = 0; s < count; ++s) {
            if (stations[s]->find(prefix, from[s]) < 0) {
                all = false;
                if (!stations[s]->running()) {
                    return false;
                }
            }
        }
        if (all) {
            return true;
        }
        if (waited.elapsed() > StationWaitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

std::vector<qsizetype> ends(const std::vector<std::unique_ptr<Station>>& stations) {
    std::vector<qsizetype> out;
    for (const auto& station : stations) {
        out.push_back(station->lines().size());
    }
    return out;
}

// Hands `minute` to the first `count` stations at once; the milliseconds until every one
// is done, or nothing.
std::optional<double> round(std::vector<std::unique_ptr<Station>>& stations, std::size_t count,
                            const QByteArray& minute) {
    const std::vector<qsizetype> from = ends(stations);
    QElapsedTimer clock;
    clock.start();
    for (std::size_t s = 0; s < count; ++s) {
        stations[s]->write(minute);
    }
    if (!waitAll(stations, count, "done " + minute, from)) {
        return std::nullopt;
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

int countFailedLocks(const QByteArray& log) {
    return int(log.count("could not obtain lock"));
}

// Adds a reminder on a day that no scan reaches, through the store as a window would.
bool addReminder(core::Thread& thread, std::uint32_t wordId) {
    store::ReminderFile file(thread);
    file.record() = store::clearedRecord();
    file.record().wordId = wordId;
    store::setWordText(file.record(), QStringLiteral("written %1").arg(wordId));
    file.record().date = core::dayNumber(Day.addDays(30));
    file.record().time = core::timeValue(QTime(12, 0));
    file.record().repeatNum = 1;
    testing::finish(file.add());
    return core::errorCode() == 0;
}

// The 95th percentile of `values` (nearest rank).
double percentile95(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(0.95 * double(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

// One round of the fan-out: every station watches, the bench writes once; the 95th
// percentile of the milliseconds from the write's start until each saw it, or nothing (and
// the set failed).
std::optional<double> fanoutRound(std::vector<std::unique_ptr<Station>>& stations,
                                  core::Thread& thread, std::uint32_t wordId) {
    const std::vector<qsizetype> from = ends(stations);
    for (const auto& station : stations) {
        station->write("watch");
    }
    if (!waitAll(stations, stations.size(), "watching", from)) {
        figuresFailed(Set, QStringLiteral("a station did not start watching"));
        return std::nullopt;
    }
    for (std::size_t s = 0; s < stations.size(); ++s) {
        if (stations[s]->find("seen ", from[s]) >= 0) {
            figuresFailed(Set, QStringLiteral("a station saw a change before the write"));
            return std::nullopt;
        }
    }
    const long long written = wallClockUs();
    if (!addReminder(thread, wordId)) {
        figuresFailed(Set, QStringLiteral("the watched write failed"));
        return std::nullopt;
    }
    if (!waitAll(stations, stations.size(), "seen ", from)) {
        figuresFailed(Set, QStringLiteral("a station ended while it watched"));
        return std::nullopt;
    }
    std::vector<double> delays;
    for (std::size_t s = 0; s < stations.size(); ++s) {
        const QByteArray seen = stations[s]->lines()[stations[s]->find("seen ", from[s])];
        bool number = false;
        const long long at = seen.mid(5).toLongLong(&number);
        if (!number) {
            figuresFailed(Set, QStringLiteral("a station never saw the write"));
            return std::nullopt;
        }
        delays.push_back(double(at - written) / 1000.0);
    }
    return percentile95(delays);
}

} // namespace

VOCALERT_FIGURES(pg_stations) {
    static_cast<void>(folder);
    PgServer server(Stations + 20);
    if (!server.started()) {
        figuresFailed(Set, QStringLiteral("the server did not start: ") + server.problem());
        return;
    }
    // This program makes the tables and the minute's due reminders.
    stations::ServerStore own(QString::fromUtf8(server.conninfo()));
    store::Status opened = own.open();
    if (opened.is(core::ErrorCode::FileNotFound)) {
        static_cast<void>(own.create());
        opened = own.open();
    }
    if (!opened.ok()) {
        figuresFailed(Set, QStringLiteral("the server did not open: ") + opened.error().driverText);
        return;
    }
    core::Thread thread(1, 0);
    store::handStore(thread, own);
    for (int id = 1; id <= DueReminders; ++id) {
        store::ReminderFile file(thread);
        file.record() = store::clearedRecord();
        file.record().wordId = std::uint32_t(id);
        store::setWordText(file.record(), QStringLiteral("due %1").arg(id));
        file.record().date = core::dayNumber(Day);
        file.record().time = core::timeValue(QTime(12, 0));
        file.record().repeatNum = 1;
        file.record().mirroredDate = file.record().date;
        file.record().mirroredTime = file.record().time;
        file.record().mirroredRepeatNum = 1;
        testing::finish(file.add());
        if (core::errorCode() != 0) {
            figuresFailed(Set, QStringLiteral("a due reminder was not added"));
            return;
        }
    }

    std::vector<std::unique_ptr<Station>> stations;
    for (int s = 0; s < Stations; ++s) {
        stations.push_back(std::make_unique<Station>());
        if (!stations.back()->start(server.conninfo())) {
            figuresFailed(Set, QStringLiteral("a station did not start"));
            return;
        }
    }
    if (!waitAll(stations, stations.size(), "ready", std::vector<qsizetype>(stations.size(), 0))) {
        figuresFailed(Set, QStringLiteral("a station did not open the reminders"));
        return;
    }
    std::vector<qint64> backends;
    for (const auto& station : stations) {
        backends.push_back(
            station->lines()[station->find("ready")].split(' ').value(1).toLongLong());
    }

    // Minutes with nothing due, at 10 stations and at 100.
    int minute = 0;
    for (const std::size_t count : {std::size_t(10), std::size_t(Stations)}) {
        static_cast<void>(round(stations, count, minuteText(10, minute++))); // a first scan
        double before = 0;
        for (std::size_t s = 0; s < count; ++s) {
            before += cpuMs(backends[s]).value_or(0);
        }
        for (int m = 0; m < QuietMinutes; ++m) {
            if (!round(stations, count, minuteText(10, minute++))) {
                figuresFailed(Set, QStringLiteral("a station did not scan a quiet minute"));
                return;
            }
        }
        double after = 0;
        for (std::size_t s = 0; s < count; ++s) {
            after += cpuMs(backends[s]).value_or(0);
        }
        const QByteArray name =
            "pg_round_cost_per_station_" + QByteArray::number(qulonglong(count)) + "_ms";
        printFigure(name.constData(), (after - before) / double(count) / QuietMinutes, "ms");
    }

    // The minute with 20 due: each plays once, at one of the hundred.
    const int failedBefore = countFailedLocks(server.log());
    const std::vector<qsizetype> from = ends(stations);
    const std::optional<double> claimed = round(stations, stations.size(), minuteText(12, 0));
    if (!claimed) {
        figuresFailed(Set, QStringLiteral("a station did not scan the due minute"));
        return;
    }
    std::map<std::uint32_t, int> plays;
    for (std::size_t s = 0; s < stations.size(); ++s) {
        const QList<QByteArray>& lines = stations[s]->lines();
        for (qsizetype i = from[s]; i < lines.size(); ++i) {
            if (lines[i].startsWith("played ")) {
                ++plays[lines[i].split(' ').value(1).toUInt()];
            }
        }
    }
    for (int id = 1; id <= DueReminders; ++id) {
        if (plays[std::uint32_t(id)] != 1) {
            figuresFailed(Set, QStringLiteral("reminder %1 played %2 times")
                                   .arg(id)
                                   .arg(plays[std::uint32_t(id)]));
            return;
        }
    }
    printFigure("pg_claim_round_100_stations_ms", *claimed, "ms");
    printFigure("pg_failed_locks_per_minute_100_stations",
                countFailedLocks(server.log()) - failedBefore, "");

    // One write, seen by a hundred watching stations.
    std::vector<double> fanouts;
    for (int r = 0; r < FanoutRounds; ++r) {
        const std::optional<double> p95 =
            fanoutRound(stations, thread, std::uint32_t(DueReminders + 1 + r));
        if (!p95) {
            return;
        }
        fanouts.push_back(*p95);
    }
    printFigure("pg_fanout_p95_100_watchers_ms", median(fanouts), "ms");
    own.close();
}

} // namespace vocalert::bench
