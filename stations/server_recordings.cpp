// The recordings kept on the server, beside their reminders (table recording).
#include "core/error_state.h"
#include "stations/server_store.h"

#include <QDateTime>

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

} // namespace

// Insert and replacement are one statement, so a second recording under the same name overwrites
// the sound and its time together. The time returned is the server's, not this station's, which
// makes it fit to be passed later to recordingAfter as `since`.
Result<QDateTime> ServerStore::keepRecording(const QString& name, const QByteArray& sound) {
    if (!requireOpen()) {
        return Status::fromCurrentError();
    }
    bool ok = false;
    // Whole milliseconds: a copy's modification time holds no finer.
    pq::Result kept = run("keep_recording",
                          "INSERT INTO recording (name, sound, modified) "
                          "VALUES ($1, $2, date_trunc('milliseconds', clock_timestamp())) "
                          "ON CONFLICT (name) DO UPDATE SET sound = excluded.sound, "
                          "modified = excluded.modified "
                          "RETURNING (extract(epoch FROM modified) * 1000000)::bigint",
                          pq::Params().bytes(name.toUtf8()).bytes(sound), ok);
    if (!ok) {
        return Status::fromCurrentError();
    }
    // The outcome of the notification is not looked at: the recording is already stored, and an
    // error left by this step is cleared so that it does not pass for a failed save.
    pq::Result notified = run("notify", "SELECT pg_notify('vocalert_reminders', '')", {}, ok);
    runtime::clearError();
    return fromMicroseconds(kept.int64(0, 0).value_or(0));
}

Result<std::optional<store::ReminderBackend::KeptRecording>>
ServerStore::recordingAfter(const QString& name, const QDateTime& since) {
    if (!requireOpen()) {
        return Status::fromCurrentError();
    }
    bool ok = false;
    // An invalid `since` becomes -1, so a recording of any time from the epoch on counts as newer.
    // A valid one is scaled to microseconds, and a copy dated exactly as the stored row compares
    // equal and is not fetched again.
    const std::int64_t sinceUs = since.isValid() ? since.toMSecsSinceEpoch() * 1000 : -1;
    pq::Result found =
        run("recording_after",
            "SELECT sound, (extract(epoch FROM modified) * 1000000)::bigint FROM recording "
            "WHERE name = $1 AND (extract(epoch FROM modified) * 1000000)::bigint > $2",
            pq::Params().bytes(name.toUtf8()).int64(sinceUs), ok);
    if (!ok) {
        return Status::fromCurrentError();
    }
    runtime::clearError();
    // An empty optional is a success: the name has no recording, or none newer than `since`. A
    // failed query has returned a Status above instead.
    if (found.rows() == 0) {
        return std::optional<KeptRecording>();
    }
    return std::optional<KeptRecording>(
        KeptRecording{found.bytes(0, 0), fromMicroseconds(found.int64(0, 1).value_or(0))});
}

Status ServerStore::forgetRecording(const QString& name) {
    if (!requireOpen()) {
        return Status::fromCurrentError();
    }
    bool ok = false;
    pq::Result forgot = run("forget_recording", "DELETE FROM recording WHERE name = $1",
                            pq::Params().bytes(name.toUtf8()), ok);
    // Deleting a name that has no row succeeds too, as the number of rows is not examined. After a
    // failure the error stays set, and the return below passes it on.
    if (ok) {
        runtime::clearError();
    }
    return Status::fromCurrentError();
}

} // namespace vocalert::stations
