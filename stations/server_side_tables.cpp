/*
 * Keeps the data that lies beside the reminders on the server: two scan marks, missed reminders,
 * snoozes and recurrence rules. Each method makes sure the store is open, itself or through a
 * helper, before it sends its fixed SQL through the store, and hands any failure back as a status.
 * Marks and missed entries are written silently, while changes to rules also notify the other
 * stations. Snoozes are tied to recordings as well, so adding or removing one tells the store
 * which recording to keep or to let go.
 */
#include "stations/server_side_tables.h"

#include "core/error_state.h"
#include "stations/server_store.h"
#include "store/reminder_record.h"

#include <limits>

namespace vocalert::stations {

using store::Result;
using store::Status;

// An empty optional means the mark was never written, which callers can tell apart from a stored
// 0. The statement must take no parameters and select the number as its first column.
Result<std::optional<qint64>> ServerSideTables::readMark(const char* name, const char* sql) {
    if (Status open = store_.requireOpen(); !open.ok()) {
        return open;
    }
    const Result<pq::Result> queried = store_.query(name, sql, {});
    if (!queried.ok()) {
        return queried.status();
    }
    const pq::Result& result = *queried;
    if (result.rows() == 0) {
        return std::optional<qint64>();
    }
    return std::optional<qint64>(result.int64(0, 0).value_or(0));
}

// Reports only whether the statement ran. The number of rows touched is not passed on, so a DELETE
// that matches nothing is a success too.
Status ServerSideTables::write(const char* name, const char* sql, const pq::Params& params) {
    if (Status open = store_.requireOpen(); !open.ok()) {
        return open;
    }
    return store_.query(name, sql, params).status();
}

// Differs from ServerStore::notifyWrite in that a failed notice fails the whole call, although the
// write before it went through. Both send their notice under the statement name "notify", so the
// two SQL texts have to stay the same.
Status ServerSideTables::writeTold(const char* name, const char* sql, const pq::Params& params) {
    Status written = write(name, sql, params);
    if (!written.ok()) {
        return written;
    }
    // A rule changed alone changes what the stations' lists show ("recurs"): they are told
    // as of a record's write, when the transaction commits.
    const store::Result<pq::Result> notified =
        store_.query("notify", "SELECT pg_notify('vocalert_reminders', '')", {});
    if (!notified.ok()) {
        return notified.status();
    }
    store_.wrote();
    return {};
}

Result<std::optional<qint64>> ServerSideTables::readScanMark() {
    return readMark("read_scan_mark", "SELECT minute FROM scan_mark WHERE id = 1");
}

// The table holds a single row with id 1: the first call inserts it, later ones overwrite its
// minute. Nothing compares old and new, so writing 90 after 100 leaves 90.
Status ServerSideTables::writeScanMark(qint64 minute) {
    return write("write_scan_mark",
                 "INSERT INTO scan_mark (id, minute) VALUES (1, $1) "
                 "ON CONFLICT (id) DO UPDATE SET minute = excluded.minute",
                 pq::Params().int64(minute));
}

Result<std::optional<qint64>> ServerSideTables::readSeenMark() {
    return readMark("read_seen_mark", "SELECT minute FROM scan_seen WHERE id = 1");
}

// Works as writeScanMark does but on a table of its own, so either mark can move without the
// other.
Status ServerSideTables::writeSeenMark(qint64 minute) {
    return write("write_seen_mark",
                 "INSERT INTO scan_seen (id, minute) VALUES (1, $1) "
                 "ON CONFLICT (id) DO UPDATE SET minute = excluded.minute",
                 pq::Params().int64(minute));
}

// Gives the entries oldest first, with the lower wordid first within the same minute.
Result<std::vector<store::MissedEntry>> ServerSideTables::readMissed() {
    if (Status open = store_.requireOpen(); !open.ok()) {
        return open;
    }
    const Result<pq::Result> queried = store_.query(
        "read_missed", "SELECT wordid, minute FROM missed_reminder ORDER BY minute, wordid", {});
    if (!queried.ok()) {
        return queried.status();
    }
    const pq::Result& result = *queried;
    std::vector<store::MissedEntry> entries;
    entries.reserve(std::size_t(result.rows()));
    for (int i = 0; i < result.rows(); ++i) {
        entries.push_back(
            {std::uint32_t(result.int64(i, 0).value_or(0)), result.int64(i, 1).value_or(0)});
    }
    return entries;
}

// The first miss wins: with wordid 5 noted at minute 100, adding it again at 160 succeeds but
// leaves 100. To record a later minute the entry must be removed first.
Status ServerSideTables::addMissed(const store::MissedEntry& entry) {
    return write("add_missed",
                 "INSERT INTO missed_reminder (wordid, minute) VALUES ($1, $2) "
                 "ON CONFLICT (wordid) DO NOTHING",
                 pq::Params().int64(entry.wordId).int64(entry.minute));
}

Status ServerSideTables::removeMissed(std::uint32_t wordId) {
    return write("remove_missed", "DELETE FROM missed_reminder WHERE wordid = $1",
                 pq::Params().int64(wordId));
}

Status ServerSideTables::addSnooze(const store::Snooze& snooze) {
    // Brings the text to exactly WordWidth bytes, cut or filled with blanks. Cutting first means
    // the count of blanks to append cannot be negative.
    QByteArray word = snooze.word.left(store::WordWidth);
    word.append(store::WordWidth - word.size(), ' ');
    // Unlike the word, the file name is stored without padding, at most WaveFileWidth - 1 bytes of
    // it. There is no conflict clause, so a second snooze of a reminder does not replace the
    // first; their ids tell them apart.
    const Status added = write("add_snooze",
                               "INSERT INTO snoozed_reminder (wordid, word, wavefile, minute) "
                               "VALUES ($1, $2, $3, $4)",
                               pq::Params()
                                   .int64(snooze.wordId)
                                   .bytes(word)
                                   .bytes(snooze.waveFile.left(store::WaveFileWidth - 1))
                                   .int64(snooze.minute));
    if (added.ok()) {
        // Done only once the snooze is stored, so a failed insert asks for no recording to be
        // kept.
        store_.keepForSnooze(snooze.waveFile);
    }
    return added;
}

// The limit is inclusive: for minute 100, snoozes due at 95 and 100 are returned and one at 101 is
// not. Those of the same minute come in the order of their ids.
Result<std::vector<store::Snooze>> ServerSideTables::readSnoozesUpTo(qint64 minute) {
    if (Status open = store_.requireOpen(); !open.ok()) {
        return open;
    }
    const Result<pq::Result> queried =
        store_.query("read_snoozes",
                     "SELECT id, wordid, word, wavefile, minute FROM "
                     "snoozed_reminder WHERE minute <= $1 ORDER BY minute, id",
                     pq::Params().int64(minute));
    if (!queried.ok()) {
        return queried.status();
    }
    const pq::Result& result = *queried;
    std::vector<store::Snooze> snoozes;
    snoozes.reserve(std::size_t(result.rows()));
    for (int i = 0; i < result.rows(); ++i) {
        // The values are taken by position, so they must follow the SELECT list above: id, wordid,
        // word, wavefile, minute.
        snoozes.push_back({result.int64(i, 0).value_or(0),
                           std::uint32_t(result.int64(i, 1).value_or(0)), result.bytes(i, 2),
                           result.bytes(i, 3), result.int64(i, 4).value_or(0)});
    }
    return snoozes;
}

Result<std::vector<store::Snooze>> ServerSideTables::readSnoozes() {
    // No stored minute can exceed the largest qint64, so the filter lets them all through and the
    // order stays that of readSnoozesUpTo.
    return readSnoozesUpTo(std::numeric_limits<qint64>::max());
}

Status ServerSideTables::removeSnooze(qint64 id) {
    if (Status open = store_.requireOpen(); !open.ok()) {
        return open;
    }
    // The recording of a snooze whose reminder is gone goes with its last snooze.
    const Result<pq::Result> removed = store_.query(
        "remove_snooze", "DELETE FROM snoozed_reminder WHERE id = $1 RETURNING wavefile",
        pq::Params().int64(id));
    if (!removed.ok()) {
        return removed.status();
    }
    // No row means the snooze was already gone, which is a success with nothing to drop. Otherwise
    // the row has been deleted by now and no longer names the recording; a failure to drop that
    // recording is still returned.
    if (removed->rows() > 0) {
        return store_.dropUnnamedRecording(removed->bytes(0, 0));
    }
    return {};
}

// A reminder has at most one rule. Writing again replaces the rule text, start date and start time
// together, so no part of an earlier rule survives. The text is cut to RuleTextMax bytes.
Status ServerSideTables::writeRecurrence(const store::Recurrence& recurrence) {
    return writeTold("write_recurrence",
                     "INSERT INTO reminder_recurrence (wordid, rule, startdate, starttime) "
                     "VALUES ($1, $2, $3, $4) ON CONFLICT (wordid) DO UPDATE SET "
                     "rule = excluded.rule, startdate = excluded.startdate, "
                     "starttime = excluded.starttime",
                     pq::Params()
                         .int64(recurrence.wordId)
                         .bytes(recurrence.rule.left(store::RuleTextMax))
                         .int32(recurrence.startDate)
                         .int32(recurrence.startTime));
}

// Goes through the same reader as the full list, so both decode a row alike. The conflict clause
// on wordid in writeRecurrence allows one row for each reminder, so the first one found is the
// answer; an empty optional means it has no rule.
Result<std::optional<store::Recurrence>> ServerSideTables::readRecurrence(std::uint32_t wordId) {
    Result<std::vector<store::Recurrence>> found =
        readRecurrencesWhere("read_recurrence",
                             "SELECT wordid, rule, startdate, starttime FROM reminder_recurrence "
                             "WHERE wordid = $1",
                             pq::Params().int64(wordId));
    if (!found.ok()) {
        return found.status();
    }
    if (found.value().empty()) {
        return std::optional<store::Recurrence>();
    }
    return std::optional<store::Recurrence>(found.value().front());
}

Result<std::vector<store::Recurrence>> ServerSideTables::readRecurrences() {
    return readRecurrencesWhere("read_recurrences",
                                "SELECT wordid, rule, startdate, starttime FROM "
                                "reminder_recurrence ORDER BY wordid",
                                {});
}

// The stations are told even when there was no rule to remove, because the write does not report
// how many rows it touched.
Status ServerSideTables::removeRecurrence(std::uint32_t wordId) {
    return writeTold("remove_recurrence", "DELETE FROM reminder_recurrence WHERE wordid = $1",
                     pq::Params().int64(wordId));
}

// Any statement passed in must select wordid, rule, startdate and starttime in that order, as the
// columns are read by position. The order of the result is whatever the statement asks for, and no
// match gives an empty list rather than a failure.
Result<std::vector<store::Recurrence>>
ServerSideTables::readRecurrencesWhere(const char* name, const char* sql,
                                       const pq::Params& params) {
    if (Status open = store_.requireOpen(); !open.ok()) {
        return open;
    }
    const Result<pq::Result> queried = store_.query(name, sql, params);
    if (!queried.ok()) {
        return queried.status();
    }
    const pq::Result& result = *queried;
    std::vector<store::Recurrence> found;
    found.reserve(std::size_t(result.rows()));
    for (int i = 0; i < result.rows(); ++i) {
        found.push_back({std::uint32_t(result.int64(i, 0).value_or(0)), result.bytes(i, 1),
                         qint32(result.int64(i, 2).value_or(0)),
                         qint32(result.int64(i, 3).value_or(0))});
    }
    return found;
}

} // namespace vocalert::stations
