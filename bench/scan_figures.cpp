// Figures of the minute scan (scheduler/due_reminder_scan.h), each from the real scan on a
// real file: a minute with nothing due in 100,000 and in 1,000,000 reminders (to set beside
// sqlite_read_100k_ms, the bare reading of every record that a scan without the date
// key's look-up would do), a minute with 100 reminders due in 1,000,000, the fsyncs of each, and
// the delay from a minute's start to the first sound of a reminder due in it, heard at the test
// sound server's speaker: the runtime's minute timer, the scan, the sound stream's start and the
// server, up to the moment the sound passes the speaker's monitor. The scans of 1,000,000
// are also measured on the same records on a PostgreSQL server (bench/pg_figures.h), and
// again with 100,000 of them recurring, beside the move of one recurring reminder to its
// next occurrence (bench/recurrence_rounds.h).
#include "bench/figures.h"
#include "bench/minute_scan_rounds.h"
#include "bench/pg_figures.h"
#include "bench/recurrence_rounds.h"
#include "bench/sync_counter.h"
#include "core/date_time.h"
#include "core/error_state.h"
#include "core/minute_timer.h"
#include "core/testing/test_clock.h"
#include "core/thread.h"
#include "runtime/message_box.h"
#include "scheduler/due_reminder_scan.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "store/reminder_store.h"
#include "store/store_context.h"
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/kit/wave_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace vocalert;

namespace {

using store::ReminderStore;

using bench::FirstFreeMinute;
using bench::FreeMinutes;
const QDate Today = bench::ScanDay;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Reminders on the 400 days round today (so the dated ranges of every day a time can have
// run into hold records), one in a hundred daily, at every minute but the free ones.
bool fill(core::Thread& thread, int count) {
    const std::int32_t today = core::dayNumber(Today);
    store::ReminderFile file(thread);
    if (!file.tryBeginTransaction().ok()) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        int minute = int((qint64(i) * 7) % 1440);
        if (minute >= FirstFreeMinute && minute < FirstFreeMinute + FreeMinutes) {
            minute += FreeMinutes;
        }
        file.clear();
        file.record().wordId = std::uint32_t(i + 1);
        store::setWaveFileText(file.record(),
                               QStringLiteral("REM%1.WAV").arg(i + 1, 5, 10, QLatin1Char('0')));
        file.record().repeatNum = 1;
        file.record().date = i % 100 == 0 ? 0 : today - 200 + i % 400;
        file.record().time = minute * core::TimeUnitsPerMinute + 1 + i % 6000;
        testing::finish(file.add());
        if (core::errorCode() != 0) {
            return false;
        }
    }
    testing::finish(file.commit());
    return core::errorCode() == 0;
}

// -- The first sound of a minute -----------------------------------------------------------

constexpr int CaptureRate = 11025;

// The speaker's monitor, recorded as it arrives, with the moment each piece arrived.
class SpeakerMonitor {
public:
    explicit SpeakerMonitor(const QElapsedTimer& clock) : clock_(clock) {
        QObject::connect(&parec_, &QProcess::readyReadStandardOutput, [this] {
            bytes_ += parec_.readAllStandardOutput();
            arrivals_.push_back({clock_.nsecsElapsed(), bytes_.size() / 2});
        });
    }
    ~SpeakerMonitor() {
        parec_.kill();
        parec_.waitForFinished(2000);
    }
    bool start() {
        parec_.start(QStringLiteral("parec"),
                     {QStringLiteral("-d"), QStringLiteral("spk.monitor"),
                      QStringLiteral("--format=s16le"),
                      QStringLiteral("--rate=%1").arg(CaptureRate), QStringLiteral("--channels=1"),
                      QStringLiteral("--latency-msec=20")});
        if (!parec_.waitForStarted(3000)) {
            return false;
        }
        return testing::spinUntil([this] { return !bytes_.isEmpty(); }, 3000);
    }
    // When the first sample louder than silence after `fromNs` passed the monitor, in the
    // clock's nanoseconds: the arrival of its piece less the samples behind it.
    std::optional<qint64> firstSoundAfter(qint64 fromNs) const {
        const auto* samples = reinterpret_cast<const qint16*>(bytes_.constData());
        const qsizetype count = bytes_.size() / 2;
        qsizetype begin = 0;
        for (const auto& [at, end] : arrivals_) {
            if (at >= fromNs) {
                break;
            }
            begin = end;
        }
        for (qsizetype i = begin; i < count; ++i) {
            if (std::abs(samples[i]) > 8000) {
                for (const auto& [at, end] : arrivals_) {
                    if (end > i) {
                        return at - qint64(double(end - i) * 1e9 / CaptureRate);
                    }
                }
            }
        }
        return std::nullopt;
    }

private:
    const QElapsedTimer& clock_;
    QProcess parec_;
    QByteArray bytes_;
    std::vector<std::pair<qint64, qsizetype>> arrivals_;
};

void onsetFigures(core::Thread& thread) {
    testing::writeEightBitWave(QStringLiteral("REM00001.WAV"),
                               testing::eightBitSine(1000, 0.5, 0.5, CaptureRate), CaptureRate);
    QElapsedTimer clock;
    clock.start();
    SpeakerMonitor monitor(clock);
    if (!monitor.start()) {
        bench::figuresFailed("scan", QStringLiteral("parec does not record the speaker's monitor"));
        return;
    }
    scheduler::DueReminderScan scan(thread);
    std::vector<double> onsets;
    for (int round = 0; round < 7; ++round) {
        const QDateTime minute = bench::minuteOfScanDay(FirstFreeMinute + round);
        {
            store::ReminderFile file(thread);
            file.clear();
            file.record().wordId = std::uint32_t(round + 1);
            store::setWaveFileText(file.record(), QStringLiteral("REM00001.WAV"));
            file.record().repeatNum = 1;
            file.record().date = core::dayNumber(Today);
            file.record().time = minute.time().msecsSinceStartOfDay() / 10 + 1;
            testing::finish(file.add());
        }
        // The clock runs towards the minute, and a list window's minute timer (the
        // runtime's own) ticks just after the minute begins.
        core::setTestClock(minute.addMSecs(-1500), true);
        const qint64 minuteStartNs = clock.nsecsElapsed() + 1500 * 1000000LL;
        std::optional<QCoro::Task<>> running;
        core::MinuteTimer timer(
            [&](const QDateTime& tick) {
                if (!running) {
                    running.emplace(scan.PlayDueReminders(tick));
                }
            },
            nullptr);
        // Three seconds on purpose: the clock passes the minute's start, the timer ticks
        // and the sound plays.
        testing::spinFor(3000);
        if (!running || scan.lastReport().plays.size() != 1 ||
            scan.lastReport().plays[0].mciResult != 0) {
            bench::figuresFailed(
                "scan", QStringLiteral("the reminder of round %1 did not play").arg(round));
            continue;
        }
        if (const std::optional<qint64> heard = monitor.firstSoundAfter(minuteStartNs)) {
            onsets.push_back(double(*heard - minuteStartNs) / 1e6);
        }
    }
    if (onsets.empty()) {
        bench::figuresFailed("scan", QStringLiteral("no reminder was heard"));
        return;
    }
    bench::printFigure("play_onset_ms", median(onsets), "ms");
}

// A private sound server (scripts/sound-server.sh) in `dir`; false when it does not start.
bool startSoundServer(const QString& dir) {
    QProcess script;
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(VOCALERT_SOURCE_DIR "/scripts/sound-server.sh"),
                  QStringLiteral("start"), dir});
    if (!script.waitForFinished(30000) || script.exitCode() != 0) {
        return false;
    }
    // It prints the two variables a client needs; Qt reads them when it first looks for a
    // sound device, which nothing has done before this point.
    for (const QByteArray& line : script.readAllStandardOutput().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0) {
            qputenv(line.left(equals).constData(), line.mid(equals + 1));
        }
    }
    return true;
}

void stopSoundServer(const QString& dir) {
    QProcess::execute(QStringLiteral("bash"),
                      {QStringLiteral(VOCALERT_SOURCE_DIR "/scripts/sound-server.sh"),
                       QStringLiteral("stop"), dir});
}

bool freshFile(ReminderStore& store, const QString& dir) {
    QDir().mkpath(dir);
    QDir::setCurrent(dir);
    // The first open of the file checks it in the background; writes wait for that check.
    return store.create().ok() && store.open().ok() &&
           (!store.checking() ||
            testing::finishWith(shell::settleFileCheck(store, store.checkSerial())));
}

} // namespace

VOCALERT_FIGURES(scan) {
    const QString previous = QDir::currentPath();
    // No desktop notifications from the figures: the scan finds no session bus.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    const QString soundDir = folder + QStringLiteral("/sound");
    const bool sound = startSoundServer(soundDir);
    if (!sound) {
        bench::figuresFailed(
            "scan", QStringLiteral("the test sound server did not start: no play_onset_ms"));
    }
    int boxes = 0;
    runtime::setMessageBoxResponder(
        [&boxes](runtime::MessageBoxRequest) -> QCoro::Task<runtime::Button> {
            ++boxes;
            co_return runtime::Button::Ok;
        });
    const bench::SyncCounter counter;
    // The reminder file of these figures, handed to the thread that reads it.
    ReminderStore store;
    // Declared after the store: the thread's cursors read through it to their end.
    core::Thread thread(1, 0);
    store::handStore(thread, store);

    if (sound && freshFile(store, folder + QStringLiteral("/onset"))) {
        onsetFigures(thread);
    }
    store.close();

    if (freshFile(store, folder + QStringLiteral("/100k")) && fill(thread, 100000)) {
        bench::idleScanFigures(thread, counter, "scan", "minute_scan_100k_ms", nullptr);
    } else {
        bench::figuresFailed("scan", QStringLiteral("could not fill the 100,000-record file"));
    }
    store.close();

    if (freshFile(store, folder + QStringLiteral("/1m")) && fill(thread, 1000000)) {
        bench::PgFigures pg("scan", bench::PgFigures::Records::ScanFile, 1000000, store);
        bench::idleScanFigures(thread, counter, "scan", "minute_scan_1m_ms",
                               "minute_scan_idle_fsyncs");
        pg.idleScanFigure(thread, counter);
        // The same scans with every tenth reminder recurring (before any is due in the free
        // minutes): the rules are read only after a reminder's last play, so a minute with
        // nothing due reads none.
        if (bench::addRecurrences(thread, 100000)) {
            bench::idleScanFigures(thread, counter, "scan", "minute_scan_1m_recurring_ms", nullptr);
            bench::advanceOccurrenceFigure(thread, 3000001, "scan", "advance_occurrence_ms");
        } else {
            bench::figuresFailed("scan", QStringLiteral("could not keep the recurrence rules"));
        }
        if (bench::addDueReminders(thread, 2000001, 100)) {
            bench::dueScanFigures(thread, counter, "scan", "minute_scan_due_1m_ms",
                                  "minute_scan_due_fsyncs");
        } else {
            bench::figuresFailed("scan", QStringLiteral("could not add the due reminders"));
        }
        pg.dueScanFigure(thread, counter);
    } else {
        bench::figuresFailed("scan", QStringLiteral("could not fill the 1,000,000-record file"));
    }
    store.close();

    runtime::setMessageBoxResponder({});
    core::resetClock();
    QDir::setCurrent(previous);
    if (sound) {
        stopSoundServer(soundDir);
    }
}
