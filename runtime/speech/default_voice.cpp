#include "runtime/speech/text_to_speech.h"

namespace vocalert::speech {

namespace {

QString voiceOf(const std::vector<Voice>& voices, const QString& language) {
    for (const Voice& voice : voices) {
        if (voice.languages.contains(language)) {
            return voice.identifier;
        }
    }
    return {};
}

} // namespace

QString defaultVoice(const QString& locale, const std::vector<Voice>& voices) {
    // "de_DE.UTF-8@euro": language and country, without the character set and modifier.
    QString name = locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    name = name.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (!name.isEmpty() && name != QLatin1String("c") && name != QLatin1String("posix")) {
        if (QString found = voiceOf(voices, name); !found.isEmpty()) {
            return found;
        }
        if (QString found = voiceOf(voices, name.section(QLatin1Char('-'), 0, 0));
            !found.isEmpty()) {
            return found;
        }
    }
    return voiceOf(voices, QStringLiteral("en"));
}

} // namespace vocalert::speech
