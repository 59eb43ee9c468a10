/*
 * Turns a text into a wave file and puts failures into message boxes. speakIntoWaveFile takes the
 * voice from speechVoice, has all the samples made in memory and only then writes them, so a
 * failed speech never touches the file. By the time its task ends a box has been answered, and the
 * caller needs only the true or false.
 */
#include "editor/text_speech.h"

#include "editor/speech_settings.h"
#include "editor/voice_recording.h"
#include "runtime/message_box.h"
#include "runtime/sound/mci_error.h"
#include "runtime/sound/wave_file.h"
#include "runtime/sound/wave_format.h"

#include <QDir>

namespace vocalert::editor {

using speech::SpeechError;

namespace {

// An empty result tells showSpeechError to show no box. The voice is used only in the
// VoiceNotInstalled text, so for other errors it may be empty.
QString errorText(SpeechError error, const QString& voice) {
    switch (error) {
    case SpeechError::DataMissing:
        return QStringLiteral("The speech data cannot be read, so the text cannot be spoken. "
                              "Install the package espeak-ng-data.");
    case SpeechError::VoiceNotInstalled:
        return QStringLiteral("The speech voice \"") + voice +
               QStringLiteral("\" is not installed. Choose another voice with File > Speech "
                              "Voice.");
    case SpeechError::NothingSpoken:
        return QStringLiteral("The text holds nothing that can be spoken.");
    case SpeechError::Failed:
        return QStringLiteral("The text could not be spoken.");
    case SpeechError::None:
    case SpeechError::EmptyText:
        break;
    }
    return {};
}

} // namespace

QCoro::Task<> showSpeechError(SpeechError error, const QString& voice, runtime::Window* parent) {
    const QString text = errorText(error, voice);
    if (text.isEmpty()) {
        co_return;
    }
    runtime::MessageBoxRequest box;
    box.text = text;
    box.caption = QStringLiteral("Speech");
    box.icon = runtime::BoxIcon::Exclamation;
    box.buttons = runtime::Button::Ok;
    box.defaultButton = runtime::Button::Ok;
    co_await runtime::messageBox(box, parent);
}

QCoro::Task<bool> speakIntoWaveFile(const QString& text, const QString& waveFile,
                                    runtime::Window* parent) {
    const QString voice = speechVoice();
    const speech::SpokenText spoken = speech::speak(text, voice);
    // EmptyText ends here too: no box appears, yet the result is false.
    if (spoken.error != SpeechError::None) {
        co_await showSpeechError(spoken.error, voice, parent);
        co_return false;
    }
    // The samples are written unconverted under a header made from WaveFormat. If the two rates
    // differed, the speech would play at the wrong speed and pitch, so the build stops instead.
    static_assert(speech::SpokenSamplesPerSecond == runtime::WaveFormat{}.samplesPerSecond);
    if (!runtime::writeWaveFile(QDir::current().filePath(waveFile), runtime::WaveFormat{},
                                spoken.samples)) {
        co_await showMciError(runtime::mciErrorNumber(runtime::MciError::CannotSave),
                              QStringLiteral("MCI Error"), parent);
        co_return false;
    }
    co_return true;
}

} // namespace vocalert::editor
