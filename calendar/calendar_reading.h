#pragma once
// An iCalendar file (RFC 5545) read into the reminders an import would make
// (calendar/import_plan.h). libical parses it; before that, a file over the limits of
// calendar/calendar_limits.h, one that is not UTF-8 text, or not a calendar, is refused,
// and so is one in which libical finds a property it cannot read: nothing of a damaged file
// is imported. An attachment by reference (ATTACH;VALUE=URI) is never fetched or opened.

#include "calendar/import_plan.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vocalert::calendar {

// Reads the calendar in `bytes`; `now` places recurring reminders at their next occurrence.
ReadResult readCalendar(const QByteArray& bytes, const QDateTime& now);

// The same for the file at `path`, whose size is looked at before it is read.
ReadResult readCalendarFile(const QString& path, const QDateTime& now);

} // namespace vocalert::calendar
