/*
 * Moves a reminder record on to a later occurrence of its recurrence rule. The rule comes from the
 * store or from the caller, and the search starts after a given moment or after the record's own
 * mirrored one. Only the record in memory changes; nothing here writes it back.
 */
#include "scheduler/next_occurrence.h"

#include "core/date_time.h"
#include "store/recurrence_rule.h"

namespace vocalert::scheduler {

namespace {

store::WallMoment wallMoment(qint32 date, qint32 time) {
    return {core::dateOfDay(date), core::timeOfValue(time)};
}

} // namespace

Advance moveToOccurrenceAfter(store::ReminderRecord& record, const store::Recurrence& recurrence,
                              qint32 afterDate, qint32 afterTime) {
    const std::optional<store::RecurrenceRule> rule =
        store::RecurrenceRule::parse(QString::fromUtf8(recurrence.rule));
    const store::WallMoment start = wallMoment(recurrence.startDate, recurrence.startTime);
    if (!rule || !start.date.isValid() || !start.time.isValid()) {
        return Advance::Ended;
    }
    const std::optional<store::WallMoment> next =
        rule->nextAfter(start, wallMoment(afterDate, afterTime));
    // NoDate covers both a rule with no later occurrence and a date that dayNumber gives as
    // NoDate; returning before the first assignment leaves the record whole.
    const qint32 date = next ? core::dayNumber(next->date) : core::NoDate;
    if (date == core::NoDate) {
        return Advance::Ended;
    }
    // The series keeps the start's time of day, hundredths and all.
    const qint32 time = recurrence.startTime;
    record.date = date;
    record.mirroredDate = date;
    record.time = time;
    record.mirroredTime = time;
    // With 0 plays left and a mirrored count of 3, the record has 3 again.
    record.repeatNum = record.mirroredRepeatNum;
    return Advance::Moved;
}

Advance moveToNextOccurrence(store::ReminderRecord& record, const store::Recurrence& recurrence) {
    // The move overwrites these mirrored values too, so a second call continues from the new
    // occurrence.
    return moveToOccurrenceAfter(record, recurrence, record.mirroredDate, record.mirroredTime);
}

Advance advanceOccurrence(store::ReminderBackend& store, store::ReminderRecord& record) {
    const store::Result<std::optional<store::Recurrence>> recurrence =
        store::readRecurrence(store, record.wordId);
    // Tested before the empty value, so that a failed read is not taken for a reminder without a
    // rule.
    if (!recurrence.ok()) {
        return Advance::Failed;
    }
    if (!recurrence.value()) {
        return Advance::NotRecurring;
    }
    return moveToNextOccurrence(record, *recurrence.value());
}

} // namespace vocalert::scheduler
