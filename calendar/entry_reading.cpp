/*
 * Turns one libical entry into a planned reminder, or gives a reason for leaving it out. readEntry
 * drives the work: a Reading pulls text, start, due time, alarm and rule from the entry, with
 * times passing through localMoment to become local wall-clock values. The alarm's moment then
 * replaces the start where the rule allows it, and a recurring result is moved along its series.
 * What is lost or changed on the way is mostly added to the reminder's notes instead of failing
 * the entry; only a missing or unrepresentable date rejects it.
 */
#include "calendar/entry_reading.h"

#include "calendar/attached_sound.h"
#include "calendar/ical_handles.h"
#include "calendar/reminder_text.h"
#include "core/date_time.h"

#include <QTimeZone>

#include <algorithm>

namespace vocalert::calendar {

namespace {

// The spacing of a reminder's plays (the minute scan plays the next one a minute on).
constexpr int PlaySpacingSeconds = 60;
constexpr int MostPlays = 255;

// A moment of the entry in local wall-clock time; a date alone for an all-day value.
struct LocalMoment {
    // The invalid time is the sole mark of an all-day value. dateTime() puts such a value at
    // midnight so that alarm offsets can be added to it.
    QDate date;
    QTime time; // invalid for an all-day value
    bool allDay() const { return !time.isValid(); }
    QDateTime dateTime() const { return QDateTime(date, allDay() ? QTime(0, 0) : time); }
};

// The string returned lives in libical's temporary buffers, so it is copied into a QString at
// once.
QString propertyText(icalcomponent* component, icalproperty_kind kind) {
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (property == nullptr) {
        return {};
    }
    const char* text = icalproperty_get_value_as_string(property);
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

// Null is an expected argument: end() has no DTEND property to pass when the end comes from a
// DURATION.
QString tzidOf(icalproperty* property) {
    if (property == nullptr) {
        return {};
    }
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    return tzid != nullptr ? QString::fromUtf8(icalparameter_get_tzid(tzid)) : QString();
}

// `value` of `property` in local time; a time of another zone is converted, and said so.
std::optional<LocalMoment> localMoment(icaltimetype value, icalproperty* property,
                                       QStringList& notes) {
    if (icaltime_is_null_time(value) || !icaltime_is_valid_time(value)) {
        return std::nullopt;
    }
    // A date alone is never shifted between zones, so an all-day entry keeps its calendar day.
    if (value.is_date) {
        return LocalMoment{QDate(value.year, value.month, value.day), QTime()};
    }
    const QDateTime wall(QDate(value.year, value.month, value.day),
                         QTime(value.hour, value.minute, value.second));
    const QString tzid = tzidOf(property);
    // The conversion goes through seconds since the epoch: 12:00 UTC on a system two hours ahead
    // becomes 14:00, and the note quotes 12:00 as the time there. The date can change as well,
    // which is why both parts are taken from the converted value.
    if (icaltime_is_utc(value) || value.zone != nullptr) {
        const icaltimezone* zone =
            icaltime_is_utc(value) ? icaltimezone_get_utc_timezone() : value.zone;
        const qint64 seconds =
            qint64(icaltime_as_timet_with_zone(value, const_cast<icaltimezone*>(zone)));
        const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
        const QString name = icaltime_is_utc(value) ? QStringLiteral("UTC") : tzid;
        // Decides only whether a note is due; the time is converted either way. For UTC, an equal
        // offset is not enough: a system zone that merely stands at zero on that day still gets
        // the note. Other zones are compared by name.
        const bool sameZone =
            icaltime_is_utc(value)
                ? local.offsetFromUtc() == 0 && local.timeZone() == QTimeZone::utc()
                : QString::fromUtf8(QTimeZone::systemTimeZoneId()) == tzid;
        if (!sameZone) {
            notes << QStringLiteral("time of zone %1 converted to local time (%2 there)")
                         .arg(name, wall.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        }
        return LocalMoment{local.date(), local.time()};
    }
    // Reached by floating times, which are local by definition, and by times whose TZID could not
    // be resolved. Both keep their clock reading, but only the second gets a note.
    if (!tzid.isEmpty()) {
        notes << QStringLiteral("time zone %1 is unknown: its time taken as local time").arg(tzid);
    }
    return LocalMoment{wall.date(), wall.time()};
}

// Picks the largest unit that divides evenly, so nothing is rounded: -900 gives "15 minute(s)
// before", 7200 gives "2 hour(s) after", and 5400 stays "90 minute(s) after".
QString durationText(int seconds) {
    const int magnitude = std::abs(seconds);
    QString amount;
    if (magnitude % 86400 == 0) {
        amount = QStringLiteral("%1 day(s)").arg(magnitude / 86400);
    } else if (magnitude % 3600 == 0) {
        amount = QStringLiteral("%1 hour(s)").arg(magnitude / 3600);
    } else if (magnitude % 60 == 0) {
        amount = QStringLiteral("%1 minute(s)").arg(magnitude / 60);
    } else {
        amount = QStringLiteral("%1 second(s)").arg(magnitude);
    }
    return seconds < 0 ? amount + QStringLiteral(" before") : amount + QStringLiteral(" after");
}

bool isAlarm(icalcomponent* alarm, icalproperty_action action) {
    icalproperty* property = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
    return property != nullptr && icalproperty_get_action(property) == action;
}

// The bytes of an inline attachment (BASE64), or why there are none.
std::optional<QByteArray> inlineBytes(icalproperty* attach, QString& whyNot) {
    // The data may come as a binary value or as an attach object, so both forms are tried.
    // Whichever supplies it, the text is accepted only with an explicit BASE64 encoding parameter.
    icalvalue* value = icalproperty_get_value(attach);
    const char* text = nullptr;
    if (value != nullptr && icalvalue_isa(value) == ICAL_BINARY_VALUE) {
        text = icalvalue_get_binary(value);
    } else if (icalattach* attachment = icalproperty_get_attach(attach)) {
        if (icalattach_get_is_url(attachment)) {
            whyNot = QStringLiteral("sound not kept: attachment by reference (it is not fetched)");
            return std::nullopt;
        }
        text = reinterpret_cast<const char*>(icalattach_get_data(attachment));
    }
    icalparameter* encoding = icalproperty_get_first_parameter(attach, ICAL_ENCODING_PARAMETER);
    if (text == nullptr || encoding == nullptr ||
        icalparameter_get_encoding(encoding) != ICAL_ENCODING_BASE64) {
        whyNot = QStringLiteral("sound not kept: the attachment is not inline BASE64 data");
        return std::nullopt;
    }
    // Strict decoding matters here: by default Qt skips invalid characters and would return
    // shifted, corrupt bytes instead of an error.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        QByteArray(text), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        whyNot = QStringLiteral("sound not kept: the attachment's BASE64 data is damaged");
        return std::nullopt;
    }
    return *decoded;
}

// The first sound attached to an audio alarm, as a recording.
std::optional<QByteArray> alarmSound(icalcomponent* entry, QStringList& notes) {
    // The first audio alarm that has an attachment settles the result. If its sound cannot be
    // used, later alarms are not tried and the text is spoken.
    for (icalcomponent* alarm = icalcomponent_get_first_component(entry, ICAL_VALARM_COMPONENT);
         alarm != nullptr; alarm = icalcomponent_get_next_component(entry, ICAL_VALARM_COMPONENT)) {
        if (!isAlarm(alarm, ICAL_ACTION_AUDIO)) {
            continue;
        }
        icalproperty* attach = icalcomponent_get_first_property(alarm, ICAL_ATTACH_PROPERTY);
        if (attach == nullptr) {
            continue;
        }
        QString whyNot;
        const std::optional<QByteArray> bytes = inlineBytes(attach, whyNot);
        if (!bytes) {
            notes << whyNot + QStringLiteral("; the text is spoken instead");
            return std::nullopt;
        }
        const AttachedSound sound = recordingFromAttachment(*bytes);
        // A note can accompany a sound that was kept as well as one that was refused; only a
        // refusal adds that the text is spoken.
        if (!sound.note.isEmpty()) {
            notes << (sound.wave ? sound.note
                                 : sound.note + QStringLiteral("; the text is "
                                                               "spoken instead"));
        }
        return sound.wave;
    }
    return std::nullopt;
}

// A short-lived view of one entry. It owns nothing: the entry belongs to the parsed calendar and
// the notes to the planned reminder, so both must outlive it.
struct Reading {
    icalcomponent* entry;
    bool todo;
    QStringList& notes;

    // The component's getter is used for the value because it also resolves the TZID to a zone,
    // which localMoment needs for converting. The property is passed along for the zone's name.
    std::optional<LocalMoment> start() {
        icalproperty* p = icalcomponent_get_first_property(entry, ICAL_DTSTART_PROPERTY);
        return p != nullptr ? localMoment(icalcomponent_get_dtstart(entry), p, notes)
                            : std::nullopt;
    }
    std::optional<LocalMoment> due() {
        icalproperty* p = icalcomponent_get_first_property(entry, ICAL_DUE_PROPERTY);
        return p != nullptr ? localMoment(icalcomponent_get_due(entry), p, notes) : std::nullopt;
    }
    // Serves alarms that are related to the end. A to-do ends at its due time; an event ends at
    // DTEND or at its start plus DURATION, which libical works out, and with neither it ends where
    // it starts.
    std::optional<LocalMoment> end() {
        if (todo) {
            return due();
        }
        if (icalcomponent_get_first_property(entry, ICAL_DTEND_PROPERTY) == nullptr &&
            icalcomponent_get_first_property(entry, ICAL_DURATION_PROPERTY) == nullptr) {
            return start();
        }
        QStringList ignored; // the start's zone is said once
        icalproperty* p = icalcomponent_get_first_property(entry, ICAL_DTEND_PROPERTY);
        return localMoment(icalcomponent_get_dtend(entry), p, ignored);
    }

    // The moment of the entry's first alarm, with its count of plays.
    std::optional<LocalMoment> alarmMoment(const LocalMoment& start, int& plays) {
        icalcomponent* alarm = icalcomponent_get_first_component(entry, ICAL_VALARM_COMPONENT);
        if (alarm == nullptr) {
            return std::nullopt;
        }
        // An audio alarm and a display alarm at one moment are one reminder.
        QStringList moments;
        // Triggers are compared as text, so an audio and a display alarm with the same trigger
        // count once, while -PT15M, -PT15M and PT0S make two moments. libical keeps the position
        // of this walk inside the entry, so no other walk over its alarms may start within the
        // loop.
        for (icalcomponent* a = alarm; a != nullptr;
             a = icalcomponent_get_next_component(entry, ICAL_VALARM_COMPONENT)) {
            moments << propertyText(a, ICAL_TRIGGER_PROPERTY);
        }
        moments.removeDuplicates();
        if (moments.size() > 1) {
            notes << QStringLiteral("alarms at %1 moments: the reminder plays at the first")
                         .arg(moments.size());
        }
        // Read before the trigger is checked, so the number of plays is kept even when the alarm
        // has no trigger and the start is used.
        readRepeat(alarm, plays);
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (trigger == nullptr) {
            return std::nullopt;
        }
        const icaltriggertype value = icalproperty_get_trigger(trigger);
        // A trigger holds either an absolute time or a duration; a null time means that the
        // duration counts.
        if (!icaltime_is_null_time(value.time)) {
            return localMoment(value.time, trigger, notes);
        }
        const int seconds = icaldurationtype_as_int(value.duration);
        icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
        const bool fromEnd =
            related != nullptr && icalparameter_get_related(related) == ICAL_RELATED_END;
        const std::optional<LocalMoment> base = fromEnd ? end() : start;
        // With no offset the base is returned untouched, which keeps an all-day value all-day. Any
        // other offset gives it a time of day: nine hours before an all-day 10 May is 9 May at
        // 15:00.
        if (!base || seconds == 0) {
            return base;
        }
        const QDateTime at = base->dateTime().addSecs(seconds);
        notes << QStringLiteral("alarm %1 the %2: placed at its moment, %3")
                     .arg(durationText(seconds),
                          fromEnd ? QStringLiteral("end") : QStringLiteral("start"),
                          at.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        return LocalMoment{at.date(), at.time()};
    }

    void readRepeat(icalcomponent* alarm, int& plays) {
        icalproperty* repeat = icalcomponent_get_first_property(alarm, ICAL_REPEAT_PROPERTY);
        if (repeat == nullptr) {
            return;
        }
        const int more = icalproperty_get_repeat(repeat);
        // REPEAT leaves out the first play, so REPEAT 2 means 3 plays, and REPEAT 300 would mean
        // 301 and is cut to 255 with a note.
        plays = std::clamp(more + 1, 1, MostPlays);
        if (more + 1 > MostPlays) {
            notes << QStringLiteral("alarm repeats cut to %1 plays").arg(MostPlays);
        }
        icalproperty* every = icalcomponent_get_first_property(alarm, ICAL_DURATION_PROPERTY);
        // The file's spacing is not stored. A missing DURATION or one other than 60 seconds only
        // leads to a note, and the number of plays stays.
        if (plays > 1 && (every == nullptr || icaldurationtype_as_int(icalproperty_get_duration(
                                                  every)) != PlaySpacingSeconds)) {
            notes << QStringLiteral("alarm repeats: played a minute apart");
        }
    }

    // Takes the first text that is not blank, from the summary, then the entry's description, then
    // the alarms' descriptions in file order. The result may still be blank, which readEntry
    // allows for.
    QString text() {
        QString text = QString::fromUtf8(icalcomponent_get_summary(entry));
        if (text.trimmed().isEmpty()) {
            text = propertyText(entry, ICAL_DESCRIPTION_PROPERTY);
        }
        for (icalcomponent* alarm = icalcomponent_get_first_component(entry, ICAL_VALARM_COMPONENT);
             text.trimmed().isEmpty() && alarm != nullptr;
             alarm = icalcomponent_get_next_component(entry, ICAL_VALARM_COMPONENT)) {
            text = propertyText(alarm, ICAL_DESCRIPTION_PROPERTY);
        }
        return text;
    }

    // The RRULE as the store keeps it, or empty (with the reason in the notes).
    QString rule() {
        icalproperty* rrule = icalcomponent_get_first_property(entry, ICAL_RRULE_PROPERTY);
        // Checked before the missing-rule return, so the note is also given for an entry that has
        // extra dates but no RRULE.
        if (icalcomponent_get_first_property(entry, ICAL_RDATE_PROPERTY) != nullptr ||
            icalcomponent_get_first_property(entry, ICAL_EXDATE_PROPERTY) != nullptr) {
            notes << QStringLiteral("extra dates and exceptions (RDATE, EXDATE) not kept");
        }
        if (rrule == nullptr) {
            return {};
        }
        if (icalcomponent_get_next_property(entry, ICAL_RRULE_PROPERTY) != nullptr) {
            notes << QStringLiteral("more than one recurrence rule: the first kept");
        }
        icalrecurrencetype recurrence = icalproperty_get_rrule(rrule);
        const IcalText text(icalrecurrencetype_as_string_r(&recurrence));
        const QString ruleText = text ? QString::fromUtf8(text.get()) : QString();
        store::RuleError error = store::RuleError::Malformed;
        const std::optional<store::RecurrenceRule> parsed =
            store::RecurrenceRule::parse(ruleText, &error);
        // A rule that cannot be read costs only the recurrence: the empty result makes readEntry
        // plan a single reminder at the entry's own date.
        if (!parsed) {
            QString why = QStringLiteral("it is not a rule the program reads");
            if (error == store::RuleError::Frequency) {
                why = QStringLiteral("it recurs more often than daily");
            } else if (error == store::RuleError::TimeOfDayParts) {
                why = QStringLiteral("it names hours, minutes or seconds");
            }
            notes << QStringLiteral("recurrence %1 not kept: %2; reminded once").arg(ruleText, why);
            return {};
        }
        // The parser's own spelling is returned, not the file's. readEntry compares it with
        // "FREQ=DAILY", so a change in how rules are written out would affect that test.
        return parsed->text();
    }
};

// Only the property's name is compared; its value is ignored.
bool markedEveryDay(icalcomponent* entry) {
    for (icalproperty* p = icalcomponent_get_first_property(entry, ICAL_X_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(entry, ICAL_X_PROPERTY)) {
        if (qstrcmp(icalproperty_get_x_name(p), "X-VOCALERT-EVERY-DAY") == 0) {
            return true;
        }
    }
    return false;
}

// Where a recurring reminder's record stands: its series' first occurrence not yet past.
void placeInSeries(PlannedReminder& planned, const QDateTime& now) {
    const std::optional<store::RecurrenceRule> rule = store::RecurrenceRule::parse(planned.rule);
    const store::WallMoment start = planned.seriesStart;
    // The minute of grace keeps a reminder that is just due. With a start at 08:00:00 and now at
    // 08:00:30, the limit is 07:59:30 and the start still stands; at 08:01:30 the next occurrence
    // is looked up instead.
    const QDateTime before = now.addSecs(-60);
    if (!rule || QDateTime(start.date, start.time) > before) {
        return;
    }
    const std::optional<store::WallMoment> next =
        rule->nextAfter(start, {before.date(), before.time()});
    // A next date that has no valid day number is treated like the end of the series. The record
    // then keeps the date of the series' start.
    if (!next || core::dayNumber(next->date) == core::NoDate) {
        planned.notes << QStringLiteral("the series has ended: it will not play");
        return;
    }
    // Only the date moves. seriesStart stays at the first occurrence, since the rule is counted
    // from there.
    planned.date = next->date;
}

} // namespace

std::optional<PlannedReminder> readEntry(icalcomponent* entry, const QDateTime& now,
                                         QString& whyNot) {
    PlannedReminder planned;
    const bool todo = icalcomponent_isa(entry) == ICAL_VTODO_COMPONENT;
    // The notes are shared by reference, so they gather in the order of the calls below. They are
    // lost with the reminder if the entry is rejected, and whyNot alone then reports it.
    Reading reading{entry, todo, planned.notes};
    const QString rawText = reading.text();
    planned.text = reminderText(rawText, planned.notes);
    const QString named = rawText.trimmed().isEmpty()
                              ? QStringLiteral("an entry without text")
                              : QStringLiteral("\"%1\"").arg(rawText.simplified().left(60));

    std::optional<LocalMoment> start = reading.start();
    if (todo) {
        // A to-do reminds at its due time; one with only a start, at the start.
        const std::optional<LocalMoment> due = reading.due();
        if (due) {
            start = due;
        }
    }
    if (!start) {
        whyNot = QStringLiteral("%1 has no date: left out").arg(named);
        return std::nullopt;
    }
    const std::optional<LocalMoment> alarm = reading.alarmMoment(*start, planned.plays);
    LocalMoment at = alarm.value_or(*start);
    QString rule = reading.rule();
    // For a weekly Monday event at 00:10 with an alarm 15 minutes before, the alarm falls on
    // Sunday at 23:55, where a Monday rule does not fit. The start is used instead.
    if (!rule.isEmpty() && alarm && alarm->date != start->date) {
        // The rule's days are the event's: an alarm on another day would move the series.
        planned.notes << QStringLiteral("the alarm falls on another day than the recurring "
                                        "event: reminded at the event's start");
        at = *start;
    }
    // A reminder of every day, as this program writes one: its rule is the record's own.
    const bool everyDay = markedEveryDay(entry) && rule == QStringLiteral("FREQ=DAILY");
    // Clearing the rule keeps the reminder out of the series steps below. This comes before the
    // all-day check, so an every-day reminder without a time gets no note about a lost recurrence.
    if (everyDay) {
        rule.clear();
    }
    if (at.allDay()) {
        planned.notes << QStringLiteral("all-day: no time of day, so it will not play until it "
                                        "is given one");
        if (!rule.isEmpty()) {
            planned.notes << QStringLiteral("recurrence not kept: it needs a time of day");
            rule.clear();
        }
    }
    if (core::dayNumber(at.date) == core::NoDate) {
        whyNot = QStringLiteral("%1 is dated %2, outside the dates a reminder can have: left out")
                     .arg(named, at.date.toString(Qt::ISODate));
        return std::nullopt;
    }
    // An invalid date is how a reminder says "every day".
    planned.date = everyDay ? QDate() : at.date;
    planned.time = at.time;
    // placeInSeries reads the rule and the series start and may overwrite the date, so all three
    // must be set before it is called.
    if (!rule.isEmpty()) {
        planned.rule = rule;
        planned.seriesStart = {at.date, at.time};
        placeInSeries(planned, now);
    }
    planned.sound = alarmSound(entry, planned.notes);
    return planned;
}

} // namespace vocalert::calendar
