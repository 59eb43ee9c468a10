#pragma once
// Dates and times as the program stores them.
//
// A date is a 32-bit day number: day 1 is 1801-01-01, day 2 is 1801-01-02, and so on; 0
// means "no date". Starting the count well before any date a reminder can carry keeps
// every real day number large and positive, so "a date is set" is simply "day > 0".
// Dates before 1801-01-01 and after 9999-12-31 have no day number.
//
// A time is the number of hundredths of a second since midnight, plus one: midnight is 1,
// 23:59:59.99 is 8640000, and 0 means "no time". Values above 8640000 occur when a repeat
// is pushed past midnight; they stand for the time of day they reach, counted on from
// midnight (8640001 is midnight again).

#include <QDate>
#include <QTime>
#include <QtGlobal>

namespace vocalert::core {

inline constexpr qint32 NoDate = 0;
inline constexpr qint32 NoTime = 0;

inline constexpr qint32 TimeUnitsPerSecond = 100;
inline constexpr qint32 TimeUnitsPerMinute = 60 * TimeUnitsPerSecond;
inline constexpr qint32 TimeUnitsPerDay = 24 * 60 * TimeUnitsPerMinute;
inline constexpr qint32 FirstTime = 1;              // midnight
inline constexpr qint32 LastTime = TimeUnitsPerDay; // 23:59:59.99

// The first and last dates that have a day number.
QDate firstDate();
QDate lastDate();
qint32 lastDayNumber();

// The day number of a date; NoDate for an invalid date or one outside the range above.
qint32 dayNumber(const QDate& date);
// The date of a day number; an invalid QDate for NoDate and for numbers outside the range.
QDate dateOfDay(qint64 day);

// The time value of a time of day (milliseconds are cut to hundredths); NoTime for an
// invalid QTime.
qint32 timeValue(const QTime& time);
// The time of day a time value stands for, wrapping past midnight; an invalid QTime for
// NoTime and negative values.
QTime timeOfValue(qint64 value);

} // namespace vocalert::core
