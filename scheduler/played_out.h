#pragma once
// Whether a listed reminder will play again, so that the list can draw the ones that will
// not in grey. Nothing stored changes: a reminder whose last repeat has played gets its
// mirrored past date and time back with its full count, and looks still to come otherwise.

#include <QtGlobal>

namespace vocalert::scheduler {

// True for a reminder with no plays to come (repeat count 0), and for a dated one whose
// date and time (the days a repeat ran past midnight counted) lie before the minute of
// `today`, `timeOfDay`. A reminder due in that very minute still plays.
bool isPlayedOut(qint32 date, qint32 time, int repeats, qint32 today, qint32 timeOfDay);

} // namespace vocalert::scheduler
