#pragma once
// One run of ReminderUpdateForm: opening, the event loop, the exit sequence, and the state
// the form keeps while it runs. reminder_form.cpp holds the opening, the events and the
// exit; reminder_form_save.cpp the save of each request; reminder_form_speak.cpp the text
// spoken into the wave file; reminder_form_recurrence.cpp the reminder's recurrence rule.

#include "core/thread.h"
#include "editor/old_recording.h"
#include "editor/recording_controls.h"
#include "editor/recurrence_choice.h"
#include "editor/voice_recording.h"
#include "runtime/event.h"
#include "shell/procedure.h"
#include "shell/reminder_opening.h"
#include "store/recurrences.h"
#include "store/reminder_file.h"
#include "store/reminder_record.h"
#include "store/reservation_lock.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>

namespace vocalert::editor {

class ReminderForm final : public RecordingControls {
public:
    explicit ReminderForm(core::Thread& thread);
    ~ReminderForm() override;
    ReminderForm(const ReminderForm&) = delete;
    ReminderForm& operator=(const ReminderForm&) = delete;

    QCoro::Task<> run();

    // RecordingControls
    void showRecordButton(const QString& text, const QString& icon) override;
    void redisplay() override;
    void focusSave() override;
    runtime::Window* boxParent() override;
    void showRecordingStatus(const QString& text) override;

private:
    // Opening; false when the form ends before its window is shown.
    QCoro::Task<bool> open();
    void bindControls();
    void prepareDeleteMode();
    void setTitle();

    QCoro::Task<> handle(const runtime::Event& event);
    void wordSelected();
    void wordAccepted(const runtime::Event& event);
    void enableRecordAndPlay(bool enabled);
    QCoro::Task<> resetDateAndTime();
    void help();
    QCoro::Task<> closing();

    // The completed event: the save of each request (reminder_form_save.cpp).
    QCoro::Task<> completed();
    QCoro::Task<> saveInsert();
    QCoro::Task<> saveGuarded(bool deleting);
    // Before a reminder that would never be heard is kept (no time, a silent recording):
    // asks. False when the user goes back to the form.
    QCoro::Task<bool> keepsWhatWillPlay();

    // Speak: the text read out into the wave file (reminder_form_speak.cpp).
    void updateSpeakButton();
    QCoro::Task<> speakPressed();
    QCoro::Task<> speakIfNothingRecorded();
    // The text spoken into the wave file; true when it was written.
    QCoro::Task<bool> speakText();
    void typedWord(const QString& typed);

    // Recurrence (reminder_form_recurrence.cpp): the rule read as the form opens, the
    // Recurrence window, and the rule's write in the same transaction as the record's.
    void readRecurrence();
    void showRecurrenceSummary();
    QCoro::Task<> editRecurrence();
    // Before the save: places a recurring reminder at its first occurrence and makes the
    // rule to write. False when the user goes back to the form.
    QCoro::Task<bool> prepareRecurrence();
    // Whether the save writes or removes a rule.
    bool recurrenceChanges() const;
    // Writes or removes the rule, inside the save's transaction.
    store::Status writeRecurrenceChange();
    // The insert's write of the record and its rule in one transaction.
    QCoro::Task<store::Status> putWithRecurrence();

    QCoro::Task<> exitSequence();
    QCoro::Task<> waveFileFollowUp();
    QCoro::Task<bool> waveFileUsable();
    QString waveFile() const;
    QCoro::Task<> shareSavedRecording();
    bool is(core::Request request) const { return proc_.entryRequest == request; }

    core::Thread& thread_;
    shell::WindowProcedure proc_;
    runtime::Window* window_ = nullptr;
    store::ReminderFile file_;
    shell::ReminderFileUse use_;

    QString formTitle_;
    store::ReminderRecord savedRecord_;
    std::uint32_t reservedId_ = 0;
    bool reserved_ = false; // the insert's record is in the file
    // Held while the reserved record may still be blank: others then leave it alone.
    std::optional<store::ReservationLock> reservationLock_;
    OldRecording oldRecording_;
    // An insert's wave file as it was before the form first spoke into it: a cancelled
    // insert puts it back (none: removed), so that Speak leaves no file without a record.
    std::optional<OldRecording> beforeSpeech_;
    VoiceRecording recording_;

    RecurrenceChoice recurrence_;
    // The rule as the file held it when the form opened, and the one the save keeps.
    std::optional<store::Recurrence> storedRecurrence_;
    std::optional<store::Recurrence> savedRecurrence_;
    // The rule could not be read: the save leaves it alone.
    bool recurrenceUnread_ = false;
};

} // namespace vocalert::editor
