#pragma once
// What reading a calendar file found: the reminders an import would make, each as it will
// be kept, with notes of what could not be kept as the file had it and why; or why the file
// is refused as a whole.

#include "store/recurrence_rule.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <vector>

namespace vocalert::calendar {

struct PlannedReminder {
    QString text; // at most 30 characters, each with a Windows-1252 code
    QDate date;   // invalid: every day
    QTime time;   // invalid: no time (the reminder will not play until it has one)
    int plays = 1;
    // The recurrence rule (an RRULE value the store keeps) and its series' first
    // occurrence; an empty rule: the reminder does not recur.
    QString rule;
    store::WallMoment seriesStart;
    // The attached sound as a WAV file in the recording format; nothing: the text is
    // spoken when the reminder is made.
    std::optional<QByteArray> sound;
    QStringList notes; // what was changed and why, one line each

    bool recurs() const { return !rule.isEmpty(); }
};

struct ImportPlan {
    std::vector<PlannedReminder> reminders;
    QStringList notes; // entries of the file left out, and why
};

// Why a file is not read at all.
enum class Refusal {
    None,
    NotAFile,      // missing, unreadable, or not a regular file
    TooLarge,      // over MaxCalendarBytes
    LineTooLong,   // a line over MaxLineBytes
    NotText,       // not UTF-8 text (or a NUL byte in it)
    NotCalendar,   // no VCALENDAR
    Damaged,       // libical found a property it cannot read
    TooManyEntries // over MaxCalendarEntries events and to-dos
};

struct ReadResult {
    Refusal refusal = Refusal::None;
    QString message; // why it was refused, for the user
    ImportPlan plan; // when not refused
};

} // namespace vocalert::calendar
