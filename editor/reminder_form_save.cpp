// The completed event of ReminderUpdateForm: Save of an insert, a change or a delete.
#include "editor/reminder_form.h"

#include "core/date_time.h"
#include "core/error_state.h"
#include "editor/guarded_update.h"
#include "editor/insert_failure.h"
#include "editor/reminder_form_window.h"
#include "runtime/message_box.h"
#include "runtime/wait_cursor.h"
#include "runtime/window.h"
#include "store/recordings.h"
#include "warnings/show_warning.h"

#include <QFileInfo>

namespace vocalert::editor {

using core::Request;
using core::Response;
using runtime::EventKind;

// The two questions are separate and asked in turn, the time first: a reminder with no time and a
// silent recording gets both boxes before it is kept. Each way back to the form selects the field
// that needs attention.
QCoro::Task<bool> ReminderForm::keepsWhatWillPlay() {
    // A delete keeps nothing, so neither question applies to it.
    if (proc_.activeRequest == Request::Delete) {
        co_return true;
    }
    if (file_.record().time < core::FirstTime) {
        // The scan plays a reminder in the minute of its time: without one it never plays.
        runtime::MessageBoxRequest box;
        box.caption = QStringLiteral("No Time");
        box.text = QStringLiteral("This reminder has no time, so it will never play.\n\n"
                                  "Keep it without a time, or go back and enter one?");
        box.icon = runtime::BoxIcon::Question;
        box.buttons = runtime::ButtonsYesNo;
        box.defaultButton = runtime::Button::No;
        box.buttonTexts = {{runtime::Button::Yes, QStringLiteral("&Keep")},
                           {runtime::Button::No, QStringLiteral("&Go Back")}};
        const runtime::Button answer = co_await runtime::messageBox(box, window_);
        // An answer other than Yes counts as going back, so a reminder stays without a time only
        // by an explicit choice.
        if (answer != runtime::Button::Yes) {
            window_->display();
            window_->select(FieldTime);
            co_return false;
        }
    }
    if (recording_.savedSilence()) {
        runtime::MessageBoxRequest box;
        box.caption = QStringLiteral("Silent Recording");
        box.text = QStringLiteral("The recording holds only silence: the reminder would play "
                                  "nothing. Check the microphone.\n\n"
                                  "Keep the silent recording, speak the text instead, or go "
                                  "back and record again?");
        box.icon = runtime::BoxIcon::Exclamation;
        box.buttons = runtime::ButtonsYesNoCancel;
        box.defaultButton = runtime::Button::Cancel;
        box.buttonTexts = {{runtime::Button::Yes, QStringLiteral("&Keep")},
                           {runtime::Button::No, QStringLiteral("&Speak Text")},
                           {runtime::Button::Cancel, QStringLiteral("&Go Back")}};
        const runtime::Button answer = co_await runtime::messageBox(box, window_);
        if (answer == runtime::Button::No) {
            // Speaking replaces the silent wave file and clears the silence mark itself. If it
            // fails, control falls through to the return to the form below.
            const bool spoken = co_await speakText();
            if (spoken) {
                co_return true;
            }
        } else if (answer == runtime::Button::Yes) {
            recording_.forgetSilence(); // asked once
            co_return true;
        }
        // Reached by Go Back and by a failed attempt to speak. The silence mark is still set in
        // both cases, so the next Save asks again unless something has cleared it.
        window_->display();
        window_->select(FieldRecord);
        co_return false;
    }
    co_return true;
}

// Both checks come before the first write to the file; when either returns false the form stays
// open. The questions run first because prepareRecurrence may move the record's date to the first
// occurrence, which should not happen for a save the user then abandons at a question.
QCoro::Task<> ReminderForm::completed() {
    const bool keep = co_await keepsWhatWillPlay();
    if (!keep) {
        co_return;
    }
    const bool placed = co_await prepareRecurrence();
    if (!placed) {
        co_return;
    }
    // prepareRecurrence fills the mirrored fields only when it places a recurring reminder, so an
    // insert without a rule gets them here. With a rule, the date copied is the one already moved:
    // if the first occurrence is three days after the typed date, both fields hold that later day.
    if (proc_.activeRequest == Request::Insert) {
        store::ReminderRecord& record = file_.record();
        record.mirroredRepeatNum = record.repeatNum;
        record.mirroredDate = record.date;
        record.mirroredTime = record.time;
    }
    switch (proc_.activeRequest) {
    case Request::Insert:
        co_await saveInsert();
        break;
    case Request::Change:
        co_await saveGuarded(false);
        break;
    case Request::Delete:
        co_await saveGuarded(true);
        break;
    case Request::None:
        break;
    }
}

QCoro::Task<> ReminderForm::shareSavedRecording() {
    // The other stations of a store on a server play the recording of a saved reminder
    // from the server's copy; the file's stations share the folder already.
    if (!QFileInfo::exists(waveFile())) {
        co_return;
    }
    const store::Status shared = store::shareRecording(file_.backend(), waveFile());
    // The record is already written by now, so a failed share is only reported and the callers
    // still complete and close.
    if (!shared.ok()) {
        const runtime::Button answer = co_await warnings::showWarning(
            warnings::Warning::FileAccessError, shared.error(), waveFile());
        (void)answer;
    }
}

QCoro::Task<> ReminderForm::saveInsert() {
    // The record was added when its identifier was reserved: saving it is a write.
    const store::Status written = co_await putWithRecurrence();
    if (written.ok()) {
        // Speaking must precede sharing: the wave file may only come into being here, and sharing
        // returns at once when there is none. Both wait for a successful write, so a refused
        // insert speaks nothing.
        co_await speakIfNothingRecorded();
        co_await shareSavedRecording();
        proc_.pendingResponse = Response::Completed;
        window_->post(EventKind::CloseWindow);
        co_return;
    }
    // Both stay false unless the write failed on a duplicate key. The identifier is checked only
    // when the text check finds no duplicate or itself fails; a duplicate text therefore gives
    // true and false.
    store::Result<bool> byText = false;
    store::Result<bool> byIdentifier = false;
    if (written.is(core::ErrorCode::DuplicateKey)) {
        byText = file_.duplicates(store::ReminderKey::Key2);
        if (!byText.valueOr(false)) {
            byIdentifier = file_.duplicates(store::ReminderKey::Key1);
        }
    }
    const InsertFailureReport report = insertFailureReport(written, byText, byIdentifier);
    co_await warnings::showWarning(report.warning, report.texts, report.error);
    window_->select(FieldWordPrompt);
}

// Each pass is one attempt, and a result of zero is success. After a failure Yes tries again, No
// closes the form, and any other answer returns to it with the entries kept.
QCoro::Task<> ReminderForm::saveGuarded(bool deleting) {
    for (;;) {
        // Set before the attempt so that closing after a failure reports a cancelled form; only
        // success changes it to Completed.
        proc_.pendingResponse = Response::Cancelled;
        int result = 0;
        {
            // The inner block ends the wait cursor before a warning can ask for an answer.
            runtime::WaitCursor waiting;
            if (deleting) {
                result = co_await GuardedDeleteReminder(thread_);
            } else {
                // The rule's write is passed in as a callback so that it runs as part of the
                // guarded update, not as a separate step after it.
                result = co_await GuardedUpdateReminder(thread_,
                                                        [this] { return writeRecurrenceChange(); });
            }
        }
        if (result == 0) {
            // The rule in the file is now the saved one, so recurrenceChanges() is false from here
            // on.
            storedRecurrence_ = savedRecurrence_;
            if (!deleting) {
                co_await shareSavedRecording();
            } else if (store::isRecordingName(waveFile())) {
                // Its recording goes with it at every station (the local copy is removed
                // as the form closes); one left behind is harmless to this delete.
                const store::Status forgot = store::forgetRecording(file_.backend(), waveFile());
                (void)forgot;
            }
            proc_.pendingResponse = Response::Completed;
            window_->post(EventKind::CloseWindow);
            co_return;
        }
        const runtime::Button answer = co_await warnings::showWarning(
            deleting ? warnings::Warning::RecordDeleteRetry : warnings::Warning::RecordUpdateRetry);
        if (answer == runtime::Button::Yes) {
            continue;
        }
        if (answer == runtime::Button::No) {
            window_->post(EventKind::CloseWindow);
        } else {
            window_->display();
            window_->select(FieldWordPrompt);
        }
        co_return;
    }
}

} // namespace vocalert::editor
