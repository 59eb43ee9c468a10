#pragma once
// What the Recurrence window offers, as a plain value, and the recurrence rule text
// (store/recurrence_rule.h) it stands for. The window's controls show and change a
// RecurrenceChoice; the form keeps the rule text. Written in the order libical writes a
// rule back, so that the text of a choice is the text the store keeps.

#include "store/recurrence_rule.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <optional>
#include <vector>

namespace vocalert::editor {

enum class RepeatKind {
    None,             // as without a rule: dated, or daily with no date
    Daily,            // FREQ=DAILY
    Weekdays,         // FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR
    Weekly,           // FREQ=WEEKLY;BYDAY= the days ticked
    MonthlyOnDay,     // FREQ=MONTHLY;BYMONTHDAY=12 (-1: the last day)
    MonthlyOnWeekday, // FREQ=MONTHLY;BYDAY=2TU (-1FR: the last Friday)
    Yearly,           // FREQ=YEARLY, on the first occurrence's date
    Other,            // a rule written elsewhere that the window has no controls for
};

enum class EndKind {
    Never,
    OnDate,     // UNTIL: the last date that can have an occurrence
    AfterCount, // COUNT: this many occurrences in all
};

struct RecurrenceChoice {
    RepeatKind repeat = RepeatKind::None;
    int interval = 1;              // every N days, weeks, months or years
    std::array<bool, 7> days = {}; // Weekly: Monday first
    int monthDay = 1;              // MonthlyOnDay: 1..31, or -1 for the last day
    int weekOfMonth = 1;           // MonthlyOnWeekday: 1..4, or -1 for the last
    int weekday = 1;               // MonthlyOnWeekday: 1 Monday .. 7 Sunday
    EndKind end = EndKind::Never;
    QDate until;
    int count = 10;
    QString otherRule; // Other: the rule as it was read

    bool operator==(const RecurrenceChoice&) const = default;
};

// Limits of the window's numbers.
inline constexpr int IntervalMax = 99;
inline constexpr int CountMax = 999;

// A choice whose day, week and weekday follow `start` (the form's date; today's defaults
// when invalid): weekly on its weekday, monthly on its day, on its n-th weekday.
RecurrenceChoice choiceStartingOn(const QDate& start);

// The rule text of a choice; empty for None.
QString ruleText(const RecurrenceChoice& choice);

// The choice a rule's text stands for, with the rest of it following `start`: Other for a
// rule the window has no controls for, None for an empty text.
RecurrenceChoice choiceOfRule(const QString& text, const QDate& start);

// A few words for the form beside its Recurrence button: "Weekly", "Every 2 months".
QString summaryOf(const RecurrenceChoice& choice);

// Where a series of `rule` that a reminder starts at `from` really begins: its first
// occurrence on `from`'s date (at its time) or later; nothing when it has none.
std::optional<store::WallMoment> firstOccurrence(const store::RecurrenceRule& rule,
                                                 const store::WallMoment& from);

// The first `count` occurrences of the series starting at `first` (itself included).
std::vector<store::WallMoment> seriesFrom(const store::RecurrenceRule& rule,
                                          const store::WallMoment& first, int count);

// Where the form's reminder starts: its date (invalid: none entered) and time (nothing:
// none entered, shown as midnight).
struct RecurrenceStart {
    QDate date;
    std::optional<QTime> time;
};

// What the window shows of a choice from a start: the first occurrences, and a note (why
// the choice cannot be kept, or that the series starts later than the form's date).
struct RecurrencePreview {
    std::optional<store::RecurrenceRule> rule; // nothing for None, or a choice not kept
    std::vector<store::WallMoment> occurrences;
    QString note;
    bool keepable = true; // OK may keep the choice
};

RecurrencePreview previewOf(const RecurrenceChoice& choice, const RecurrenceStart& start,
                            int count);

} // namespace vocalert::editor
