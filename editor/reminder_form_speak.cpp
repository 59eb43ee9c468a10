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

using runtime::Request;

namespace {

const QString SpokenStatus = QStringLiteral("Spoken from the text");

} // namespace

void ReminderForm::updateSpeakButton() {
    // As Record, but never in a delete (nothing may change the file of a reminder being
    // deleted) and never while a recording runs (it is about to be saved into the same file).
    const bool enabled = window_->control(FieldRecord)->isEnabled() && !is(Request::Delete) &&
                         !recording_.isRecording();
    window_->control(FieldSpeak)->setEnabled(enabled);
}

QCoro::Task<> ReminderForm::speakPressed() {
    if (is(Request::Delete) || recording_.isRecording() || store::wordIsBlank(file_.record())) {
        co_return;
    }
    const bool usable = co_await waveFileUsable();
    if (!usable) {
        co_return;
    }
    const bool spoken =
        co_await speakIntoWaveFile(store::wordText(file_.record()), waveFile(), window_);
    if (!spoken) {
        co_return;
    }
    showRecordingStatus(SpokenStatus);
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
        !runtime::isBareFileName(waveFile()) ||
        QFileInfo::exists(QDir::current().filePath(waveFile()))) {
        co_return;
    }
    const bool spoken =
        co_await speakIntoWaveFile(store::wordText(file_.record()), waveFile(), window_);
    if (spoken) {
        showRecordingStatus(SpokenStatus);
    }
}

} // namespace vocalert::editor
