/*
 * Builds the world in which the scan tests run: one reminder store handed to two threads, with the
 * clock under the test's control. Records are written and read back through `reader`, while
 * `thread` holds the file use, so a test looks at the file apart from the scan's thread. The
 * constructor hands over the store before `SetUp` acquires the file; `tick` then sets the clock,
 * runs one scan to its end and returns its report. A global environment checks the time zone
 * before the first test.
 */
#include "tests/scan/scan_fixture.h"
#include "shell/reminder_opening.h"
#include "tests/support/kit/wave_file.h"
#include "tests/support/stored_reminder.h"

#include "core/date_time.h"
#include "core/testing/test_clock.h"
#include "shell/program_store.h"
#include "store/reminder_store.h"
#include "store/store_context.h"

#include <sqlite3.h>

namespace vocalert::testing {

QDateTime local(int year, int month, int day, int hour, int minute, int second, int ms) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::LocalTime);
}

std::int32_t dayOf(int year, int month, int day) {
    return core::dayNumber(QDate(year, month, day));
}

std::int32_t timeAt(int hour, int minute) {
    return core::timeValue(QTime(hour, minute));
}

QString waveFileFor(std::uint32_t id) {
    // Zero-padded to five digits: 7 gives "REM00007.WAV". The width is a minimum, so 123456 keeps
    // its six digits.
    return QStringLiteral("REM%1.WAV").arg(id, 5, 10, QLatin1Char('0'));
}

void writeSilentWave(const QString& path, int milliseconds) {
    ASSERT_TRUE(writeEightBitWave(path, eightBitSilence(milliseconds)));
}

std::vector<std::uint32_t> playedIds(const scheduler::ScanReport& report) {
    std::vector<std::uint32_t> ids;
    for (const scheduler::PlayedReminder& play : report.plays) {
        // Snoozed plays are in the report too, so an identifier can come up more than once.
        ids.push_back(play.wordId);
    }
    return ids;
}

ScanTest::ScanTest() {
    shell::showStoreFeedbackInFrame();
    store::handStore(thread, reminders);
    store::handStore(reader, reminders);
}

void ScanTest::SetUp() {
    auto acquired = runTaskFor(shell::ReminderFileUse::acquire(thread));
    ASSERT_TRUE(acquired && acquired->held());
    use = std::move(*acquired);
    ASSERT_TRUE(boxes.shown().empty());
}

void ScanTest::TearDown() {
    // Released here, while the threads and the store it works with still exist; members are
    // destroyed only after `TearDown`.
    use.release();
    core::resetClock();
}

void ScanTest::add(const ReminderSpec& spec) {
    store::ReminderFile file(reader);
    file.clear();
    store::ReminderRecord& r = file.record();
    r.wordId = spec.id;
    store::setWordText(r, spec.word);
    store::setWaveFileText(r, waveFileFor(spec.id));
    r.date = spec.date;
    r.time = spec.time;
    r.repeatNum = std::uint8_t(spec.repeats);
    r.deleteReminder[0] = spec.deleteAfter ? '1' : ' ';
    r.mirroredDate = spec.mirroredDate.value_or(spec.date);
    r.mirroredTime = spec.mirroredTime.value_or(spec.time);
    r.mirroredRepeatNum = std::uint8_t(spec.mirroredRepeats.value_or(spec.repeats));
    runTask(file.add());
    // A failure here returns from `add` only; the calling test runs on, marked as failed.
    ASSERT_EQ(core::errorCode(), 0) << "adding reminder " << spec.id;
}

std::optional<store::ReminderRecord> ScanTest::stored(std::uint32_t id) {
    return testing::storedReminder(reader, id);
}

int ScanTest::reminderCount() {
    store::ReminderFile file(reader);
    int count = 0;
    file.setToStart();
    // A failed end check counts as the end, so an error cannot keep the loop running.
    while (!file.atEnd().valueOr(true)) {
        store::fillCurrentError(file.next());
        ++count;
    }
    return count;
}

scheduler::ScanReport ScanTest::tick(scheduler::DueReminderScan& scan, const QDateTime& at,
                                     const QDateTime& tickMinute) {
    core::setTestClock(at, false);
    // With `at` 10:15:30 and no `tickMinute`, the scan gets 10:15. Passing one lets the tick's
    // minute differ from the clock, as for a late tick.
    const QDateTime minute = tickMinute.isValid() ? tickMinute : core::minuteOf(at);
    runTask(scan.PlayDueReminders(minute), 30000);
    // The list window's event loop goes back to waiting: reads end there.
    QCoreApplication::processEvents();
    return scan.lastReport();
}

std::uint64_t ScanTest::commits() {
    return reminders.commits();
}

std::int64_t ScanTest::rowsChanged() {
    // SQLite counts from the opening of the connection, so compare two readings around a step.
    return sqlite3_total_changes64(reminders.db());
}

bool ScanTest::hasScanMarkTable() {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(reminders.db(), "SELECT 1 FROM sqlite_schema WHERE name = 'scan_mark'", -1,
                       &s, nullptr);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return found;
}

QString boxLine(const runtime::MessageBoxRequest& box) {
    return box.caption + QLatin1Char('|') + box.text;
}

} // namespace vocalert::testing

namespace {

// The tests' dates and daylight-saving days are Berlin's: stop at once, with a clear
// message, when they run in another time zone.
class BerlinTime : public ::testing::Environment {
public:
    void SetUp() override {
        const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
        const QDateTime summer(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC);
        // Both seasons are needed: a zone at UTC+1 all year passes the winter check and fails the
        // summer one.
        ASSERT_TRUE(winter.toLocalTime().offsetFromUtc() == 3600 &&
                    summer.toLocalTime().offsetFromUtc() == 7200)
            << "these tests run in Europe/Berlin time: run them through ctest, or with "
               "TZ=Europe/Berlin";
    }
};

// Initialised before `main`, so the environment is registered before the tests run; GoogleTest
// owns and deletes it.
const auto* const berlin = ::testing::AddGlobalTestEnvironment(new BerlinTime);

} // namespace
