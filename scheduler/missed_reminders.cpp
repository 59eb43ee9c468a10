#include "scheduler/missed_reminders.h"

#include "core/clock.h"
#include "core/error_state.h"
#include "core/pictures.h"
#include "scheduler/due_rules.h"
#include "scheduler/next_occurrence.h"
#include "store/missed_marks.h"
#include "store/recurrences.h"
#include "store/reminder_file.h"
#include "store/scan_mark.h"
#include "store/store_context.h"

#include <algorithm>
#include <utility>

namespace vocalert::scheduler {

namespace {

using core::FirstTime;
using core::TimeUnitsPerDay;
using core::TimeUnitsPerMinute;

// The minutes this program scanned in the open file, one after another: [from, to]. A
// minute that did not follow the last one (the program had no list open in between) begins
// a new run. The run is joined when nothing lies unchecked between the store's marks and
// its first minute: the store's marks reached `from - 1`, or a check looked at the gap. Only
// a joined run may move the seen mark, and only a joined run hides minutes from a check;
// otherwise a scan that came first (at a list's opening the check waits for the file's
// check or another station's write) would mark an unchecked gap as seen.
struct ScannedRun {
    QString file;
    qint64 from = 0;
    qint64 to = 0;
    bool joined = false;
};
std::optional<ScannedRun> scannedRun;

QString openFileName(const store::ReminderBackend& store) {
    return store.location();
}

ScannedRun* runInThisFile(const store::ReminderBackend& store) {
    return scannedRun && scannedRun->file == openFileName(store) ? &*scannedRun : nullptr;
}

// The minute a stored time value falls in, counted from its date (0 for a daily one).
qint64 minuteIndexOf(qint64 date, qint64 time) {
    const qint64 intoDay = time - FirstTime;
    return (date + intoDay / TimeUnitsPerDay) * MinutesPerDay +
           (intoDay % TimeUnitsPerDay) / TimeUnitsPerMinute;
}

// When `record` was due in the gap [from, upTo] (from unset: no bound), or nothing.
std::optional<qint64> missedMinute(const store::ReminderRecord& record, std::optional<qint64> from,
                                   qint64 upTo) {
    if (record.repeatNum == 0 || record.time < FirstTime) {
        return std::nullopt;
    }
    if (record.date > 0) {
        const qint64 due = minuteIndexOf(record.date, record.time);
        if (due <= upTo && (!from || due >= *from)) {
            return due;
        }
        return std::nullopt;
    }
    if (!from) {
        return std::nullopt;
    }
    // Daily: the last time its minute of the day came round in the gap.
    const qint64 minuteOfDay = minuteIndexOf(0, record.time) % MinutesPerDay;
    const qint64 due =
        upTo - ((upTo % MinutesPerDay - minuteOfDay + MinutesPerDay) % MinutesPerDay);
    if (due >= *from) {
        return due;
    }
    return std::nullopt;
}

std::optional<qint64> later(std::optional<qint64> a, std::optional<qint64> b) {
    if (!a) {
        return b;
    }
    return b && *b > *a ? b : a;
}

// The latest minute the store says some station scanned or checked: the seen mark, or the
// scan mark when a play came after it.
std::optional<qint64> markedInStore(store::ReminderBackend& store) {
    return later(store::readSeenMark(store).valueOr(std::nullopt),
                 store::readScanMark(store).valueOr(std::nullopt));
}

// The latest minute known to be scanned or checked, by any station or this program.
std::optional<qint64> lastCovered(store::ReminderBackend& store) {
    const ScannedRun* run = runInThisFile(store);
    return later(run && run->joined ? std::optional<qint64>(run->to) : std::nullopt,
                 markedInStore(store));
}

// Joins this program's run to the store's marks when they reach its first minute.
void joinIfMarked(ScannedRun& run, std::optional<qint64> marked) {
    if (marked && *marked >= run.from - 1) {
        run.joined = true;
    }
}

// After a check that covered every minute up to `upTo`.
void noteChecked(const store::ReminderBackend& store, qint64 upTo) {
    if (ScannedRun* run = runInThisFile(store)) {
        if (upTo >= run->from - 1) {
            run->to = std::max(run->to, upTo);
            run->joined = true;
        }
    } else {
        scannedRun = ScannedRun{openFileName(store), upTo, upTo, true};
    }
}

// The parts of the gap [from, upTo] to look at: all of it, but the minutes of a run not yet
// joined, which this program scanned itself.
std::vector<std::pair<std::optional<qint64>, qint64>>
partsToCheck(const store::ReminderBackend& store, std::optional<qint64> from, qint64 upTo) {
    const ScannedRun* run = runInThisFile(store);
    if (!run || run->joined || run->from > upTo || (from && run->to < *from)) {
        return {{from, upTo}};
    }
    std::vector<std::pair<std::optional<qint64>, qint64>> parts;
    if (!from || *from < run->from) {
        parts.emplace_back(from, run->from - 1);
    }
    if (run->to < upTo) {
        parts.emplace_back(run->to + 1, upTo);
    }
    return parts;
}

bool readByIdentifier(store::ReminderFile& file, std::uint32_t wordId) {
    file.clear();
    file.record().wordId = wordId;
    file.setAtBuffer(store::ReminderKey::Key1);
    return file.next().ok() && file.record().wordId == wordId;
}

} // namespace

void noteMinuteScanned(const store::ReminderBackend& store, qint64 minute) {
    ScannedRun* run = runInThisFile(store);
    if (run && minute <= run->to) {
        return; // scanned already, or the clock was set back: the run stands
    }
    if (run && minute == run->to + 1) {
        run->to = minute;
        return;
    }
    // The first minute, or minutes went by that no scan of this program took.
    scannedRun = ScannedRun{openFileName(store), minute, minute, false};
}

bool minutesJoined(const store::ReminderBackend& store) {
    const ScannedRun* run = runInThisFile(store);
    return run == nullptr || run->joined;
}

void forgetMinutesScanned() {
    scannedRun.reset();
}

QCoro::Task<> RecordMinutesScanned(core::Thread& thread, SeenWrite how) {
    core::markRunning(&thread);
    store::ReminderBackend& store = store::storeOf(thread);
    ScannedRun* run = runInThisFile(store);
    if (run == nullptr) {
        co_return;
    }
    if (!run->joined) {
        joinIfMarked(*run, markedInStore(store));
        if (!run->joined) {
            // A gap before this program's first minute that no check has looked at yet:
            // the seen mark stays before it, for the check.
            co_return;
        }
    }
    // A store that moves the mark with one conditional statement of its own (the server)
    // needs neither the read nor the write lock: of the stations that scanned the minute,
    // one moves it, the others' statements find it moved. Not reported: a mark not moved
    // lets the next check look at those minutes again.
    if (std::optional<store::Result<bool>> alone = store.advanceSeenMarkAlone(run->to)) {
        core::clearError();
        co_return;
    }
    // A read first: after a minute that played, the scan mark covers it already, and
    // with several windows or stations scanning, the first to get there writes the mark.
    const std::optional<qint64> marked = markedInStore(store);
    if (marked && *marked >= run->to) {
        co_return;
    }
    const std::optional<qint64> covered = run->to;
    const qint64 minute = *covered;
    store::ReminderFile file(thread);
    store::Status begun;
    if (how == SeenWrite::WaitForLock) {
        begun = co_await file.beginTransaction();
    } else {
        // The file's check or another station's write holds the lock: this minute's list
        // window goes on at once, and the next scan records this minute with its own.
        begun = file.tryBeginTransaction();
    }
    core::markRunning(&thread);
    if (!begun.ok()) {
        co_return; // another station is writing; the next check may list a little more
    }
    const std::optional<qint64> again = store::readSeenMark(store).valueOr(std::nullopt);
    // Not reported: a seen mark not written lets the next check look at those minutes
    // again.
    if (!again || *again < minute) {
        static_cast<void>(store::writeSeenMark(store, minute));
    }
    const store::Status committed = co_await file.commit();
    static_cast<void>(committed); // not reported either, for the same reason
    core::markRunning(&thread);
}

QCoro::Task<bool> CheckMissedReminders(core::Thread& thread, WallMinute upTo) {
    core::markRunning(&thread);
    store::ReminderBackend& store = store::storeOf(thread);
    const std::optional<qint64> before = lastCovered(store);
    if (before && *before >= upTo.index()) {
        noteChecked(store, upTo.index());
        co_return false; // no minute went by unscanned
    }
    store::ReminderFile file(thread);
    const store::Status begun = co_await file.beginTransaction();
    core::markRunning(&thread);
    if (!begun.ok()) {
        co_return false; // another station is writing; the next check looks again
    }
    // Read again under the lock: another window or station may have checked meanwhile.
    const std::optional<qint64> last = lastCovered(store);
    if (last && *last >= upTo.index()) {
        file.rollback();
        noteChecked(store, upTo.index());
        co_return false;
    }
    const std::optional<qint64> from = last ? std::optional<qint64>(*last + 1) : std::nullopt;
    std::vector<store::MissedEntry> found;
    file.setToStart();
    const std::vector<std::pair<std::optional<qint64>, qint64>> parts =
        partsToCheck(store, from, upTo.index());
    for (store::Status read = file.next(); read.ok(); read = file.next()) {
        for (const auto& [partFrom, partTo] : parts) {
            if (const std::optional<qint64> due = missedMinute(file.record(), partFrom, partTo)) {
                found.push_back({file.record().wordId, *due});
                break;
            }
        }
    }
    // Not reported one by one: the commit below tells whether the check was recorded.
    for (const store::MissedEntry& entry : found) {
        static_cast<void>(store::addMissed(store, entry));
    }
    static_cast<void>(store::writeSeenMark(store, upTo.index()));
    const store::Status committed = co_await file.commit();
    core::markRunning(&thread);
    if (!committed.ok()) {
        co_return false; // not recorded: the gap is looked at again
    }
    noteChecked(store, upTo.index());
    co_return !store::readMissed(store::storeOf(thread)).valueOr({}).empty();
}

std::vector<MissedReminder> readMissedReminders(core::Thread& thread) {
    std::vector<MissedReminder> missed;
    store::ReminderFile file(thread);
    for (const store::MissedEntry& entry : store::readMissed(store::storeOf(thread)).valueOr({})) {
        if (readByIdentifier(file, entry.wordId)) {
            missed.push_back({entry.wordId, store::wordText(file.record()),
                              store::waveFileText(file.record()), entry.minute});
        }
    }
    core::clearError();
    return missed;
}

QCoro::Task<> DismissMissedReminder(core::Thread& thread, std::uint32_t wordId) {
    store::ReminderFile file(thread);
    const store::Status begun = co_await file.beginTransaction();
    core::markRunning(&thread);
    if (!begun.ok()) {
        co_return; // the entry stays on the list, to be dismissed again
    }
    if (readByIdentifier(file, wordId)) {
        store::ReminderRecord& record = file.record();
        bool written = false;
        // A recurring reminder goes on to its first occurrence after now: the ones it
        // missed are past. Past its rule's end it is dismissed as a dated one.
        const store::Result<std::optional<store::Recurrence>> recurrence =
            store::readRecurrence(file.backend(), record.wordId);
        Advance advanced = recurrence.ok() ? Advance::NotRecurring : Advance::Failed;
        if (recurrence.ok() && recurrence.value()) {
            advanced = moveToOccurrenceAfter(record, *recurrence.value(), core::today(),
                                             core::timeOfDay());
        }
        if (advanced == Advance::Failed) {
            written = false;
        } else if (advanced == Advance::Moved) {
            const store::Status put = co_await file.put();
            written = put.ok();
        } else if (record.deleteReminder[0] == '1') {
            const store::Status removed = co_await file.remove();
            written = removed.ok();
        } else {
            record.date = record.mirroredDate;
            record.time = record.mirroredTime;
            record.repeatNum = record.mirroredRepeatNum;
            const store::Status put = co_await file.put();
            written = put.ok();
        }
        core::markRunning(&thread);
        if (!written) {
            file.rollback();
            core::setError(core::ErrorCode::DriverError);
            co_return;
        }
    }
    // Not reported: an entry left on the list is shown again and can be dismissed again.
    static_cast<void>(store::removeMissed(file.backend(), wordId));
    const store::Status committed = co_await file.commit();
    static_cast<void>(committed); // as above: what did not commit is listed again
    core::markRunning(&thread);
}

QString dueText(qint64 minute) {
    const WallMinute due = WallMinute::fromIndex(minute);
    return core::formatPicture(QStringLiteral("d1"), due.day) + QLatin1Char(' ') +
           core::formatPicture(QStringLiteral("t3"), due.firstTimeValue());
}

} // namespace vocalert::scheduler
