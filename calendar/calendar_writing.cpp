/*
 * Builds a libical component tree from a list of reminders and serializes it once at the end. The
 * zone is resolved first, because its result decides how the event times are written: with a Z,
 * with a TZID that points to the embedded VTIMEZONE, or floating. Each reminder then becomes an
 * event with its alarms nested inside. Every property or component added to a parent passes to
 * that parent, so the calendar handle at the root owns the whole tree, and nothing that has been
 * added may be freed separately.
 */
#include "calendar/calendar_writing.h"

#include "calendar/ical_handles.h"

#include <QTimeZone>
#include <QUuid>

#include <cstdlib>
#include <cstring>

namespace vocalert::calendar {

namespace {

// The spacing of a reminder's plays.
constexpr int PlaySpacingSeconds = 60;

// An invalid time gives a date-only value, which makes the event all-day. The zone is left unset
// here; fileTime sets it for UTC alone.
icaltimetype wallTime(const QDate& date, const QTime& time) {
    icaltimetype value = icaltime_null_time();
    value.year = date.year();
    value.month = date.month();
    value.day = date.day();
    if (time.isValid()) {
        value.hour = time.hour();
        value.minute = time.minute();
        value.second = time.second();
        value.is_date = 0;
    } else {
        value.is_date = 1;
    }
    return value;
}

// Pairs with the malloc in inlineSound: libical calls it when the attachment's last reference
// goes, so the two must stay the same allocator family.
void freeData(char* data, void*) {
    std::free(data);
}

// The local zone as the file names it: its name and VTIMEZONE, or none (floating times).
struct FileZone {
    QByteArray tzid;
    icaltimezone* zone = nullptr;
    bool utc = false;
};

// Has three outcomes: utc set with no VTIMEZONE needed, a zone with its tzid, or neither, which
// leaves times floating. tzid is filled only when libical knows the zone, so no property can name
// a zone the file does not define.
FileZone fileZone(const QString& name) {
    FileZone found;
    const QByteArray id = name.isEmpty() ? QTimeZone::systemTimeZoneId() : name.toUtf8();
    if (id == "UTC" || id == "Etc/UTC") {
        found.utc = true;
        return found;
    }
    found.zone = icaltimezone_get_builtin_timezone(id.constData());
    if (found.zone != nullptr) {
        found.tzid = id;
    }
    return found;
}

// A date-only value takes no TZID in iCalendar, hence the check on withTime. The property is
// handed back so that the call can be nested in an add.
icalproperty* timeProperty(icalproperty* property, const FileZone& zone, bool withTime) {
    if (withTime && !zone.tzid.isEmpty()) {
        icalproperty_add_parameter(property, icalparameter_new_tzid(zone.tzid.constData()));
    }
    return property;
}

// The local wall-clock moment as the file writes it.
icaltimetype fileTime(const QDate& date, const QTime& time, const FileZone& zone) {
    if (zone.utc && time.isValid()) {
        icaltimetype value = wallTime(date, time);
        value.zone = icaltimezone_get_utc_timezone();
        return value;
    }
    return wallTime(date, time);
}

icalcomponent* alarm(icalproperty_action action, const ExportedReminder& reminder) {
    icalcomponent* component = icalcomponent_new_valarm();
    icalcomponent_add_property(component, icalproperty_new_action(action));
    // A null time marks the trigger as relative, and the zero duration then places the alarm
    // exactly at the event's start.
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    icalproperty* when = icalproperty_new_trigger(trigger);
    icalproperty_add_parameter(when, icalparameter_new_related(ICAL_RELATED_START));
    icalcomponent_add_property(component, when);
    // REPEAT counts only the extra plays: 3 plays give REPEAT 2 with a DURATION of 60 seconds.
    // iCalendar requires the two properties to appear together.
    if (reminder.plays > 1) {
        // The plays after the first, a minute apart.
        icalcomponent_add_property(component, icalproperty_new_repeat(reminder.plays - 1));
        icalcomponent_add_property(
            component, icalproperty_new_duration(icaldurationtype_from_int(PlaySpacingSeconds)));
    }
    return component;
}

icalproperty* inlineSound(const QByteArray& wave) {
    const QByteArray text = wave.toBase64();
    // The extra byte holds the terminating zero that QByteArray keeps after its data: 3 sound
    // bytes become 4 BASE64 characters in a 5-byte block.
    char* data = static_cast<char*>(std::malloc(std::size_t(text.size()) + 1));
    std::memcpy(data, text.constData(), std::size_t(text.size()) + 1);
    icalattach* attachment = icalattach_new_from_data(data, freeData, nullptr);
    icalproperty* attach = icalproperty_new_attach(attachment);
    // The property holds its own reference, so dropping this one leaves the property as sole owner
    // of the text.
    icalattach_unref(attachment);
    icalproperty_add_parameter(attach, icalparameter_new_fmttype("audio/x-wav"));
    icalproperty_add_parameter(attach, icalparameter_new_encoding(ICAL_ENCODING_BASE64));
    icalproperty_add_parameter(attach, icalparameter_new_value(ICAL_VALUE_BINARY));
    return attach;
}

icalcomponent* event(const ExportedReminder& reminder, const QDateTime& now, const FileZone& zone) {
    icalcomponent* component = icalcomponent_new_vevent();
    const QByteArray uid = QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@vocalert";
    icalcomponent_add_property(component, icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(
        component, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                       time_t(now.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone())));
    const QByteArray summary = reminder.text.toUtf8();
    icalcomponent_add_property(component, icalproperty_new_summary(summary.constData()));

    const bool everyDay = !reminder.date.isValid();
    QDate date = everyDay ? now.date() : reminder.date;
    QTime time = reminder.time;
    // DTSTART has to be the series' first occurrence, not the record's current date, or a rule
    // with a COUNT or an INTERVAL would be counted from the wrong day.
    if (!reminder.rule.isEmpty()) {
        date = reminder.seriesStart.date;
        time = reminder.seriesStart.time;
    }
    icalcomponent_add_property(
        component,
        timeProperty(icalproperty_new_dtstart(fileTime(date, time, zone)), zone, time.isValid()));
    if (everyDay || !reminder.rule.isEmpty()) {
        const QByteArray rule = everyDay ? QByteArray("FREQ=DAILY") : reminder.rule.toUtf8();
        icalcomponent_add_property(
            component, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.constData())));
    }
    // readEntry looks for this mark to restore a reminder without a date; an unmarked daily rule
    // is read back as a dated series.
    if (everyDay) {
        icalproperty* mark = icalproperty_new_x("TRUE");
        icalproperty_set_x_name(mark, "X-VOCALERT-EVERY-DAY");
        icalcomponent_add_property(component, mark);
    }
    if (reminder.sound) {
        icalcomponent* audio = alarm(ICAL_ACTION_AUDIO, reminder);
        icalcomponent_add_property(audio, inlineSound(*reminder.sound));
        icalcomponent_add_component(component, audio);
    }
    icalcomponent* display = alarm(ICAL_ACTION_DISPLAY, reminder);
    icalcomponent_add_property(display, icalproperty_new_description(summary.constData()));
    icalcomponent_add_component(component, display);
    return component;
}

} // namespace

QByteArray writeCalendar(const std::vector<ExportedReminder>& reminders, const QDateTime& now,
                         const QString& zone) {
    const Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(),
                               icalproperty_new_prodid("-//Vocalert//Vocalert//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const FileZone local = fileZone(zone);
    if (local.zone != nullptr) {
        // The built-in zone's component belongs to libical, so a clone is renamed and given to the
        // calendar.
        icalcomponent* timezone = icalcomponent_new_clone(icaltimezone_get_component(local.zone));
        // libical names its zones with a prefix of its own; the file uses the plain name.
        icalproperty* tzid = icalcomponent_get_first_property(timezone, ICAL_TZID_PROPERTY);
        if (tzid != nullptr) {
            // This must equal the TZID parameter written by timeProperty, or readers could not
            // match the events to the zone.
            icalproperty_set_tzid(tzid, local.tzid.constData());
        }
        icalcomponent_add_component(calendar.get(), timezone);
    }
    for (const ExportedReminder& reminder : reminders) {
        icalcomponent_add_component(calendar.get(), event(reminder, now, local));
    }
    const IcalText text(icalcomponent_as_ical_string_r(calendar.get()));
    return text ? QByteArray(text.get()) : QByteArray();
}

} // namespace vocalert::calendar
