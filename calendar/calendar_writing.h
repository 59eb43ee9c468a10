#pragma once
// Reminders written as one iCalendar file (RFC 5545) by libical: a VEVENT for each, at its
// local time in the local zone (whose VTIMEZONE the file carries), its recurrence as RRULE,
// an audio alarm with the recording inline (BASE64) and a display alarm with the text for
// calendars that play no sound. A reminder of every day is a daily rule marked as this
// program's own (X-VOCALERT-EVERY-DAY), one without a time an all-day event.

#include "calendar/exported_reminder.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace vocalert::calendar {

// The file's bytes. `now` stamps the events and dates the reminders of every day; `zone`
// is the local zone's IANA name (the system's when empty). A zone libical does not know
// gives times without a zone (local wherever the file is read).
QByteArray writeCalendar(const std::vector<ExportedReminder>& reminders, const QDateTime& now,
                         const QString& zone = {});

} // namespace vocalert::calendar
