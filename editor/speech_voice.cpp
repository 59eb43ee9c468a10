/*
 * Lets the user pick one of the installed speech voices and hear it first. The voices are read
 * once as the window opens, and row n of the list stands for element n - 1 of that vector, which
 * ties the selection to a voice identifier. Try speaks a sample into memory, writes it to a
 * temporary wave file and plays it while the window goes on taking events; OK hands the identifier
 * to setSpeechVoice. OK and Cancel set the response and post CloseWindow, and the loop runs on
 * until accept yields no further event.
 */
#include "editor/speech_voice.h"

#include "editor/speech_settings.h"
#include "editor/text_speech.h"
#include "editor/voice_recording.h"
#include "runtime/control.h"
#include "runtime/message_box.h"
#include "runtime/sound/play_element.h"
#include "runtime/sound/wave_file.h"
#include "runtime/sound/wave_format.h"
#include "runtime/speech/text_to_speech.h"
#include "runtime/window.h"
#include "shell/procedure.h"

#include <QDir>
#include <QTemporaryFile>

#include <memory>
#include <variant>

namespace vocalert::editor {

using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::EventKind;

namespace {

// Leaves defaultButton unset, which is why the OK button is written out in full below.
ControlDescription button(runtime::FieldId field, QString label, QString text, runtime::Rect at) {
    return {.field = field,
            .label = std::move(label),
            .kind = ControlKind::Button,
            .text = std::move(text),
            .at = at};
}

// The row of the voice that `chosen` names (identifier, language or name), 0 for none.
int rowOf(const std::vector<speech::Voice>& voices, const QString& chosen) {
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const speech::Voice& voice = voices[i];
        // The choice need not be an identifier: the bare "en" that speechVoice can fall back to
        // matches through the languages. Only the choice is lowered for that test, so "DE" finds a
        // voice that lists "de". The first match in list order wins.
        if (voice.identifier.compare(chosen, Qt::CaseInsensitive) == 0 ||
            voice.name.compare(chosen, Qt::CaseInsensitive) == 0 ||
            voice.languages.contains(chosen.toLower())) {
            // Index 0 becomes row 1, which leaves 0 free to mean no match.
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// The sample is played from a file of its own outside the working folder, which then holds
// nothing but the user's files; once the sound file is open the name can go.
std::variant<runtime::MciError, std::unique_ptr<runtime::PlayElement>>
playSample(const QByteArray& samples) {
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("vocalert-voice-XXXXXX.wav")));
    if (!file.open()) {
        return runtime::MciError::CannotSave;
    }
    // Opening served to create the file under a unique name. Closing it keeps the file on disk
    // until `file` is destroyed on return, so the writer and the device below can both reach it by
    // name.
    file.close();
    if (!runtime::writeWaveFile(file.fileName(), runtime::WaveFormat{}, samples)) {
        return runtime::MciError::CannotSave;
    }
    auto opened = runtime::WaveFileDevice::open(file.fileName());
    if (auto* error = std::get_if<runtime::MciError>(&opened)) {
        return *error;
    }
    // The element takes over the device, so a failed start below releases both on return.
    auto element = std::make_unique<runtime::PlayElement>(
        std::move(std::get<std::unique_ptr<runtime::WaveFileDevice>>(opened)));
    if (const runtime::MciError error = element->start(); error != runtime::MciError::None) {
        return error;
    }
    return element;
}

} // namespace

runtime::WindowDescription speechVoiceDescription() {
    return {
        .label = QStringLiteral("SPEECHVOICE$WINDOW"),
        .title = QStringLiteral("Speech Voice"),
        .kind = runtime::WindowKind::Dialog,
        .at = {-1, -1, 200, 150},
        .controls =
            {
                {.field = FieldVoiceList,
                 .label = QStringLiteral("?VOICES"),
                 .kind = ControlKind::List,
                 .at = {5, 5, 190, 118},
                 .tooltip = QStringLiteral("The installed voices, by language."),
                 .accessibleName = QStringLiteral("Voices")},
                button(FieldVoiceTry, QStringLiteral("?TRY"), QStringLiteral("&Try"),
                       {5, 129, 45, 15}),
                {.field = FieldVoiceOk,
                 .label = QStringLiteral("?OK"),
                 .kind = ControlKind::Button,
                 .text = QStringLiteral("OK"),
                 .at = {100, 129, 45, 15},
                 .defaultButton = true},
                button(FieldVoiceCancel, QStringLiteral("?CANCEL"), QStringLiteral("Cancel"),
                       {150, 129, 45, 15}),
            },
    };
}

QCoro::Task<> SpeechVoice(core::Thread& thread) {
    shell::WindowProcedure proc(thread, QStringLiteral("SpeechVoice"));
    runtime::Window& window = proc.open(speechVoiceDescription());
    proc.takeRequest();
    proc.restorePosition();

    const std::vector<speech::Voice> voices = speech::installedVoices();
    QStringList lines;
    for (const speech::Voice& voice : voices) {
        // One line per voice, in the order of the vector; sorting or skipping here would make the
        // row arithmetic below pick the wrong voice.
        lines << voice.language + QStringLiteral("  -  ") + voice.name;
    }
    runtime::ListControl* list = window.list(FieldVoiceList);
    list->setLines(lines);
    list->selectRow(rowOf(voices, speechVoice()));
    // Owned outside the loop, so that a sample outlives the event that started it and can play on
    // while further events are handled.
    std::unique_ptr<runtime::PlayElement> sample;
    bool toldMissing = false;

    while (auto event = co_await window.accept()) {
        if (proc.handleCommon(*event)) {
            // Waits for OpenWindow so that the box has an open window as its parent, and
            // toldMissing keeps it to one showing.
            if (voices.empty() && !toldMissing && event->kind == EventKind::OpenWindow) {
                toldMissing = true;
                co_await showSpeechError(speech::SpeechError::DataMissing, {}, &window);
            }
            continue;
        }
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        const int row = list->selectedRow();
        switch (event->field.as<SpeechVoiceField>()) {
        case FieldVoiceTry: {
            // Rows count from 1. With three voices, rows 1 to 3 pass and row 3 reads element 2;
            // without a selected voice Try does nothing.
            if (row < 1 || row > int(voices.size())) {
                break;
            }
            const QString& voice = voices[std::size_t(row - 1)].identifier;
            const speech::SpokenText spoken = speech::speak(VoiceSampleText, voice);
            if (spoken.error != speech::SpeechError::None) {
                co_await showSpeechError(spoken.error, voice, &window);
                break;
            }
            // The previous sample is released before the next one starts. This comes after the
            // check for speech errors, so a voice that cannot speak leaves the earlier sample
            // alone.
            sample.reset();
            auto played = playSample(spoken.samples);
            if (auto* error = std::get_if<runtime::MciError>(&played)) {
                co_await showMciError(runtime::mciErrorNumber(*error), QStringLiteral("MCI Error"),
                                      &window);
                break;
            }
            sample = std::move(std::get<std::unique_ptr<runtime::PlayElement>>(played));
            break;
        }
        case FieldVoiceOk:
            // Without a valid row the stored choice stays as it is, and the window still closes as
            // Completed.
            if (row >= 1 && row <= int(voices.size())) {
                setSpeechVoice(voices[std::size_t(row - 1)].identifier);
            }
            proc.pendingResponse = core::Response::Completed;
            // The break leaves only the switch; the posted event is what brings the loop to its
            // end, by way of accept.
            window.post(EventKind::CloseWindow);
            break;
        case FieldVoiceCancel:
            proc.pendingResponse = core::Response::Cancelled;
            window.post(EventKind::CloseWindow);
            break;
        default:
            break;
        }
    }
    proc.end();
}

} // namespace vocalert::editor
