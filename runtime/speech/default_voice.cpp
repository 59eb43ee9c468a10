/*
 * Picks a voice for a locale name by trying language with country, then the language alone, then
 * English. The result is empty when no listed voice speaks any of these.
 */
#include "runtime/speech/text_to_speech.h"

namespace vocalert::speech {

namespace {

// The voice that speaks `language` best, or empty.
QString voiceOf(const std::vector<Voice>& voices, const QString& language) {
    QString best;
    int bestPriority = 0;
    for (const Voice& voice : voices) {
        const qsizetype at = voice.languages.indexOf(language);
        if (at < 0) {
            continue;
        }
        // Priorities pair with languages by index, and a missing one counts as 0. The lowest
        // number wins, and the earlier voice keeps a tie.
        const int priority = at < voice.priorities.size() ? voice.priorities[at] : 0;
        if (best.isEmpty() || priority < bestPriority) {
            best = voice.identifier;
            bestPriority = priority;
        }
    }
    return best;
}

} // namespace

QString defaultVoice(const QString& locale, const std::vector<Voice>& voices) {
    // "de_DE.UTF-8@euro": language and country, without the character set and modifier.
    QString name = locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    name = name.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    // "C.UTF-8" has become "c" here and names no language, so it goes straight to English.
    if (!name.isEmpty() && name != QLatin1String("c") && name != QLatin1String("posix")) {
        if (QString found = voiceOf(voices, name); !found.isEmpty()) {
            return found;
        }
        // "de-de" is retried as "de".
        if (QString found = voiceOf(voices, name.section(QLatin1Char('-'), 0, 0));
            !found.isEmpty()) {
            return found;
        }
    }
    return voiceOf(voices, QStringLiteral("en"));
}

} // namespace vocalert::speech
