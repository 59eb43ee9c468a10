/*
 * Turns dates and times into integers and back, with 0 or an invalid value standing for whatever
 * cannot be converted.
 */
#include "core/date_time.h"

namespace vocalert::core {

namespace {
// Julian day of the day before day 1, so that day number = Julian day - this.
qint64 epochJulianDay() {
    return firstDate().toJulianDay() - 1;
}
} // namespace

QDate firstDate() {
    return QDate(1801, 1, 1);
}
QDate lastDate() {
    return QDate(9999, 12, 31);
}
qint32 lastDayNumber() {
    return static_cast<qint32>(lastDate().toJulianDay() - epochJulianDay());
}

qint32 dayNumber(const QDate& date) {
    if (!date.isValid() || date < firstDate() || date > lastDate()) {
        return NoDate;
    }
    return static_cast<qint32>(date.toJulianDay() - epochJulianDay());
}

QDate dateOfDay(qint64 day) {
    // Checked before the addition below, so a huge `day` cannot overflow it.
    if (day < 1 || day > lastDayNumber()) {
        return {};
    }
    return QDate::fromJulianDay(day + epochJulianDay());
}

qint32 timeValue(const QTime& time) {
    if (!time.isValid()) {
        return NoTime;
    }
    // 12.345 s after midnight is 12345 ms, cut to 1234 and stored as 1235.
    return time.msecsSinceStartOfDay() / 10 + FirstTime;
}

QTime timeOfValue(qint64 value) {
    if (value < FirstTime) {
        return {};
    }
    // The remainder wraps later days: 8640101 gives 8640100 % 8640000 = 100 hundredths, one second
    // past midnight.
    const auto hundredths = static_cast<int>((value - FirstTime) % TimeUnitsPerDay);
    return QTime::fromMSecsSinceStartOfDay(hundredths * 10);
}

} // namespace vocalert::core
