#pragma once
// Which minutes a minute scan covers. Reminders are due at wall-clock minutes (a day
// number and a time of day), while the scan's timer ticks in real time; the two part at a
// daylight-saving change:
//
// - In spring the wall clock jumps an hour on: the wall-clock minutes it jumps over never
//   happen in real time, so the first scan after the jump scans them, in order, before its
//   own minute; otherwise their reminders would never play.
// - When real time went by without a scan (a suspend, a late tick, an open form or viewer,
//   the scan's own boxes), the minutes in between are not scanned later: the scan takes the
//   minute the clock is in.
// - In autumn the wall clock repeats an hour; the scan mark (store/scan_mark.h) keeps its
//   minutes from playing anything twice.

#include <QDateTime>
#include <QtGlobal>

#include <compare>
#include <vector>

namespace vocalert::scheduler {

inline constexpr int MinutesPerDay = 24 * 60;

// A minute of the wall clock: a day number (core/date_time.h) and the minute of that
// day, 0 (midnight) to 1439.
struct WallMinute {
    qint32 day = 0;
    int minuteOfDay = 0;

    // Minutes counted from day 0, for comparing and for the scan mark.
    qint64 index() const { return qint64(day) * MinutesPerDay + minuteOfDay; }
    static WallMinute fromIndex(qint64 index);
    // The first time value of the minute (hundredths since midnight, plus one).
    qint32 firstTimeValue() const;

    auto operator<=>(const WallMinute&) const = default;
};

// The wall-clock minute a moment falls in (its local date and time).
WallMinute wallMinuteOf(const QDateTime& moment);

// How much earlier than its minute a timer may fire and still count for that minute
// (coarse timers fire up to 5 % early, 3 s in a minute).
inline constexpr qint64 EarlyTickMs = 5000;

// The minute a tick scans, given the tick's own minute and the one reading of the clock:
// the tick's minute when the tick came at most EarlyTickMs before it began; otherwise (a
// late tick, a tick without a minute, a clock that jumped) the minute the clock is in.
QDateTime minuteToScan(const QDateTime& tickMinute, const QDateTime& now);

// The wall-clock minutes between two successive scanned minutes that real time never
// passed through (the wall clock moved on more than real time did), in order; empty when
// none were jumped over. Both are starts of minutes, `previous` the earlier.
std::vector<WallMinute> minutesJumpedOver(const QDateTime& previous, const QDateTime& current);

} // namespace vocalert::scheduler
