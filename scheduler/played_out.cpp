/*
 * Compares whole minutes only, from the values passed in, and reads no clock of its own.
 */
#include "scheduler/played_out.h"

#include "core/date_time.h"

namespace vocalert::scheduler {

using runtime::TimeUnitsPerDay;
using runtime::TimeUnitsPerMinute;

bool isPlayedOut(qint32 date, qint32 time, int repeats, qint32 today, qint32 timeOfDay) {
    if (repeats <= 0) {
        return true;
    }
    if (date <= runtime::NoDate || time < runtime::FirstTime) {
        return false; // daily, or not set yet: nothing has passed
    }
    // A time beyond one day carries into the date: FirstTime plus a day and an hour gives the next
    // day, minute 60.
    const qint64 offset = qint64(time) - runtime::FirstTime;
    const qint64 day = qint64(date) + offset / TimeUnitsPerDay;
    const qint64 minute = (offset % TimeUnitsPerDay) / TimeUnitsPerMinute;
    const qint64 nowMinute = qint64(qMax(timeOfDay, runtime::FirstTime) - 1) / TimeUnitsPerMinute;
    return day < today || (day == today && minute < nowMinute);
}

} // namespace vocalert::scheduler
