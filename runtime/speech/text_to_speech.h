#pragma once
// Speech from text through espeak-ng, made into a recording: 8-bit unsigned mono samples at
// 11025 per second, the format a recording through the microphone has, so that whatever
// plays or keeps recordings treats the result as one.
//
// The text is spoken as text: no speech markup and no phoneme input is read from it, so
// "<", ">", "&" and "[[" are spoken or dropped, never carried out. espeak-ng keeps one
// synthesis state for the whole process and is not safe to call from two threads at once:
// every call here takes one lock for the whole process. Thirty characters take a few
// milliseconds (vocalert-bench, speak_30_chars_ms), so the callers run it where they are.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace vocalert::speech {

enum class SpeechError {
    None,
    EmptyText,         // only blanks: nothing is spoken
    DataMissing,       // espeak-ng's data folder is missing or damaged
    VoiceNotInstalled, // no installed voice has that name
    NothingSpoken,     // the text holds nothing that can be heard
    Failed,            // the synthesis itself failed
};

struct SpokenText {
    SpeechError error = SpeechError::None;
    // Unsigned 8-bit mono samples at SpokenSamplesPerSecond; empty unless error is None.
    QByteArray samples;
};

inline constexpr int SpokenSamplesPerSecond = 11025;

// Speaks `text` with the voice `voice` (an identifier from installedVoices(), or a language
// name espeak-ng knows, such as "de").
SpokenText speak(const QString& text, const QString& voice);

struct Voice {
    QString identifier;    // the voice file's name, "gmw/de": what speak() and the INI file take
    QString language;      // its first language, "de", "en-gb"
    QString name;          // "German", "English (Great Britain)"
    QStringList languages; // every language it speaks, the first one first, in lower case
    // How well it speaks each of them, in the same order: lower is better (the Caribbean
    // English voice speaks "en" too, but less well than the British one).
    QList<int> priorities;
};

// The installed voices, ordered by language. Empty when espeak-ng's data is missing.
std::vector<Voice> installedVoices();

// Where espeak-ng's data is read from; empty for espeak-ng's own place (tests point it at a
// folder without data). espeak-ng reads its data when it starts: at the first call that
// finds the data, after which it runs until the process ends and keeps what it read. So
// the folder counts while the data has not been found yet; set later, it changes nothing.
void setDataFolder(const QString& folder);

// The voice for the locale name `locale` (as in LANG, "de_DE.UTF-8"): the voice of that
// language and country, else of that language, else English. Empty when none is installed.
QString defaultVoice(const QString& locale, const std::vector<Voice>& voices);

} // namespace vocalert::speech
