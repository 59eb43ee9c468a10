/*
 * Compares the due minute with the current one in whole minutes, after taking both times back to a
 * count from midnight.
 */
#include "scheduler/played_out.h"

#include "core/date_time.h"

namespace vocalert::scheduler {

using core::TimeUnitsPerDay;
using core::TimeUnitsPerMinute;

bool isPlayedOut(qint32 date, qint32 time, int repeats, qint32 today, qint32 timeOfDay) {
    if (repeats <= 0) {
        return true;
    }
    if (date <= core::NoDate || time < core::FirstTime) {
        return false; // daily, or not set yet: nothing has passed
    }
    const qint64 offset = qint64(time) - core::FirstTime;
    // An offset of one day and two minutes falls on the next day, minute 2.
    const qint64 day = qint64(date) + offset / TimeUnitsPerDay;
    const qint64 minute = (offset % TimeUnitsPerDay) / TimeUnitsPerMinute;
    const qint64 nowMinute = qint64(qMax(timeOfDay, core::FirstTime) - 1) / TimeUnitsPerMinute;
    return day < today || (day == today && minute < nowMinute);
}

} // namespace vocalert::scheduler
