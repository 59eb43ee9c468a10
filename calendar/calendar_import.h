#pragma once
// Making the reminders of an import plan (calendar/import_plan.h) in the thread's store, all
// of them or none: one transaction on REMINDER, taken as the form takes it for a save, holds
// the records, their recurrence rules and their recordings (a store on a server keeps the
// recordings in it too). A failure anywhere rolls it back and removes the wave files it
// wrote; the store is then as it was.
//
// Each reminder gets the next identifier after the highest in the store, and its recording
// as wave file REM#####.WAV of the working folder, written as every recording is (a symbolic
// link in its place is replaced, never followed): the attached sound, else its text spoken
// with `voice`, else none. A text that a reminder of the store has already gets a number.

#include "calendar/import_plan.h"
#include "store/status.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace vocalert::core {
class Thread;
}

namespace vocalert::calendar {

enum class ImportFailure {
    None,
    Locked,          // the write lock was not had in time (another station is saving)
    StoreFailed,     // a read or write of the store failed
    NoIdentifier,    // the identifiers are used up
    RecordingFailed, // a wave file could not be written
};

struct ImportOutcome {
    ImportFailure failure = ImportFailure::None;
    store::Status status; // the store's, for Locked and StoreFailed
    QString message;      // what failed, for the user
    int made = 0;
    int attached = 0;  // with the sound of the file
    int spoken = 0;    // with their text spoken
    int silent = 0;    // without a recording (the text could not be spoken)
    QStringList notes; // texts numbered apart from the store's, speech that failed
};

// Called as the work goes on: `done` of `total` steps (speaking, then writing).
using ImportProgress = std::function<void(int done, int total)>;

QCoro::Task<ImportOutcome> ImportReminders(core::Thread& thread, const ImportPlan& plan,
                                           const QString& voice, ImportProgress progress = {});

} // namespace vocalert::calendar
