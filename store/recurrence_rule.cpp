#include "store/recurrence_rule.h"

#include <libical/ical.h>

#include <memory>

namespace vocalert::store {

namespace {

// The last year a reminder's date can have; libical goes on past it.
constexpr int LastYear = 9999;

constexpr qint64 MsPerSecond = 1000;
constexpr qint64 MsPerMinute = 60 * MsPerSecond;
constexpr qint64 MsPerDay = 24 * 60 * MsPerMinute;

// The local clock's offset from UTC, in seconds, at a real moment.
qint64 offsetAt(qint64 msSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::LocalTime).offsetFromUtc();
}

struct IteratorFree {
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};
using Iterator = std::unique_ptr<icalrecur_iterator, IteratorFree>;

struct TextFree {
    void operator()(char* text) const { icalmemory_free_buffer(text); }
};

bool hasAny(const short* values) {
    return values[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

icaltimetype floatingTime(const WallMoment& moment) {
    icaltimetype time = icaltime_null_time();
    time.year = moment.date.year();
    time.month = moment.date.month();
    time.day = moment.date.day();
    time.hour = moment.time.hour();
    time.minute = moment.time.minute();
    time.second = moment.time.second();
    time.is_date = 0;
    time.zone = nullptr;
    return time;
}

std::optional<icalrecurrencetype> readRule(const QString& text) {
    const QByteArray utf8 = text.trimmed().toUtf8();
    if (utf8.isEmpty()) {
        return std::nullopt;
    }
    icalerror_clear_errno();
    const icalrecurrencetype rule = icalrecurrencetype_from_string(utf8.constData());
    if (icalerrno != ICAL_NO_ERROR) {
        icalerror_clear_errno();
        return std::nullopt;
    }
    return rule;
}

// Walks the series from its start, or from the first occurrence on the date `from` or later
// when the rule has no COUNT, until `visit` says stop (false) or the series ends. Counting
// needs every occurrence from the start; without it libical jumps straight to `from`, which
// keeps a series that began years ago as quick as a new one.
template <typename Visit>
void walk(const QString& text, const WallMoment& start, const QDate& from, Visit visit) {
    const std::optional<icalrecurrencetype> rule = readRule(text);
    if (!rule) {
        return;
    }
    const Iterator iterator(icalrecur_iterator_new(*rule, floatingTime(start)));
    if (!iterator) {
        icalerror_clear_errno();
        return;
    }
    if (rule->count == 0 && from > start.date) {
        if (icalrecur_iterator_set_start(iterator.get(), floatingTime({from, QTime(0, 0)})) == 0) {
            icalerror_clear_errno();
            return;
        }
    }
    for (icaltimetype next = icalrecur_iterator_next(iterator.get());
         !icaltime_is_null_time(next) && next.year <= LastYear;
         next = icalrecur_iterator_next(iterator.get())) {
        // The time of day is the start's own, hundredths included: a rule of dates
        // leaves it alone.
        const WallMoment occurrence{QDate(next.year, next.month, next.day), start.time};
        if (!visit(occurrence)) {
            return;
        }
    }
}

} // namespace

std::optional<RecurrenceRule> RecurrenceRule::parse(const QString& text, RuleError* error) {
    const auto refuse = [error](RuleError why) {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    std::optional<icalrecurrencetype> rule = readRule(text);
    if (!rule) {
        return refuse(RuleError::Malformed);
    }
    switch (rule->freq) {
    case ICAL_DAILY_RECURRENCE:
    case ICAL_WEEKLY_RECURRENCE:
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE:
        break;
    default:
        return refuse(RuleError::Frequency);
    }
    if (hasAny(rule->by_hour) || hasAny(rule->by_minute) || hasAny(rule->by_second)) {
        return refuse(RuleError::TimeOfDayParts);
    }
    // libical refuses some combinations only when it builds an iterator (BYWEEKNO outside
    // YEARLY, a numbered BYDAY in WEEKLY): try one from a fixed start.
    const Iterator probe(
        icalrecur_iterator_new(*rule, floatingTime({QDate(2000, 1, 1), QTime(0, 0)})));
    if (!probe) {
        icalerror_clear_errno();
        return refuse(RuleError::NoOccurrence);
    }
    const std::unique_ptr<char, TextFree> written(icalrecurrencetype_as_string_r(&*rule));
    if (!written) {
        return refuse(RuleError::Malformed);
    }
    return RecurrenceRule(QString::fromUtf8(written.get()));
}

std::optional<WallMoment> RecurrenceRule::nextAfter(const WallMoment& start,
                                                    const WallMoment& after) const {
    std::optional<WallMoment> found;
    walk(text_, start, after.date, [&](const WallMoment& occurrence) {
        if (after < occurrence) {
            found = occurrence;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<WallMoment> RecurrenceRule::occurrencesAfter(const WallMoment& start,
                                                         const WallMoment& after, int count) const {
    std::vector<WallMoment> found;
    if (count <= 0) {
        return found;
    }
    walk(text_, start, after.date, [&](const WallMoment& occurrence) {
        if (after < occurrence) {
            found.push_back(occurrence);
        }
        return int(found.size()) < count;
    });
    return found;
}

QDateTime playMoment(const WallMoment& occurrence) {
    // The wall-clock moment read as UTC, less the offset in force before it or after it:
    // whichever of those shows the occurrence on the local clock is when it happens, the
    // earlier one when both do (the hour repeated in autumn).
    const qint64 wall = QDateTime(occurrence.date, occurrence.time, Qt::UTC).toMSecsSinceEpoch();
    const qint64 offsetBefore = offsetAt(wall - MsPerDay);
    const qint64 offsetAfter = offsetAt(wall + MsPerDay);
    std::optional<QDateTime> earliest;
    for (const qint64 offset : {offsetBefore, offsetAfter}) {
        const QDateTime real =
            QDateTime::fromMSecsSinceEpoch(wall - offset * MsPerSecond, Qt::LocalTime);
        if (real.date() == occurrence.date && real.time() == occurrence.time &&
            (!earliest || real < *earliest)) {
            earliest = real;
        }
    }
    if (earliest) {
        return *earliest;
    }
    // The clock jumped over it: the moment of the jump, found to the minute between the
    // two readings, is the first that exists after it.
    qint64 low = (wall - offsetAfter * MsPerSecond) / MsPerMinute;   // still before the jump
    qint64 high = (wall - offsetBefore * MsPerSecond) / MsPerMinute; // after it
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        if (offsetAt(middle * MsPerMinute) == offsetBefore) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return QDateTime::fromMSecsSinceEpoch(high * MsPerMinute, Qt::LocalTime);
}

} // namespace vocalert::store
