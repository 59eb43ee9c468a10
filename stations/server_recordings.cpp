// The recordings kept on the server, beside their reminders (table recording).
#include "core/ansi_text.h"
#include "core/error_state.h"
#include "stations/server_store.h"
#include "store/recordings.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

namespace vocalert::stations {

using store::Result;
using store::Status;

namespace {

// Times travel as microseconds since the Unix epoch: no time zone or text form between
// the server and the stations.
QDateTime fromMicroseconds(std::int64_t us) {
    // The division drops the microseconds below a millisecond. Times written by keepRecording lose
    // nothing by it, since the statement there has already cut them to whole milliseconds: 1500000
    // us becomes 1500 ms exactly.
    return QDateTime::fromMSecsSinceEpoch(us / 1000, Qt::UTC);
}

// The name a recording is kept by (UTF-8) for the bytes a reminder or a snooze names it
// by (Windows-1252, up to the first zero byte); empty for one that is no recording's name.
QByteArray recordingNameOf(const QByteArray& waveField) {
    const qsizetype end = waveField.indexOf('\0');
    const QString name = core::fromAnsi(end < 0 ? waveField : waveField.left(end));
    return store::isRecordingName(name) ? name.toUtf8() : QByteArray();
}

// The recording table's bound on a name.
constexpr qsizetype MaxRecordingNameBytes = 50;

// What an insert form names the recording of a reserved identifier before its record is
// saved ("REM00042.WAV"; every digit above 99999): a recording of that name may be kept
// while the reservation lives. (So is a reminder's own, also when it names another.)
constexpr const char* ReservedNameSql =
    "convert_to('REM' || CASE WHEN wordid > 99999 THEN wordid::text "
    "ELSE lpad(wordid::text, 5, '0') END || '.WAV', 'UTF8')";

} // namespace

store::Status ServerStore::dropUnnamedRecording(const QByteArray& waveField) {
    const QByteArray name = recordingNameOf(waveField);
    if (name.isEmpty()) {
        return {};
    }
    const qsizetype end = waveField.indexOf('\0');
    const QByteArray named = end < 0 ? waveField : waveField.left(end);
    // One statement: whether anything still names it is decided as it is dropped. A
    // reminder's field is zero-padded, so its name is followed by a zero byte.
    const store::Result<pq::Result> dropped =
        query("drop_unnamed_recording",
              QByteArray("DELETE FROM recording WHERE name = $1 "
                         "AND NOT EXISTS (SELECT 1 FROM reminder WHERE substring(wavefile || "
                         "'\\x00'::bytea FROM 1 FOR length($2) + 1) = $2 || '\\x00'::bytea) "
                         "AND NOT EXISTS (SELECT 1 FROM snoozed_reminder WHERE wavefile = $2) "
                         "AND NOT EXISTS (SELECT 1 FROM reminder WHERE ") +
                  ReservedNameSql + " = $1)",
              pq::Params().bytes(name).bytes(named));
    return dropped.status();
}

void ServerStore::sweepRecordings() {
    // Recordings that nothing names any more: left by a station that was killed between a
    // delete and the drop of its recording, or by an older version of this program. Under
    // the write lock, so that no reminder comes to name one meanwhile; a lock that is taken
    // (by a station writing, or on the recordings) leaves them for another opening.
    const auto exec = [this](const QByteArray& sql) {
        return connection_.exec(sql, {}, pq::Format::Binary);
    };
    pq::Result begun = exec("BEGIN");
    if (!begun.isOk()) {
        return;
    }
    const auto readNames = [&](QSet<QByteArray>& names) {
        pq::Result wrote = exec("LOCK TABLE write_lock IN EXCLUSIVE MODE NOWAIT");
        pq::Result locked = exec("LOCK TABLE recording IN ROW EXCLUSIVE MODE NOWAIT");
        pq::Result named = exec(QByteArray("SELECT wavefile, ") + ReservedNameSql +
                                " FROM reminder UNION ALL SELECT wavefile, NULL "
                                "FROM snoozed_reminder");
        if (!wrote.isOk() || !locked.isOk() || !named.isOk()) {
            return false;
        }
        for (int row = 0; row < named.rows(); ++row) {
            names.insert(recordingNameOf(named.bytes(row, 0)));
            names.insert(named.bytes(row, 1));
        }
        return true;
    };
    QSet<QByteArray> names;
    // One kept within the hour is left: a station may keep a recording before the record
    // that names it is saved, which no other session sees until it is.
    pq::Result kept =
        readNames(names)
            ? exec("SELECT name FROM recording WHERE modified < now() - interval '1 hour'")
            : pq::Result(QStringLiteral("not read"));
    if (kept.isOk()) {
        for (int row = 0; row < kept.rows(); ++row) {
            const QByteArray name = kept.bytes(row, 0);
            if (names.contains(name)) {
                continue;
            }
            // One that another session is writing is left alone.
            pq::Result dropped = connection_.exec(
                "DELETE FROM recording WHERE name IN (SELECT name FROM recording WHERE "
                "name = $1 FOR UPDATE SKIP LOCKED)",
                pq::Params().bytes(name), pq::Format::Binary);
            if (!dropped.isOk()) {
                break;
            }
        }
    }
    // A transaction that failed on the way ends undone: COMMIT rolls it back.
    pq::Result ended = exec("COMMIT");
}

void ServerStore::keepForSnooze(const QByteArray& waveField) {
    // A snooze plays its reminder's recording also when the reminder was deleted (after its
    // last play) and its recording dropped with it: the station that keeps the snooze has
    // just played its copy, and hands it back to the others.
    const QByteArray name = recordingNameOf(waveField);
    QFile copy(QString::fromUtf8(name));
    if (name.isEmpty() || name.size() > MaxRecordingNameBytes || !copy.open(QIODevice::ReadOnly)) {
        return;
    }
    // A copy that cannot be kept again leaves the snooze as it is: it plays this copy.
    const Result<pq::Result> kept =
        query("keep_for_snooze",
              "INSERT INTO recording (name, sound, modified) "
              "VALUES ($1, $2, date_trunc('milliseconds', clock_timestamp())) "
              "ON CONFLICT (name) DO NOTHING",
              pq::Params().bytes(name).bytes(copy.readAll()));
}

Result<QDateTime> ServerStore::keepRecording(const QString& name, const QByteArray& sound) {
    if (Status open = requireOpen(); !open.ok()) {
        return open;
    }
    // Whole milliseconds: a copy's modification time holds no finer.
    const Result<pq::Result> kept =
        query("keep_recording",
              "INSERT INTO recording (name, sound, modified) "
              "VALUES ($1, $2, date_trunc('milliseconds', clock_timestamp())) "
              "ON CONFLICT (name) DO UPDATE SET sound = excluded.sound, "
              "modified = excluded.modified "
              "RETURNING (extract(epoch FROM modified) * 1000000)::bigint",
              pq::Params().bytes(name.toUtf8()).bytes(sound));
    if (!kept.ok()) {
        return kept.status();
    }
    // A notice that fails leaves the recording kept: the others fetch it when they play it.
    const Result<pq::Result> notified =
        query("notify", "SELECT pg_notify('vocalert_reminders', '')", {});
    return fromMicroseconds(kept->int64(0, 0).value_or(0));
}

Result<std::optional<store::ReminderBackend::KeptRecording>>
ServerStore::recordingAfter(const QString& name, const QDateTime& since) {
    if (Status open = requireOpen(); !open.ok()) {
        return open;
    }
    const std::int64_t sinceUs = since.isValid() ? since.toMSecsSinceEpoch() * 1000 : -1;
    const Result<pq::Result> queried =
        query("recording_after",
              "SELECT sound, (extract(epoch FROM modified) * 1000000)::bigint FROM recording "
              "WHERE name = $1 AND (extract(epoch FROM modified) * 1000000)::bigint > $2",
              pq::Params().bytes(name.toUtf8()).int64(sinceUs));
    if (!queried.ok()) {
        return queried.status();
    }
    const pq::Result& found = *queried;
    if (found.rows() == 0) {
        return std::optional<KeptRecording>();
    }
    return std::optional<KeptRecording>(
        KeptRecording{found.bytes(0, 0), fromMicroseconds(found.int64(0, 1).value_or(0))});
}

Status ServerStore::forgetRecording(const QString& name) {
    if (Status open = requireOpen(); !open.ok()) {
        return open;
    }
    return query("forget_recording", "DELETE FROM recording WHERE name = $1",
                 pq::Params().bytes(name.toUtf8()))
        .status();
}

} // namespace vocalert::stations
