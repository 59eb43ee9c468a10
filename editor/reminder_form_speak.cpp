// Speak on ReminderUpdateForm: the reminder's text read out into its wave file, for a user
// without a microphone or one who wants the reminder in words. What is spoken takes the
// place of a recording: the backup made at opening puts the old one back on Cancel, as it
// does after Record.
#include "editor/reminder_form.h"

#include "core/plain_file.h"
#include "editor/reminder_form_window.h"
#include "editor/speech_settings.h"
#include "editor/text_speech.h"
#include "runtime/window.h"

#include <QDir>
#include <QFileInfo>

namespace vocalert::editor {

using core::Request;

namespace {

const QString SpokenStatus = QStringLiteral("Spoken from the text");

} // namespace

void ReminderForm::updateSpeakButton() {
    // Whenever there is a text to speak, also one still being typed (pressed, the button
    // takes it first), but never in a delete (nothing may change the file of a reminder
    // being deleted) and never while a recording runs (it is about to be saved into the
    // same file).
    const bool text = !store::wordIsBlank(file_.record()) ||
                      !window_->control(FieldWord)->text().trimmed().isEmpty();
    const bool enabled = text && !is(Request::Delete) && !recording_.isRecording();
    window_->control(FieldSpeak)->setEnabled(enabled);
}

void ReminderForm::typedWord(const QString& typed) {
    (void)typed;
    updateSpeakButton();
}

QCoro::Task<bool> ReminderForm::speakText() {
    const bool usable = co_await waveFileUsable();
    if (!usable) {
        co_return false;
    }
    if (is(Request::Insert) && !beforeSpeech_) {
        beforeSpeech_.emplace();
        beforeSpeech_->keep(waveFile());
    }
    const bool spoken =
        co_await speakIntoWaveFile(store::wordText(file_.record()), waveFile(), window_);
    if (spoken) {
        recording_.forgetSilence();
        showRecordingStatus(SpokenStatus);
    }
    co_return spoken;
}

QCoro::Task<> ReminderForm::speakPressed() {
    if (is(Request::Delete) || recording_.isRecording() || store::wordIsBlank(file_.record())) {
        co_return;
    }
    const bool spoken = co_await speakText();
    if (!spoken) {
        co_return;
    }
    // Heard at once, as a new recording is.
    co_await recording_.playPressed(waveFile());
    window_->display();
    focusSave();
}

QCoro::Task<> ReminderForm::speakIfNothingRecorded() {
    // A new reminder saved without a recording would play nothing in its minute. A wave file
    // already there (recorded or spoken in this form, or left by a cancelled insert under the
    // same name and heard through Play) is kept.
    if (!is(Request::Insert) || !speakWhenNotRecorded() || store::wordIsBlank(file_.record()) ||
        !core::isBareFileName(waveFile()) ||
        QFileInfo::exists(QDir::current().filePath(waveFile()))) {
        co_return;
    }
    const bool spoken = co_await speakText();
    (void)spoken;
}

} // namespace vocalert::editor
