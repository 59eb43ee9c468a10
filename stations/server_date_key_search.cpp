// The minute scan's look-up through REM:DATEKEY on the server.
//
// A minute's series of ranges are a few hundred each (the dated reminders of every day that
// a time can run into, the daily ones at every day on), and nearly all of them are empty.
// Searched one range at a time, every station of an office makes some five hundred index
// searches a minute, all on the same few pages, which the stations' sessions then fight
// over. The search here walks the index instead: from the start of a range it asks for the
// first entry at or after it, and that entry tells which range comes next that can hold
// anything, so the empty ranges between are passed over at once. A table with entries on
// only some days costs a few searches a minute; one with entries on every day costs one
// search a day, as before: after a bounded number of steps the rest of the ranges are
// searched one by one.
#include "stations/server_store.h"

#include <QByteArray>

#include <optional>

namespace vocalert::stations {

namespace {

// Steps of a walk before the ranges left are searched one by one (a step costs a few times
// a plain search; on a table with entries on every day none are passed over).
constexpr std::int64_t WalkSteps = 32;

// The ranges of a series in index order: range j (0 .. count - 1) holds REM:DATE
// date + dateStep * j and REM:TIME first + timeStep * j to last + timeStep * j, and each
// range lies after the one before in (REM:DATE, REM:TIME) order: dateStep is 1, or it is 0
// and the ranges follow each other on that date without overlapping.
struct Walk {
    std::int64_t date = 0;
    std::int64_t dateStep = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t timeStep = 0;
    std::int64_t count = 0;
};

// `ranges` as a walk, or nothing for a series that a walk does not fit (or gains nothing
// on: a single range).
std::optional<Walk> walkOf(const store::DateTimeRanges& ranges) {
    if (ranges.count < 2 || ranges.lastTime < ranges.firstTime) {
        return std::nullopt;
    }
    const std::int64_t back = ranges.count - 1;
    switch (ranges.dateStep) {
    case 1:
        return Walk{ranges.date,     1,           ranges.firstTime, ranges.lastTime,
                    ranges.timeStep, ranges.count};
    case -1: // the same ranges from the last to the first
        return Walk{ranges.date - back,
                    1,
                    ranges.firstTime + back * ranges.timeStep,
                    ranges.lastTime + back * ranges.timeStep,
                    -ranges.timeStep,
                    ranges.count};
    case 0:
        if (ranges.timeStep > ranges.lastTime - ranges.firstTime) {
            return Walk{ranges.date,     0,           ranges.firstTime, ranges.lastTime,
                        ranges.timeStep, ranges.count};
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// A walk: $1 date, $2 date step, $3 first time, $4 last time, $5 time step, $6 count, $7 the
// steps it may take. Each step reads the first index entry e at or after the start of range
// j, the range to look from, and finds m, the first range from j on that does not end
// before e. When e lies in m, m has something and the walk goes on after it; else the walk
// goes on from the start of m. It ends when no entry or no range is left, or after its
// steps, where the ranges from the last j on are searched one by one. Every entry counts in
// the walk, with plays to come or not; the ranges it found, searched, give the records with
// plays to come. OFFSET 0 keeps each search its own small look-up (the planner would
// otherwise fold it into a join that reads the whole table).
constexpr const char* WalkSql =
    "WITH RECURSIVE walk(step, j, hit) AS ("
    " SELECT 0::bigint, 0::bigint, NULL::bigint"
    " UNION ALL"
    " SELECT walk.step + 1, CASE WHEN h.hit THEN m.m + 1 ELSE m.m END,"
    " CASE WHEN h.hit THEN m.m END"
    " FROM walk"
    " CROSS JOIN LATERAL (SELECT date, time FROM reminder"
    " WHERE (date, time) >= ($1::bigint + $2::bigint * walk.j, $3::bigint + $5::bigint * walk.j)"
    " ORDER BY date, time LIMIT 1) AS e"
    " CROSS JOIN LATERAL (SELECT CASE"
    " WHEN $2::bigint = 1 THEN e.date - $1::bigint"
    " + CASE WHEN e.time > $4::bigint + $5::bigint * (e.date - $1::bigint) THEN 1 ELSE 0 END"
    " WHEN e.date > $1::bigint THEN $6::bigint"
    " ELSE greatest(walk.j, (greatest(e.time - $4::bigint, 0) + $5::bigint - 1) / $5::bigint)"
    " END AS m) AS m"
    " CROSS JOIN LATERAL (SELECT e.date = $1::bigint + $2::bigint * m.m"
    " AND e.time >= $3::bigint + $5::bigint * m.m AS hit) AS h"
    " WHERE walk.step < $7::bigint AND m.m < $6::bigint) "
    "SELECT r.recno FROM walk CROSS JOIN LATERAL (SELECT recno FROM reminder"
    " WHERE date = $1::bigint + $2::bigint * walk.hit"
    " AND time BETWEEN $3::bigint + $5::bigint * walk.hit AND $4::bigint + $5::bigint * walk.hit"
    " AND repeatnum > 0 OFFSET 0) AS r WHERE walk.hit IS NOT NULL "
    "UNION ALL "
    "SELECT r.recno FROM (SELECT j FROM walk WHERE step = $7::bigint) AS rest"
    " CROSS JOIN LATERAL generate_series(rest.j, $6::bigint - 1) AS k(n)"
    " CROSS JOIN LATERAL (SELECT recno FROM reminder"
    " WHERE date = $1::bigint + $2::bigint * k.n"
    " AND time BETWEEN $3::bigint + $5::bigint * k.n AND $4::bigint + $5::bigint * k.n"
    " AND repeatnum > 0 OFFSET 0) AS r";

// Every range of a series, one index search each.
constexpr const char* SeriesSql =
    "SELECT r.recno FROM generate_series(0, $6::bigint - 1) AS k(n) "
    "CROSS JOIN LATERAL (SELECT recno FROM reminder "
    "WHERE date = $1::bigint + k.n * $2::bigint "
    "AND time BETWEEN $3::bigint + k.n * $5::bigint AND $4::bigint + k.n * $5::bigint "
    "AND repeatnum > 0 OFFSET 0) AS r";

} // namespace

store::Result<std::vector<std::int64_t>>
ServerStore::findInDateKey(const std::vector<store::DateTimeRanges>& series) {
    if (store::Status open = requireOpen(); !open.ok()) {
        return open;
    }
    std::vector<std::int64_t> recnos;
    for (const store::DateTimeRanges& ranges : series) {
        if (ranges.count < 1) {
            continue;
        }
        store::Result<pq::Result> found = store::Status();
        if (const std::optional<Walk> walk = walkOf(ranges)) {
            found = query("date_key_walk", WalkSql,
                          pq::Params()
                              .int64(walk->date)
                              .int64(walk->dateStep)
                              .int64(walk->first)
                              .int64(walk->last)
                              .int64(walk->timeStep)
                              .int64(walk->count)
                              .int64(WalkSteps));
        } else {
            found = query("date_key_series", SeriesSql,
                          pq::Params()
                              .int64(ranges.date)
                              .int64(ranges.dateStep)
                              .int64(ranges.firstTime)
                              .int64(ranges.lastTime)
                              .int64(ranges.timeStep)
                              .int64(ranges.count));
        }
        if (!found.ok()) {
            return found.status();
        }
        for (int i = 0; i < found->rows(); ++i) {
            recnos.push_back(found->int64(i, 0).value_or(0));
        }
    }
    return recnos;
}

} // namespace vocalert::stations
