/*
 * Walks the store's records from the start and turns the chosen ones into values an export can
 * write. The recurrence rules are loaded first into a hash by wordId, so each record finds its
 * rule without another read of the store. A recording that cannot be had leaves the reminder
 * without sound, while a failed read of the store discards the whole collection.
 */
#include "calendar/calendar_export.h"

#include "core/date_time.h"
#include "core/thread.h"
#include "store/recordings.h"
#include "store/recurrences.h"
#include "store/reminder_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace vocalert::calendar {

namespace {

// The recording of `waveFile` in the working folder; nothing when there is none.
std::optional<QByteArray> recording(store::ReminderBackend& store, const QString& waveFile) {
    // Checked before a path is built: a name that is refused here is neither refreshed nor opened.
    if (!store::isRecordingName(waveFile)) {
        return std::nullopt;
    }
    // A copy that stays as it was (the server out of reach) is still exported.
    const store::Status refreshed = store::refreshRecording(store, waveFile);
    (void)refreshed;
    const QString path = QDir::current().filePath(waveFile);
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // An empty file counts as no recording, and so does a read that yields nothing.
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}

ExportedReminder exported(store::ReminderBackend& store, const store::ReminderRecord& record,
                          const QHash<std::uint32_t, store::Recurrence>& rules) {
    ExportedReminder reminder;
    reminder.wordId = record.wordId;
    reminder.text = store::wordText(record);
    // A stored 0 is exported as one play.
    reminder.plays = std::max<int>(1, record.repeatNum);
    // A time pushed past midnight by repeats stands for the day it reaches.
    const qint64 daysOn = record.time > core::LastTime
                              ? (qint64(record.time) - core::FirstTime) / core::TimeUnitsPerDay
                              : 0;
    // The whole days are counted from FirstTime. A time past LastTime that lies TimeUnitsPerDay +
    // 5 after FirstTime gives daysOn 1, so a record of day 100 is exported on day 101. A date of 0
    // or less gives a null QDate.
    reminder.date = record.date > 0 ? core::dateOfDay(record.date + daysOn) : QDate();
    reminder.time = core::timeOfValue(record.time);
    if (const auto rule = rules.constFind(record.wordId); rule != rules.constEnd()) {
        reminder.rule = QString::fromUtf8(rule->rule);
        reminder.seriesStart = {core::dateOfDay(rule->startDate),
                                core::timeOfValue(rule->startTime)};
        // A rule needs a start to count from, so it leaves here only with a valid date and time.
        if (!reminder.seriesStart.date.isValid() || !reminder.seriesStart.time.isValid()) {
            reminder.rule.clear();
        }
    }
    reminder.sound = recording(store, store::waveFileText(record));
    return reminder;
}

} // namespace

store::Result<std::vector<ExportedReminder>>
collectReminders(core::Thread& thread, const std::optional<std::set<std::uint32_t>>& only) {
    store::ReminderFile file(thread);
    const store::Result<std::vector<store::Recurrence>> recurrences =
        store::readRecurrences(file.backend());
    if (!recurrences.ok()) {
        return recurrences.status();
    }
    QHash<std::uint32_t, store::Recurrence> rules;
    for (const store::Recurrence& recurrence : recurrences.value()) {
        rules.insert(recurrence.wordId, recurrence);
    }
    file.setToStart();
    std::vector<ExportedReminder> reminders;
    store::Status read = file.next();
    for (; read.ok(); read = file.next()) {
        // No set at all takes every record, while a set that is present but empty takes none.
        // Identifiers the store does not have are passed over silently.
        if (!only || only->count(file.record().wordId) > 0) {
            reminders.push_back(exported(file.backend(), file.record(), rules));
        }
    }
    // The loop ends on whatever status is not ok. Only NoRecord means the end was reached, and
    // another status is returned in place of the reminders gathered so far.
    if (!read.is(core::ErrorCode::NoRecord)) {
        return read;
    }
    return reminders;
}

} // namespace vocalert::calendar
