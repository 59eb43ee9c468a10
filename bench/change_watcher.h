#pragma once
// The station (bench/claim_station.h) as an open list window that watches the reminders for
// a change, for the fan-out figure of the station figures: it waits, asleep in the event
// loop, until its store's change mark moves (a notice from another station's write reaches
// its connection) and says when, by the wall clock, so that the bench can set that against
// the moment it wrote.

#include "store/reminder_backend.h"

namespace vocalert::bench {

// The wall clock (CLOCK_REALTIME, which every process of the machine shares) in
// microseconds since the epoch.
long long wallClockUs();

// Takes in what earlier writes announced, prints "watching", then waits until the change
// mark of `store` moves and prints "seen <wallClockUs()>", or "seen never" after `deadlineMs`.
void watchForChange(const store::ReminderBackend& store, int deadlineMs);

} // namespace vocalert::bench
