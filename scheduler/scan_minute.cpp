/*
 * Turns moments into local wall-clock minutes, picks the one a tick scans and lists those a
 * forward change of the UTC offset skipped. Results depend only on the arguments and the local
 * time zone. Wall minutes become plain indexes, so they can be subtracted across midnight.
 */
#include "scheduler/scan_minute.h"

#include "core/clock.h"
#include "core/date_time.h"

#include <algorithm>

namespace vocalert::scheduler {

namespace {

constexpr qint64 MsPerMinute = 60 * 1000;

qint64 utcOffsetAt(qint64 msSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::LocalTime).offsetFromUtc();
}

} // namespace

WallMinute WallMinute::fromIndex(qint64 index) {
    return {qint32(index / MinutesPerDay), int(index % MinutesPerDay)};
}

qint32 WallMinute::firstTimeValue() const {
    return minuteOfDay * core::TimeUnitsPerMinute + core::FirstTime;
}

WallMinute wallMinuteOf(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    return {core::dayNumber(local.date()), local.time().hour() * 60 + local.time().minute()};
}

QDateTime minuteToScan(const QDateTime& tickMinute, const QDateTime& now) {
    const QDateTime current = core::minuteOf(now.toLocalTime());
    if (tickMinute.isValid()) {
        const QDateTime tick = core::minuteOf(tickMinute.toLocalTime());
        // Positive while the tick's minute is still ahead: at 10:04:57 a 10:05 tick is 3000 ms
        // early and gets 10:05.
        const qint64 early = now.msecsTo(tick);
        if (tick > current && early <= EarlyTickMs) {
            return tick;
        }
    }
    return current;
}

std::vector<WallMinute> minutesJumpedOver(const QDateTime& previous, const QDateTime& current) {
    const qint64 from = previous.toMSecsSinceEpoch();
    const qint64 to = current.toMSecsSinceEpoch();
    if (to <= from) {
        return {};
    }
    const qint64 realMinutes = (to - from) / MsPerMinute;
    const qint64 wallMinutes = wallMinuteOf(current).index() - wallMinuteOf(previous).index();
    // Less means the clock went back between the two, which skips nothing.
    if (wallMinutes <= realMinutes) {
        return {};
    }
    // The clock's offset from UTC grew in between: find the first minute of real time that
    // has the new offset. The wall-clock minutes just before it never happened.
    const qint64 offsetBefore = utcOffsetAt(from);
    qint64 low = 0; // minutes after `previous` still on the old offset
    qint64 high = realMinutes;
    // Each halving keeps `low` on the old offset and `high` off it, until they are neighbours.
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        if (utcOffsetAt(from + middle * MsPerMinute) == offsetBefore) {
            low = middle;
        } else {
            high = middle;
        }
    }
    const qint64 afterJump =
        wallMinuteOf(QDateTime::fromMSecsSinceEpoch(from + high * MsPerMinute, Qt::LocalTime))
            .index();
    // From 01:59 to 03:00, one real minute passes against 61 on the wall: `afterJump` is minute
    // 180 of the day, the gap 60, and minutes 120 to 179 (02:00 to 02:59) are returned. The bounds
    // leave out `previous` and `current` themselves.
    const qint64 first =
        std::max(afterJump - (wallMinutes - realMinutes), wallMinuteOf(previous).index() + 1);
    const qint64 last = std::min(afterJump, wallMinuteOf(current).index()) - 1;
    std::vector<WallMinute> jumped;
    for (qint64 index = first; index <= last; ++index) {
        jumped.push_back(WallMinute::fromIndex(index));
    }
    return jumped;
}

} // namespace vocalert::scheduler
