/*
 * Reads and writes the [Speech] values of VOXNOTE.INI, keeping no copy here, so every call asks
 * the file's reader again.
 */
#include "editor/speech_settings.h"

#include "core/ini_file.h"
#include "runtime/speech/text_to_speech.h"
#include "shell/window_position.h"

namespace vocalert::editor {

QString speechVoice() {
    const QString chosen =
        core::readIniString(shell::IniFileName, SpeechSection, QStringLiteral("Voice"));
    if (!chosen.isEmpty()) {
        return chosen;
    }
    // Reached only without a stored choice; "en" stands in when no installed voice suits LANG.
    const QString fallback =
        speech::defaultVoice(qEnvironmentVariable("LANG"), speech::installedVoices());
    return fallback.isEmpty() ? QStringLiteral("en") : fallback;
}

bool setSpeechVoice(const QString& voice) {
    return core::writeIniString(shell::IniFileName, SpeechSection, QStringLiteral("Voice"), voice);
}

bool speakWhenNotRecorded() {
    // Only 0, with or without blanks around it, turns this off; an empty value counts as yes.
    return core::readIniString(shell::IniFileName, SpeechSection,
                               QStringLiteral("SpeakWhenNotRecorded"))
               .trimmed() != QLatin1String("0");
}

} // namespace vocalert::editor
