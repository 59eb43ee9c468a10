#include "runtime/speech/text_to_speech.h"

#include "runtime/speech/recording_format.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <tuple>

namespace vocalert::speech {

namespace {

// Below this distance from silence a sample is the synthesiser's own noise floor: a text of
// nothing but dropped signs gives a few milliseconds of that.
constexpr int AudiblePeak = 8;

// espeak-ng's whole state, and what we keep of it; only touched under engineLock.
struct Engine {
    bool started = false;
    bool dataMissing = false;
    QByteArray dataFolder;
    QString currentVoice;
    std::vector<Voice> voices;
    std::vector<qint16>* collecting = nullptr;
};

std::mutex engineLock;
Engine engine;

int collect(short* wave, int count, espeak_EVENT*) {
    if (wave && count > 0 && engine.collecting) {
        engine.collecting->insert(engine.collecting->end(), wave, wave + count);
    }
    return 0; // go on
}

std::vector<Voice> listVoices() {
    std::vector<Voice> voices;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (int i = 0; list && list[i]; ++i) {
        const espeak_VOICE* v = list[i];
        Voice voice{.identifier = QString::fromUtf8(v->identifier),
                    .name = QString::fromUtf8(v->name)};
        // Pairs of a priority byte and a language name, ended by an empty name.
        for (const char* at = v->languages; at && at[0] != 0 && at[1] != 0;
             at += 1 + std::strlen(at + 1) + 1) {
            voice.languages.push_back(QString::fromUtf8(at + 1).toLower());
            voice.priorities.push_back(static_cast<unsigned char>(at[0]));
        }
        if (!voice.languages.isEmpty()) {
            voice.language = voice.languages.front();
        }
        voices.push_back(std::move(voice));
    }
    std::sort(voices.begin(), voices.end(), [](const Voice& a, const Voice& b) {
        return std::tie(a.language, a.name) < std::tie(b.language, b.name);
    });
    return voices;
}

// Starts espeak-ng the first time its data can be read; false (and dataMissing) while it
// cannot, so that data installed later is found by the next call. Once started it runs
// until the process ends, with its voice changed in place: espeak-ng keeps its state in
// globals that its terminate does not reset, and after a terminate and a second start
// its synchronize waits forever for a worker that never runs.
bool start() {
    if (engine.started) {
        return true;
    }
    espeak_ng_InitializePath(engine.dataFolder.isEmpty() ? nullptr : engine.dataFolder.constData());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK ||
        espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) {
        engine.dataMissing = true;
        return false;
    }
    espeak_SetSynthCallback(collect);
    engine.started = true;
    engine.dataMissing = false;
    engine.currentVoice.clear();
    engine.voices = listVoices();
    return true;
}

// The identifier of the installed voice that `name` means (its identifier, a language of it
// or its name), or empty. Only installed voices are handed to espeak-ng, which would
// otherwise take the name as a path and read whatever file it reaches.
QString installedIdentifier(const QString& name) {
    for (const Voice& voice : engine.voices) {
        if (voice.identifier.compare(name, Qt::CaseInsensitive) == 0 ||
            voice.name.compare(name, Qt::CaseInsensitive) == 0) {
            return voice.identifier;
        }
    }
    // A language: the voice that speaks it best ("en" is British English, not Caribbean).
    QString best;
    int bestPriority = 0;
    for (const Voice& voice : engine.voices) {
        const qsizetype at = voice.languages.indexOf(name.toLower());
        if (at < 0) {
            continue;
        }
        const int priority = voice.priorities.value(at);
        if (best.isEmpty() || priority < bestPriority) {
            best = voice.identifier;
            bestPriority = priority;
        }
    }
    return best;
}

SpeechError chooseVoice(const QString& name) {
    const QString identifier = installedIdentifier(name.trimmed());
    if (identifier.isEmpty()) {
        return SpeechError::VoiceNotInstalled;
    }
    if (identifier == engine.currentVoice) {
        return SpeechError::None;
    }
    const espeak_ng_STATUS status = espeak_ng_SetVoiceByName(identifier.toUtf8().constData());
    if (status == ENS_VOICE_NOT_FOUND) {
        return SpeechError::VoiceNotInstalled;
    }
    if (status != ENS_OK) {
        return SpeechError::Failed;
    }
    engine.currentVoice = identifier;
    return SpeechError::None;
}

} // namespace

SpokenText speak(const QString& text, const QString& voice) {
    if (text.trimmed().isEmpty()) {
        return {.error = SpeechError::EmptyText};
    }
    std::vector<qint16> wave;
    int rate = 0;
    {
        const std::lock_guard lock(engineLock);
        if (!start()) {
            return {.error = SpeechError::DataMissing};
        }
        if (const SpeechError chosen = chooseVoice(voice); chosen != SpeechError::None) {
            return {.error = chosen};
        }
        // Plain UTF-8 text: without espeakSSML and espeakPHONEMES no markup is read from it.
        const QByteArray utf8 = text.toUtf8();
        engine.collecting = &wave;
        espeak_ng_STATUS status =
            espeak_ng_Synthesize(utf8.constData(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                                 espeakCHARS_UTF8, nullptr, nullptr);
        if (status == ENS_OK) {
            status = espeak_ng_Synchronize();
        }
        engine.collecting = nullptr;
        if (status != ENS_OK) {
            return {.error = SpeechError::Failed};
        }
        rate = espeak_ng_GetSampleRate();
    }
    QByteArray samples = toRecordingFormat(wave, rate);
    if (peakDistance(samples) < AudiblePeak) {
        return {.error = SpeechError::NothingSpoken};
    }
    return {.samples = std::move(samples)};
}

std::vector<Voice> installedVoices() {
    const std::lock_guard lock(engineLock);
    if (!start()) {
        return {};
    }
    return engine.voices;
}

void setDataFolder(const QString& folder) {
    const std::lock_guard lock(engineLock);
    engine.dataFolder = folder.toLocal8Bit();
}

} // namespace vocalert::speech
