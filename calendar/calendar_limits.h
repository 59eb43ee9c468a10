#pragma once
// What an import reads at most. A calendar file comes from anywhere: these keep a damaged or
// hostile one from taking the program's memory or time, and every refusal names its limit.

#include <QtGlobal>

namespace vocalert::calendar {

// The largest file read: a year of reminders, each with a minute of recorded sound, fits.
inline constexpr qint64 MaxCalendarBytes = 64 * 1024 * 1024;
// The longest line as written in the file (before unfolding). Writers fold at 75 octets;
// one long line of inline sound is still taken up to this.
inline constexpr qint64 MaxLineBytes = 16 * 1024 * 1024;
// The most events and to-dos in one file.
inline constexpr int MaxCalendarEntries = 10000;

} // namespace vocalert::calendar
