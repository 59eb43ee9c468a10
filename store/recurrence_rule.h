#pragma once
// A reminder's recurrence: an iCalendar recurrence rule (the text of an RRULE value, such
// as "FREQ=WEEKLY;BYDAY=MO,TH") expanded by libical, never by date arithmetic of our own.
//
// Occurrences are wall-clock moments (a local date and time of day, as a reminder record
// keeps them), expanded as floating times: "every day at 9:30" is at 9:30 on every date,
// whatever the offset from UTC that day. Two things follow at a daylight-saving change, and
// playMoment() gives the first: an occurrence whose time the clock jumps over in spring
// plays at the first minute that exists after it, once; an occurrence in the hour the clock
// repeats in autumn is one wall-clock moment, played once (the scan mark keeps its second
// pass from playing it again).
//
// A reminder has one time of day, so a rule is a rule of dates: DAILY, WEEKLY, MONTHLY or
// YEARLY, with no BYHOUR, BYMINUTE or BYSECOND. The series starts at the reminder's first
// occurrence (DTSTART) and every occurrence keeps its time of day.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace vocalert::store {

// A moment of the wall clock, which need not exist in real time (2:30 on the day the clock
// springs from 2:00 to 3:00).
struct WallMoment {
    QDate date;
    QTime time;

    bool operator==(const WallMoment& other) const = default;
    bool operator<(const WallMoment& other) const {
        return date != other.date ? date < other.date : time < other.time;
    }
};

// Why a rule's text was refused.
enum class RuleError {
    Malformed,      // not a recurrence rule libical reads
    Frequency,      // more often than daily, or no frequency
    TimeOfDayParts, // BYHOUR, BYMINUTE or BYSECOND: the reminder's time is the time of day
    NoOccurrence,   // a rule libical reads but cannot expand from the start given
};

class RecurrenceRule {
public:
    // The rule of `text` (an RRULE value without the "RRULE:" name), or why not.
    static std::optional<RecurrenceRule> parse(const QString& text, RuleError* error = nullptr);

    // The rule as libical writes it back: the text to keep.
    QString text() const { return text_; }

    // The first occurrence later than `after` in the series that starts at `start`, or
    // nothing when the rule has ended (UNTIL or COUNT) by then. `start` is an occurrence
    // when it matches the rule, as RFC 5545 counts it.
    std::optional<WallMoment> nextAfter(const WallMoment& start, const WallMoment& after) const;

    // Up to `count` occurrences later than `after`, in order (the form's preview).
    std::vector<WallMoment> occurrencesAfter(const WallMoment& start, const WallMoment& after,
                                             int count) const;

private:
    explicit RecurrenceRule(QString text) : text_(std::move(text)) {}

    QString text_;
};

// The real moment an occurrence plays in local time: the wall-clock moment itself, the
// first minute that exists after it when the clock jumps over it, and the earlier of the
// two when the clock passes it twice.
QDateTime playMoment(const WallMoment& occurrence);

} // namespace vocalert::store
