#include "scheduler/missed_reminders.h"

#include "core/error_state.h"
#include "core/pictures.h"
#include "scheduler/due_rules.h"
#include "store/current_store.h"
#include "store/missed_marks.h"
#include "store/reminder_file.h"
#include "store/scan_mark.h"

#include <algorithm>

namespace vocalert::scheduler {

namespace {

using runtime::FirstTime;
using runtime::TimeUnitsPerDay;
using runtime::TimeUnitsPerMinute;

// The last minute a scan of this program took, and in which file: a minute scanned in one
// file says nothing of another.
std::optional<qint64> coveredHere;
QString coveredFile;

QString openFileName() {
    return store::currentBackend().location();
}

std::optional<qint64> coveredInThisFile() {
    return coveredFile == openFileName() ? coveredHere : std::nullopt;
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
std::optional<qint64> markedInStore() {
    return later(store::readSeenMark().valueOr(std::nullopt),
                 store::readScanMark().valueOr(std::nullopt));
}

// The latest minute known to be scanned or checked, by any station or this program.
std::optional<qint64> lastCovered() {
    return later(coveredInThisFile(), markedInStore());
}

bool readByIdentifier(store::ReminderFile& file, std::uint32_t wordId) {
    file.clear();
    file.record().wordId = wordId;
    file.setAtBuffer(store::ReminderKey::Key1);
    return file.next().ok() && file.record().wordId == wordId;
}

} // namespace

void noteMinuteScanned(qint64 minute) {
    const std::optional<qint64> covered = coveredInThisFile();
    if (!covered || minute > *covered) {
        coveredHere = minute;
        coveredFile = openFileName();
    }
}

void forgetMinutesScanned() {
    coveredHere.reset();
}

QCoro::Task<> RecordMinutesScanned(runtime::Thread& thread, SeenWrite how) {
    runtime::markRunning(&thread);
    // A read first: after a minute that played, the scan mark covers it already, and
    // with several windows or stations scanning, the first to get there writes the mark.
    const std::optional<qint64> covered = coveredInThisFile();
    const std::optional<qint64> marked = markedInStore();
    if (!covered || (marked && *marked >= *covered)) {
        co_return;
    }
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
    runtime::markRunning(&thread);
    if (!begun.ok()) {
        co_return; // another station is writing; the next check may list a little more
    }
    const std::optional<qint64> again = store::readSeenMark().valueOr(std::nullopt);
    // Not reported: a seen mark not written lets the next check look at those minutes
    // again.
    if (!again || *again < minute) {
        static_cast<void>(store::writeSeenMark(minute));
    }
    const store::Status committed = co_await file.commit();
    static_cast<void>(committed); // not reported either, for the same reason
    runtime::markRunning(&thread);
}

QCoro::Task<bool> CheckMissedReminders(runtime::Thread& thread, WallMinute upTo) {
    runtime::markRunning(&thread);
    const std::optional<qint64> before = lastCovered();
    if (before && *before >= upTo.index()) {
        co_return false; // no minute went by unscanned
    }
    store::ReminderFile file(thread);
    const store::Status begun = co_await file.beginTransaction();
    runtime::markRunning(&thread);
    if (!begun.ok()) {
        co_return false; // another station is writing; the next check looks again
    }
    // Read again under the lock: another window or station may have checked meanwhile.
    const std::optional<qint64> last = lastCovered();
    if (last && *last >= upTo.index()) {
        file.rollback();
        co_return false;
    }
    const std::optional<qint64> from = last ? std::optional<qint64>(*last + 1) : std::nullopt;
    std::vector<store::MissedEntry> found;
    file.setToStart();
    for (store::Status read = file.next(); read.ok(); read = file.next()) {
        if (const std::optional<qint64> due = missedMinute(file.record(), from, upTo.index())) {
            found.push_back({file.record().wordId, *due});
        }
    }
    // Not reported one by one: the commit below tells whether the check was recorded.
    for (const store::MissedEntry& entry : found) {
        static_cast<void>(store::addMissed(entry));
    }
    static_cast<void>(store::writeSeenMark(upTo.index()));
    const store::Status committed = co_await file.commit();
    runtime::markRunning(&thread);
    noteMinuteScanned(upTo.index());
    if (!committed.ok()) {
        co_return false;
    }
    co_return !store::readMissed().valueOr({}).empty();
}

std::vector<MissedReminder> readMissedReminders(runtime::Thread& thread) {
    std::vector<MissedReminder> missed;
    store::ReminderFile file(thread);
    for (const store::MissedEntry& entry : store::readMissed().valueOr({})) {
        if (readByIdentifier(file, entry.wordId)) {
            missed.push_back({entry.wordId, store::wordText(file.record()),
                              store::waveFileText(file.record()), entry.minute});
        }
    }
    runtime::clearError();
    return missed;
}

QCoro::Task<> DismissMissedReminder(runtime::Thread& thread, std::uint32_t wordId) {
    store::ReminderFile file(thread);
    const store::Status begun = co_await file.beginTransaction();
    runtime::markRunning(&thread);
    if (!begun.ok()) {
        co_return; // the entry stays on the list, to be dismissed again
    }
    if (readByIdentifier(file, wordId)) {
        store::ReminderRecord& record = file.record();
        bool written = false;
        if (record.deleteReminder[0] == '1') {
            const store::Status removed = co_await file.remove();
            written = removed.ok();
        } else {
            record.date = record.mirroredDate;
            record.time = record.mirroredTime;
            record.repeatNum = record.mirroredRepeatNum;
            const store::Status put = co_await file.put();
            written = put.ok();
        }
        runtime::markRunning(&thread);
        if (!written) {
            file.rollback();
            runtime::setError(runtime::ErrorCode::DriverError);
            co_return;
        }
    }
    // Not reported: an entry left on the list is shown again and can be dismissed again.
    static_cast<void>(store::removeMissed(wordId));
    const store::Status committed = co_await file.commit();
    static_cast<void>(committed); // as above: what did not commit is listed again
    runtime::markRunning(&thread);
}

QString dueText(qint64 minute) {
    const WallMinute due = WallMinute::fromIndex(minute);
    return runtime::formatPicture(QStringLiteral("d1"), due.day) + QLatin1Char(' ') +
           runtime::formatPicture(QStringLiteral("t3"), due.firstTimeValue());
}

} // namespace vocalert::scheduler
