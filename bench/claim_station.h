#pragma once
// The bench as one station of an office, started by the station figures
// (bench/station_figures.cpp) as "vocalert-bench station": it opens the reminders on the
// server that VOCALERT_BENCH_CONNINFO names and scans each minute (yyyy-MM-ddTHH:mm) read
// from standard input, as an open list window does. It prints "ready <server pid>" once
// open, "played <wordid>" for each play and "done <minute>" after each minute. A line
// "watch" makes it watch for the next change instead (bench/change_watcher.h).

namespace vocalert::bench {

// The station's exit code: 0 at the end of its input, 2 when the reminders did not open.
int runClaimStation();

} // namespace vocalert::bench
