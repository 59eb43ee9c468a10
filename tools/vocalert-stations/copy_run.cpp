/*
 * Copies all reminders, side tables and named recordings between a working folder's reminder file
 * and a server, in either direction. runCopy settles the folder and the server setting, then a
 * Copy object opens both stores, reads the source whole into memory and writes the target in one
 * transaction. The source's lock is released before the target is locked. Recordings going to the
 * server are written along with the records; those coming from it are staged and installed only
 * after the commit. The first step that fails ends the run.
 */
#include "copy_run.h"

#include "folder_recordings.h"
#include "progress_bar.h"
#include "store_contents.h"
#include "store_waits.h"
#include "target_emptying.h"

#include "core/ansi_text.h"
#include "core/error_state.h"
#include "core/ini_file.h"
#include "pq/password_mask.h"
#include "stations/server_setting.h"
#include "stations/server_store.h"
#include "store/recordings.h"
#include "store/reminder_file.h"
#include "store/reminder_store.h"
#include "store/side_tables.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace stations_tool;
using vocalert::core::ErrorCode;
using vocalert::store::ReminderBackend;
using vocalert::store::Result;
using vocalert::store::Status;

namespace {

// The singular is for exactly 1: "1 reminder", but "0 reminders" and "2 reminders".
QString counted(qsizetype count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

CopyOutcome usage(const QString& problem) {
    return {ExitCode::Usage, {}, problem};
}

CopyOutcome storeFailed(const QString& place, const QString& text) {
    return {ExitCode::StoreFailed, {}, QStringLiteral("%1: %2").arg(place, text)};
}

// A store's failure as its user reads it: the driver's (SQLite's, the server's) own text,
// else the runtime's text for the code.
QString failureText(const Status& status) {
    if (status.is(ErrorCode::DriverError) && !status.driverText().isEmpty()) {
        return status.driverText();
    }
    return QStringLiteral("%1 (error %2)")
        .arg(vocalert::core::errorTextFor(status.code()))
        .arg(status.code());
}

// The two ends of the copy and what the run has copied so far.
class Copy {
public:
    // The request is kept by reference and must outlive the object. The file's full name is taken
    // from the current folder, so the working folder must be set before construction. The server's
    // name is masked because it appears in messages.
    Copy(const CopyRequest& request, const QString& setting, std::FILE* progress, bool terminal)
        : request_(request), server_(setting), progress_(progress), terminal_(terminal),
          fileName_(QDir::current().filePath(vocalert::store::reminderFileName())),
          serverName_(QStringLiteral("server \"%1\"").arg(vocalert::pq::maskPassword(setting))),
          exporting_(request.direction == CopyDirection::Export) {}

    CopyOutcome run();

private:
    ReminderBackend& source() {
        // The cast gives both branches of the conditional one common type; the two stores are
        // different classes and would not convert to each other.
        return exporting_ ? static_cast<ReminderBackend&>(file_) : server_;
    }
    ReminderBackend& target() {
        return exporting_ ? static_cast<ReminderBackend&>(server_) : file_;
    }
    const QString& sourceName() const { return exporting_ ? fileName_ : serverName_; }
    const QString& targetName() const { return exporting_ ? serverName_ : fileName_; }

    CopyOutcome openBoth();
    CopyOutcome readSource();
    CopyOutcome writeTarget();
    // Copies the recording `name` from the source (once per name); a name that is no bare
    // file name, or that the source holds no recording of, is left out.
    Status copyRecording(const QString& name);
    // The marks, the missed list, the snoozes and the rules, as the source holds them.
    Status writeSideTables();
    CopyOutcome targetFailed(const Status& status);

    const CopyRequest& request_;
    vocalert::store::ReminderStore file_;
    vocalert::stations::ServerStore server_;
    std::FILE* progress_;
    bool terminal_;
    QString fileName_;
    QString serverName_;
    bool exporting_;
    // The owners of the two transactions.
    const vocalert::store::LockOwner sourceOwner_;
    const vocalert::store::LockOwner targetOwner_;
    StoreContents contents_;
    // Made on an import when the first recording is found; an export never fills it.
    std::optional<StagedRecordings> staged_;
    // Holds each valid name asked for, found or not, so that a recording shared by several
    // reminders or snoozes is fetched and counted once.
    QSet<QString> recordingsSeen_;
    int recordingsCopied_ = 0;
};

CopyOutcome Copy::openBoth() {
    // The source is opened with false and the target with true: a missing source is an error to
    // report, while a missing target may be made.
    const Status sourceOpened = openStore(source(), false);
    if (sourceOpened.is(ErrorCode::FileNotFound)) {
        return storeFailed(sourceName(), exporting_ ? QStringLiteral("there is no reminder file")
                                                    : QStringLiteral("it holds no reminders yet "
                                                                     "(no reminder tables)"));
    }
    if (!sourceOpened.ok()) {
        return storeFailed(sourceName(), failureText(sourceOpened));
    }
    const Status targetOpened = openStore(target(), true);
    if (!targetOpened.ok()) {
        return storeFailed(targetName(), failureText(targetOpened));
    }
    return {};
}

CopyOutcome Copy::readSource() {
    // Read whole under the source's write lock, so that the records and the side tables
    // are of one moment even while stations work on it; the lock goes before the writing.
    const Status begun = beginWaiting(source(), sourceOwner_);
    if (!begun.ok()) {
        return storeFailed(sourceName(), failureText(begun));
    }
    Result<StoreContents> read = readContents(source());
    // Comes before the check of the result, so the lock is given up after a failed read too.
    // Nothing was written, so a rollback loses nothing.
    source().rollback(sourceOwner_);
    if (!read.ok()) {
        return storeFailed(sourceName(), failureText(read.status()));
    }
    contents_ = std::move(read.value());
    return {};
}

Status Copy::copyRecording(const QString& name) {
    // Skipping counts as success: a reminder with an unusable or already copied name must not stop
    // the copy.
    if (!vocalert::store::isRecordingName(name) || recordingsSeen_.contains(name)) {
        return {};
    }
    recordingsSeen_.insert(name);
    if (exporting_) {
        const Result<std::optional<QByteArray>> sound = readFolderRecording(name);
        if (!sound.ok()) {
            return sound.status();
        }
        if (!sound.value()) {
            return {};
        }
        // Written while the target's transaction is open, before the commit in writeTarget.
        const Result<QDateTime> kept = server_.keepRecording(name, *sound.value());
        if (!kept.ok()) {
            return kept.status();
        }
    } else {
        const Result<std::optional<ReminderBackend::KeptRecording>> found =
            server_.recordingAfter(name, QDateTime());
        if (!found.ok()) {
            return found.status();
        }
        if (!found.value()) {
            return {};
        }
        // Files in a folder are not covered by the database's rollback. They are set aside here,
        // and writeTarget installs them once the records are committed.
        if (!staged_) {
            staged_.emplace();
        }
        const Status stagedOne = staged_->stage(name, found.value()->sound, found.value()->kept);
        if (!stagedOne.ok()) {
            return stagedOne;
        }
    }
    // Reached only when a sound was really found, so the summary can name fewer recordings than
    // the reminders refer to.
    ++recordingsCopied_;
    return {};
}

Status Copy::writeSideTables() {
    vocalert::store::SideTables& side = target().sideTables();
    // A mark the source does not have is not written; writeTarget has already cleared the target's
    // marks, so no old one remains in its place.
    if (contents_.scanMark) {
        if (const Status written = side.writeScanMark(*contents_.scanMark); !written.ok()) {
            return written;
        }
    }
    if (contents_.seenMark) {
        if (const Status written = side.writeSeenMark(*contents_.seenMark); !written.ok()) {
            return written;
        }
    }
    for (const vocalert::store::MissedEntry& entry : contents_.missed) {
        if (const Status written = side.addMissed(entry); !written.ok()) {
            return written;
        }
    }
    for (const vocalert::store::Snooze& snooze : contents_.snoozes) {
        if (const Status written = side.addSnooze(snooze); !written.ok()) {
            return written;
        }
        // A snooze plays its reminder's recording, also when the reminder is gone.
        if (const Status copied = copyRecording(vocalert::core::fromAnsi(snooze.waveFile));
            !copied.ok()) {
            return copied;
        }
    }
    for (const vocalert::store::Recurrence& recurrence : contents_.recurrences) {
        if (const Status written = side.writeRecurrence(recurrence); !written.ok()) {
            return written;
        }
    }
    return {};
}

// Shared exit for failures from the start of the target's transaction up to its commit. It rolls
// back first, so the target keeps what it held before.
CopyOutcome Copy::targetFailed(const Status& status) {
    target().rollback(targetOwner_);
    return storeFailed(targetName(), failureText(status));
}

CopyOutcome Copy::writeTarget() {
    ReminderBackend& to = target();
    const Status begun = beginWaiting(to, targetOwner_);
    if (!begun.ok()) {
        return targetFailed(begun);
    }
    // What the target holds is looked at inside the transaction that replaces it: no
    // station can add a reminder between the look and the writing.
    const Result<StoreContents> held = readContents(to);
    if (!held.ok()) {
        return targetFailed(held.status());
    }
    // Only reminders make the target count as occupied; 3 reminders without --replace end the run
    // here. This is a refusal with its own exit code, not a store failure.
    if (held.value().holdsReminders() && !request_.replace) {
        to.rollback(targetOwner_);
        return {ExitCode::Refused,
                {},
                QStringLiteral("%1 already holds %2; nothing was copied (--replace empties it "
                               "first)")
                    .arg(targetName(), held.value().described())};
    }
    if (request_.replace) {
        if (const Status emptied = emptyReminders(to, held.value()); !emptied.ok()) {
            return targetFailed(emptied);
        }
    }
    // Done without --replace too, since a target with no reminders may still hold marks.
    if (const Status cleared = clearMarks(to, held.value()); !cleared.ok()) {
        return targetFailed(cleared);
    }

    // Counts reminders only; recordings and side tables do not move the bar.
    ProgressBar bar(progress_, terminal_, std::int64_t(contents_.rows.size()),
                    QStringLiteral("reminders"));
    bar.show(0);
    std::int64_t done = 0;
    for (const vocalert::store::schema::StoredRow& row : contents_.rows) {
        // In record order: the target numbers them in the same order.
        if (const Result<std::int64_t> added = to.insertRow(row.record); !added.ok()) {
            return targetFailed(added.status());
        }
        if (const Status copied = copyRecording(vocalert::store::waveFileText(row.record));
            !copied.ok()) {
            // A recording that cannot be read or kept undoes the whole copy, including the rows
            // already added.
            return targetFailed(copied);
        }
        bar.show(++done);
    }
    if (const Status sideWritten = writeSideTables(); !sideWritten.ok()) {
        return targetFailed(sideWritten);
    }
    // A commit that fails goes through the rollback as well. After it succeeds, targetFailed must
    // no longer be used, because nothing is left to undo.
    const Status committed = commitWaiting(to, targetOwner_);
    if (!committed.ok()) {
        return targetFailed(committed);
    }
    bar.finish();
    if (staged_) {
        // The records are already permanent here, so a failure is reported without a rollback, and
        // the message says that the reminders did arrive.
        if (const Status installed = staged_->install(); !installed.ok()) {
            return storeFailed(targetName(),
                               QStringLiteral("the reminders were copied, but a recording "
                                              "was not: %1")
                                   .arg(failureText(installed)));
        }
    }
    return {};
}

CopyOutcome Copy::run() {
    // The order matters: reading needs both stores open, and writing needs contents_ filled. An
    // outcome left at its default counts as Done and lets the next step run.
    for (CopyOutcome (Copy::*step)() : {&Copy::openBoth, &Copy::readSource, &Copy::writeTarget}) {
        CopyOutcome outcome = (this->*step)();
        if (outcome.code != ExitCode::Done) {
            // Both stores are closed whichever step failed, even when the second was not opened
            // yet.
            file_.close();
            server_.close();
            return outcome;
        }
    }
    file_.close();
    server_.close();
    const QString what =
        QStringLiteral("%1 and %2")
            .arg(counted(qsizetype(contents_.rows.size()), "reminder", "reminders"),
                 counted(recordingsCopied_, "recording", "recordings"));
    CopyOutcome done;
    done.summary =
        exporting_
            ? QStringLiteral("Exported %1 to %2").arg(what, server_.name())
            : QStringLiteral("Imported %1 from %2 into %3").arg(what, server_.name(), fileName_);
    return done;
}

} // namespace

CopyOutcome runCopy(const CopyRequest& request, std::FILE* progress, bool terminal) {
    const QFileInfo folder(request.folder);
    if (!folder.isDir()) {
        return usage(QStringLiteral("\"%1\" is not a folder").arg(request.folder));
    }
    // Changes the folder of the whole process. VOXNOTE.INI below and the reminder file's name in
    // Copy are resolved against it, so this has to come first.
    if (!QDir::setCurrent(folder.absoluteFilePath())) {
        return usage(QStringLiteral("cannot work in \"%1\"").arg(request.folder));
    }
    // --server takes precedence over the INI file's entry. Trimming makes an entry of blanks count
    // as none.
    const QString setting = request.server
                                .value_or(vocalert::core::IniFile(QStringLiteral("VOXNOTE.INI"))
                                              .value(vocalert::stations::StationsSection,
                                                     vocalert::stations::ServerKey))
                                .trimmed();
    if (setting.isEmpty()) {
        return usage(QStringLiteral("no server: give --server CONNINFO, or name one in %1 "
                                    "([Stations] Server)")
                         .arg(QDir::current().filePath(QStringLiteral("VOXNOTE.INI"))));
    }
    // Checked before the Copy object exists, so no store has been opened when this is refused.
    if (request.server && vocalert::pq::holdsPassword(setting)) {
        return {ExitCode::StoreFailed,
                {},
                QStringLiteral("--server holds a password, which Vocalert refuses in its server "
                               "setting and so does vocalert-stations: keep it in the password "
                               "file (~/.pgpass, or PGPASSFILE)")};
    }
    Copy copy(request, setting, progress, terminal);
    return copy.run();
}
