/*
 * Makes the reminders of a plan in two passes over the same order. The first prepares a recording
 * for each one, attached or spoken, before the store is locked. The second runs inside one
 * transaction: it gives out identifiers, adds the records with their rules, writes the wave files
 * and shares them with the store. The two passes are joined by index, so prepared[i] belongs to
 * plan.reminders[i]. Failures in the second pass roll the transaction back, and WrittenRecordings
 * removes the files unless the commit succeeded.
 */
#include "calendar/calendar_import.h"

#include "calendar/reminder_text.h"
#include "core/date_time.h"
#include "core/folder_file.h"
#include "core/thread.h"
#include "editor/wave_file_name.h"
#include "runtime/sound/wave_file.h"
#include "runtime/sound/wave_format.h"
#include "runtime/speech/text_to_speech.h"
#include "store/lock_wait.h"
#include "store/recordings.h"
#include "store/recurrences.h"
#include "store/reminder_file.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>

#include <chrono>
#include <limits>
#include <optional>
#include <vector>

namespace vocalert::calendar {

namespace {

using store::ReminderFile;
using store::Status;

// The recording each reminder gets: the attached sound, else its text spoken.
struct Prepared {
    // Empty when there was no attached sound and the text gave none either. The reminder is still
    // made, without a recording.
    std::optional<QByteArray> wave;
    bool spoken = false;
};

// How many texts are spoken between two turns of the event loop: the other windows go on
// working while a long calendar is spoken.
constexpr int SpokenPerTurn = 8;

QCoro::Task<std::vector<Prepared>> prepareRecordings(core::Thread& thread, const ImportPlan& plan,
                                                     const QString& voice,
                                                     const ImportProgress& progress, int total,
                                                     ImportOutcome& outcome) {
    std::vector<Prepared> prepared;
    prepared.reserve(plan.reminders.size());
    int done = 0;
    for (const PlannedReminder& planned : plan.reminders) {
        Prepared one;
        // An attached sound wins over speech, and spoken stays false for it.
        if (planned.sound) {
            one.wave = planned.sound;
        } else {
            const speech::SpokenText spoken = speech::speak(planned.text, voice);
            if (spoken.error == speech::SpeechError::None) {
                // The spoken samples are wrapped without a rate conversion, so a differing rate
                // would play them at the wrong speed.
                static_assert(speech::SpokenSamplesPerSecond ==
                              runtime::WaveFormat{}.samplesPerSecond);
                const QByteArray wave =
                    runtime::waveFileBytes(runtime::WaveFormat{}, spoken.samples);
                if (!wave.isEmpty()) {
                    one.wave = wave;
                    one.spoken = true;
                }
            }
            // A reminder with neither sound nor text stays silent without a note, as there was
            // nothing to speak.
            if (!one.wave && !planned.text.isEmpty()) {
                outcome.notes << QStringLiteral("\"%1\": its text could not be spoken, so it "
                                                "has no recording")
                                     .arg(planned.text);
            }
        }
        prepared.push_back(std::move(one));
        if (progress) {
            progress(++done, total);
        }
        if (done % SpokenPerTurn == 0) {
            // A zero wait still suspends the coroutine, and it resumes from the event loop after
            // other pending work has had its turn.
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            // Other work may have run during the wait, so the thread is marked again before the
            // next text.
            core::markRunning(&thread);
        }
    }
    co_return prepared;
}

// The wave files the import wrote, removed again unless it committed.
class WrittenRecordings {
public:
    WrittenRecordings() = default;
    WrittenRecordings(const WrittenRecordings&) = delete;
    WrittenRecordings& operator=(const WrittenRecordings&) = delete;
    // Runs on every early co_return too, since leaving the coroutine destroys its locals. That is
    // why the failure paths below need no clean-up of files of their own.
    ~WrittenRecordings() {
        if (!kept_) {
            for (const QString& path : paths_) {
                QFile::remove(path);
            }
        }
    }
    bool write(const QString& name, const QByteArray& wave) {
        const QString path = QDir::current().filePath(name);
        paths_ << path; // a half-written one goes too
        return core::replaceFolderFile(path, wave);
    }
    // To be called only once the commit has succeeded. Earlier, a failed commit would leave wave
    // files that no record names.
    void keep() { kept_ = true; }

private:
    QStringList paths_;
    bool kept_ = false;
};

// Starts from a fresh outcome, so the counts and notes gathered before the failure are not
// reported for reminders that were rolled back.
ImportOutcome failed(ImportFailure failure, const Status& status, QString message) {
    ImportOutcome outcome;
    outcome.failure = failure;
    outcome.status = status;
    outcome.message = std::move(message);
    return outcome;
}

// The driver's own text is preferred, and the general text with its code stands in when the driver
// gave none.
QString statusText(const Status& status) {
    const core::CurrentError error = status.error();
    return error.driverText.isEmpty()
               ? QStringLiteral("%1 (error %2)").arg(error.text).arg(error.code)
               : error.driverText;
}

// The highest identifier in the store, 0 for an empty one.
store::Result<std::uint32_t> highestIdentifier(ReminderFile& file) {
    // Steps back one record from the end of Key1, so this relies on Key1 being ordered by wordId.
    file.setToEnd(store::ReminderKey::Key1);
    const Status read = file.previous();
    // An empty store is no failure: with 0 returned, the first reminder imported gets identifier
    // 1.
    if (read.is(core::ErrorCode::NoRecord)) {
        return std::uint32_t(0);
    }
    if (!read.ok()) {
        return read;
    }
    return file.record().wordId;
}

// `text`, numbered apart from any reminder of the store that has it already.
store::Result<QString> textApartFromStore(ReminderFile& file, const QString& text) {
    QString candidate = text;
    // Numbering starts at 2, as the reminder already in the store counts as the first. Each try
    // numbers the original text, not the last candidate, so numbers do not pile up: after 2 is
    // found taken, the next try is the same text with 3.
    for (int number = 2;; ++number) {
        // The duplicate check looks at the file's current record, so the candidate is put there
        // first. This overwrites the record's text, and callers must fill the record afterwards.
        store::setWordText(file.record(), candidate);
        // An empty text is returned as it is, with no duplicate check and no number.
        if (candidate.isEmpty()) {
            return candidate;
        }
        const store::Result<bool> taken = file.duplicates(store::ReminderKey::Key2);
        if (!taken.ok()) {
            return taken.status();
        }
        if (!taken.value()) {
            return candidate;
        }
        candidate = numberedText(text, number);
    }
}

store::ReminderRecord recordOf(const PlannedReminder& planned, std::uint32_t id) {
    store::ReminderRecord record = store::clearedRecord();
    record.wordId = id;
    store::setWordText(record, planned.text);
    store::setWaveFileText(record, editor::WaveFileName(id));
    // A date or time the plan lacks is stored as the NoDate or NoTime marker.
    record.date = planned.date.isValid() ? core::dayNumber(planned.date) : core::NoDate;
    record.time = planned.time.isValid() ? core::timeValue(planned.time) : core::NoTime;
    // Narrowed to 8 bits, so the plan must keep plays at 255 or below.
    record.repeatNum = std::uint8_t(planned.plays);
    record.mirroredRepeatNum = record.repeatNum;
    // The mirrored fields start out equal to the ones they repeat. A change to how date, time or
    // plays are set has to come before these copies.
    record.mirroredDate = record.date;
    record.mirroredTime = record.time;
    return record;
}

} // namespace

// The thread, the plan and the voice are held by reference across the waits, so the caller keeps
// them alive until the task has finished. The progress callback is taken by value and lives with
// the coroutine.
QCoro::Task<ImportOutcome> ImportReminders(core::Thread& thread, const ImportPlan& plan,
                                           const QString& voice, ImportProgress progress) {
    const int count = int(plan.reminders.size());
    // Each reminder counts twice, once prepared and once written. With 3 reminders the total is 6:
    // preparing reports 1 to 3 and writing 4 to 6.
    const int total = 2 * count;
    ImportOutcome outcome;
    // Speech takes a few milliseconds a text: done before the lock is taken, not under it.
    const std::vector<Prepared> prepared =
        co_await prepareRecordings(thread, plan, voice, progress, total, outcome);

    ReminderFile file(thread);
    const Status begun = co_await file.beginTransaction();
    if (!begun.ok()) {
        file.rollback();
        // Tells a lock held elsewhere, where trying again may help, from a store that failed.
        co_return failed(store::isLock(begun) ? ImportFailure::Locked : ImportFailure::StoreFailed,
                         begun,
                         QStringLiteral("The reminders could not be locked for the import: %1")
                             .arg(statusText(begun)));
    }
    const store::Result<std::uint32_t> highest = highestIdentifier(file);
    if (!highest.ok()) {
        file.rollback();
        co_return failed(ImportFailure::StoreFailed, highest.status(),
                         QStringLiteral("The reminders could not be read: %1")
                             .arg(statusText(highest.status())));
    }
    // Added in 64 bits, as a 32-bit sum would wrap and pass. A highest identifier of 4294967290
    // and 10 reminders make 4294967300, above the limit of 4294967295, so the import is refused
    // before anything is written.
    if (std::uint64_t(highest.value()) + std::uint64_t(count) >
        std::numeric_limits<std::uint32_t>::max()) {
        file.rollback();
        co_return failed(ImportFailure::NoIdentifier, Status(),
                         QStringLiteral("There are not %1 identifiers left after the highest "
                                        "one in use; nothing was imported.")
                             .arg(count));
    }
    WrittenRecordings recordings;
    std::uint32_t id = highest.value();
    for (int i = 0; i < count; ++i) {
        const PlannedReminder& planned = plan.reminders[std::size_t(i)];
        // Raised before use: with 41 as the highest identifier, the first reminder gets 42 and the
        // next 43.
        ++id;
        // Must come before the record is filled, because the search for a free text uses
        // file.record() as its scratch space.
        const store::Result<QString> text = textApartFromStore(file, planned.text);
        if (!text.ok()) {
            file.rollback();
            co_return failed(ImportFailure::StoreFailed, text.status(),
                             QStringLiteral("The reminders could not be read: %1")
                                 .arg(statusText(text.status())));
        }
        if (text.value() != planned.text) {
            outcome.notes << QStringLiteral("a reminder \"%1\" exists already: this one is "
                                            "\"%2\"")
                                 .arg(planned.text, text.value());
        }
        file.record() = recordOf(planned, id);
        // recordOf has put in the planned text, so the text found free replaces it before the
        // record is added.
        store::setWordText(file.record(), text.value());
        const Status added = co_await file.add();
        Status step = added;
        // From here on each step runs only if the one before it succeeded, and step keeps the
        // first failure for the single check below.
        if (step.ok() && planned.recurs()) {
            step =
                store::writeRecurrence(file.backend(), {id, planned.rule.toUtf8(),
                                                        core::dayNumber(planned.seriesStart.date),
                                                        core::timeValue(planned.seriesStart.time)});
        }
        const Prepared& recording = prepared[std::size_t(i)];
        const QString waveFile = editor::WaveFileName(id);
        if (step.ok() && recording.wave) {
            if (!recordings.write(waveFile, *recording.wave)) {
                file.rollback();
                co_return failed(ImportFailure::RecordingFailed, Status(),
                                 QStringLiteral("The recording %1 could not be written in the "
                                                "working folder; nothing was imported.")
                                     .arg(waveFile));
            }
            // The wave file is already in the working folder when its name is handed on to be
            // shared.
            step = store::shareRecording(file.backend(), waveFile);
        }
        if (!step.ok()) {
            file.rollback();
            co_return failed(ImportFailure::StoreFailed, step,
                             QStringLiteral("Reminder \"%1\" could not be made: %2; nothing "
                                            "was imported.")
                                 .arg(text.value(), statusText(step)));
        }
        if (recording.wave) {
            // The conditional picks the counter itself, not a copy of its value, so the increment
            // lands in the outcome.
            ++(recording.spoken ? outcome.spoken : outcome.attached);
        } else {
            ++outcome.silent;
        }
        if (progress) {
            progress(count + i + 1, total);
        }
    }
    // Until this succeeds nothing is final. On failure keep() is not reached, so the wave files go
    // together with the records.
    const Status committed = co_await file.commit();
    if (!committed.ok()) {
        file.rollback();
        co_return failed(store::isLock(committed) ? ImportFailure::Locked
                                                  : ImportFailure::StoreFailed,
                         committed,
                         QStringLiteral("The import could not be committed: %1; nothing was "
                                        "imported.")
                             .arg(statusText(committed)));
    }
    recordings.keep();
    file.forgetCurrentRecord();
    // Set only after the commit, so a failed import reports 0 made.
    outcome.made = count;
    co_return outcome;
}

} // namespace vocalert::calendar
