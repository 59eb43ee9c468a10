// The text spoken into the recording format: 8-bit unsigned mono at 11025 samples per
// second, heard, as long as what it says, in the voice chosen; markup read as text; empty
// texts, voices that are not there and missing data said as such.
#include "runtime/sound/wave_file.h"
#include "runtime/sound/wave_format.h"
#include "runtime/speech/recording_format.h"
#include "runtime/speech/text_to_speech.h"
#include "tests/support/scratch_folder.h"

#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <thread>
#include <vector>

using namespace vocalert;
using namespace vocalert::speech;

namespace {

double seconds(const SpokenText& spoken) {
    return double(spoken.samples.size()) / SpokenSamplesPerSecond;
}

// What the text sounds like: it must have been spoken, and heard.
SpokenText spoken(const QString& text, const QString& voice = QStringLiteral("en")) {
    SpokenText result = speak(text, voice);
    EXPECT_EQ(result.error, SpeechError::None) << text.toStdString();
    return result;
}

} // namespace

TEST(Speech, TheWaveFileWrittenFromItIsInTheRecordingFormatAndNotSilent) {
    const SpokenText result = spoken(QStringLiteral("Feed the cat"));
    ASSERT_FALSE(result.samples.isEmpty());
    EXPECT_GT(peakDistance(result.samples), 40) << "hardly above silence";
    EXPECT_GT(seconds(result), 0.4);
    EXPECT_LT(seconds(result), 4.0);

    vocalert::testing::ScratchFolder folder;
    const QString path = folder.file(QStringLiteral("REM00001.WAV"));
    ASSERT_TRUE(runtime::writeWaveFile(path, runtime::WaveFormat{}, result.samples));
    SF_INFO info{};
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 11025);
    EXPECT_EQ(info.frames, result.samples.size());
    // Read back as numbers: the file carries sound, not a block of one value.
    std::vector<short> frames(std::size_t(info.frames));
    EXPECT_EQ(sf_readf_short(file, frames.data(), info.frames), info.frames);
    sf_close(file);
    double sum = 0;
    for (const short s : frames) {
        sum += double(s) * s;
    }
    EXPECT_GT(std::sqrt(sum / double(frames.size())) / 32768.0, 0.03) << "the file is silent";
}

TEST(Speech, ALongerTextLastsLonger) {
    const double shorter = seconds(spoken(QStringLiteral("Feed the cat")));
    const double longer = seconds(spoken(QStringLiteral("Feed the cat and water the plants")));
    EXPECT_GT(longer, shorter * 1.6) << shorter << " s against " << longer << " s";
}

TEST(Speech, TheGermanVoiceSpeaksGermanAndTheEnglishVoiceEnglish) {
    // Numbers are read in the voice's own language: "einundzwanzig, zweiundzwanzig, ..."
    // takes clearly longer than "twenty-one, twenty-two, ...".
    const QString text = QStringLiteral("21, 22, 23");
    const SpokenText german = spoken(text, QStringLiteral("gmw/de"));
    const SpokenText english = spoken(text, QStringLiteral("gmw/en"));
    EXPECT_NE(german.samples, english.samples);
    EXPECT_GT(seconds(german), seconds(english) * 1.2)
        << seconds(german) << " s German against " << seconds(english) << " s English";
    // The voice is also found by its language and by its name.
    EXPECT_NEAR(seconds(spoken(text, QStringLiteral("de"))), seconds(german), 0.3);
    EXPECT_NEAR(seconds(spoken(text, QStringLiteral("German"))), seconds(german), 0.3);
    // A language means the voice that speaks it best: "en" is British English.
    EXPECT_NEAR(seconds(spoken(text, QStringLiteral("en"))), seconds(english), 0.3);
}

struct MarkupRow {
    const char* name;
    const char* text;
    // The plain text it would be as markup; the markup text must last longer than this
    // (its signs are read out), or be heard at all where markup would make it silent.
    const char* asMarkup;
};

void PrintTo(const MarkupRow& row, std::ostream* out) {
    *out << row.name;
}

class SpeechMarkup : public ::testing::TestWithParam<MarkupRow> {};

TEST_P(SpeechMarkup, IsSpokenAsTextNeverCarriedOut) {
    const MarkupRow& row = GetParam();
    const SpokenText result = spoken(QString::fromUtf8(row.text));
    EXPECT_GT(peakDistance(result.samples), 40);
    if (row.asMarkup[0] != 0) {
        const SpokenText plain = spoken(QString::fromUtf8(row.asMarkup));
        EXPECT_GT(seconds(result), seconds(plain) + 0.3)
            << "the signs were taken as markup, not read";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SpeechMarkup,
    ::testing::Values(
        // As speech markup this is three seconds of silence.
        MarkupRow{"Break", "<break time=\"3s\"/> now", "now"},
        MarkupRow{"Tags", "Feed <b>the</b> cat", "Feed the cat"},
        MarkupRow{"Entity", "Cat &amp; dog", "Cat & dog"},
        // As phoneme input the brackets would go unspoken and the word be read as sounds.
        MarkupRow{"Phonemes", "Feed [[k'at]] now", ""},
        MarkupRow{"Brackets", "a ]] b [[ c < d > e & f", ""}),
    [](const ::testing::TestParamInfo<MarkupRow>& info) { return std::string(info.param.name); });

TEST(Speech, AnEmptyTextIsNeverSpoken) {
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("\t ")}) {
        const SpokenText result = speak(text, QStringLiteral("en"));
        EXPECT_EQ(result.error, SpeechError::EmptyText);
        EXPECT_TRUE(result.samples.isEmpty());
    }
    // Signs that are dropped leave nothing to hear: said as such, no silent file.
    EXPECT_EQ(speak(QStringLiteral("[[ ]]"), QStringLiteral("en")).error,
              SpeechError::NothingSpoken);
}

TEST(Speech, AVoiceThatIsNotInstalledIsSaidAndNoPathIsFollowed) {
    for (const QString& voice :
         {QStringLiteral("xx-nowhere"), QStringLiteral("../../../../etc/passwd"),
          QStringLiteral("/usr/lib/x86_64-linux-gnu/espeak-ng-data/voices/!v/m1")}) {
        const SpokenText result = speak(QStringLiteral("Feed the cat"), voice);
        EXPECT_EQ(result.error, SpeechError::VoiceNotInstalled) << voice.toStdString();
        EXPECT_TRUE(result.samples.isEmpty());
    }
    // The engine goes on with a voice that is there.
    spoken(QStringLiteral("Feed the cat"));
}

// Speech without its data, then with it, in a process that has not spoken before. Ends
// the process: with status 0 only when every check held; the failed ones it prints.
[[noreturn]] void speakWithoutDataThenWithIt() {
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter collect(&failures);
        QTemporaryDir empty;
        EXPECT_TRUE(empty.isValid());
        setDataFolder(empty.path());
        EXPECT_EQ(speak(QStringLiteral("Feed the cat"), QStringLiteral("en")).error,
                  SpeechError::DataMissing);
        EXPECT_TRUE(installedVoices().empty());
        // The data comes back while the program runs: the next call starts the engine,
        // which then speaks in more than one voice.
        setDataFolder(QString());
        const SpokenText english = spoken(QStringLiteral("Feed the cat"));
        const SpokenText german = spoken(QStringLiteral("Feed the cat"), QStringLiteral("de"));
        EXPECT_NE(german.samples, english.samples);
        EXPECT_GT(installedVoices().size(), 50u);
    }
    for (int i = 0; i < failures.size(); ++i) {
        const ::testing::TestPartResult& failure = failures.GetTestPartResult(i);
        std::fprintf(stderr, "%s:%d: %s\n", failure.file_name(), failure.line_number(),
                     failure.message());
    }
    std::fflush(stderr);
    std::_Exit(failures.size() == 0 ? 0 : 1);
}

// espeak-ng reads its data once, when it first starts, and then runs as long as the
// process: data can be missing only in a process where speech has not started yet. So
// this case runs in a fresh run of this program, which speaks for the first time there.
TEST(Speech, MissingDataIsSaidAndSpeechComesBackWithTheData) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(speakWithoutDataThenWithIt(), ::testing::ExitedWithCode(0), "");
}

TEST(Speech, ADataFolderSetAfterTheStartChangesNothing) {
    spoken(QStringLiteral("Feed the cat"));
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    setDataFolder(empty.path());
    // The engine goes on with the data it read, in every voice: it is not started again.
    spoken(QStringLiteral("Feed the cat"), QStringLiteral("de"));
    spoken(QStringLiteral("Feed the cat"));
    EXPECT_GT(installedVoices().size(), 50u);
    setDataFolder(QString());
}

TEST(Speech, TheInstalledVoicesAreListedByLanguage) {
    const std::vector<Voice> voices = installedVoices();
    ASSERT_GT(voices.size(), 50u);
    for (std::size_t i = 1; i < voices.size(); ++i) {
        EXPECT_LE(voices[i - 1].language, voices[i].language);
    }
    const auto german = std::find_if(voices.begin(), voices.end(),
                                     [](const Voice& v) { return v.identifier == u"gmw/de"; });
    ASSERT_NE(german, voices.end());
    EXPECT_EQ(german->language, QStringLiteral("de"));
    EXPECT_EQ(german->name, QStringLiteral("German"));
}

TEST(Speech, TwoThreadsSpeakingAtOnceEachGetTheirWholeText) {
    // One lock keeps espeak-ng's single state to one caller at a time.
    std::vector<double> lengths(2);
    std::vector<bool> failed(2, false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([t, &lengths, &failed] {
            const QString text = t == 0 ? QStringLiteral("Feed the cat")
                                        : QStringLiteral("Feed the cat and water the plants");
            for (int i = 0; i < 10; ++i) {
                const SpokenText result = speak(text, QStringLiteral("en"));
                if (result.error != SpeechError::None) {
                    failed[std::size_t(t)] = true;
                }
                lengths[std::size_t(t)] = seconds(result);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_FALSE(failed[0] || failed[1]);
    EXPECT_NEAR(lengths[0], seconds(spoken(QStringLiteral("Feed the cat"))), 0.2);
    EXPECT_GT(lengths[1], lengths[0] * 1.6);
}

struct LocaleRow {
    const char* name;
    const char* locale;
    const char* voice;
};

void PrintTo(const LocaleRow& row, std::ostream* out) {
    *out << row.name;
}

class DefaultVoice : public ::testing::TestWithParam<LocaleRow> {};

TEST_P(DefaultVoice, FollowsTheDesktopsLanguageElseEnglish) {
    EXPECT_EQ(defaultVoice(QString::fromUtf8(GetParam().locale), installedVoices()),
              QString::fromUtf8(GetParam().voice));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DefaultVoice,
    ::testing::Values(LocaleRow{"German", "de_DE.UTF-8", "gmw/de"},
                      LocaleRow{"GermanOfAustria", "de_AT.UTF-8", "gmw/de"},
                      LocaleRow{"AmericanEnglish", "en_US.UTF-8", "gmw/en-US"},
                      LocaleRow{"BritishEnglish", "en_GB.UTF-8", "gmw/en"},
                      LocaleRow{"BrazilianPortuguese", "pt_BR.UTF-8", "roa/pt-BR"},
                      LocaleRow{"WithModifier", "fr_FR.UTF-8@euro", "roa/fr"},
                      LocaleRow{"PlainC", "C", "gmw/en"}, LocaleRow{"Posix", "POSIX", "gmw/en"},
                      LocaleRow{"Unset", "", "gmw/en"},
                      LocaleRow{"UnknownLanguage", "xx_YY.UTF-8", "gmw/en"}),
    [](const ::testing::TestParamInfo<LocaleRow>& info) { return std::string(info.param.name); });

// -- The resampling alone ---------------------------------------------------------------

namespace {

std::vector<qint16> sine(double hz, double seconds, int rate, double amplitude = 0.5) {
    std::vector<qint16> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = qint16(std::lround(amplitude * 32767 *
                                        std::sin(2 * std::numbers::pi * hz * double(i) / rate)));
    }
    return samples;
}

// The amplitude of the `hz` component of unsigned 8-bit samples at 11025 per second.
double amplitudeAt(const QByteArray& samples, double hz) {
    double re = 0;
    double im = 0;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const double v = (int(static_cast<unsigned char>(samples[i])) - 128) / 128.0;
        const double phase = 2 * std::numbers::pi * hz * double(i) / SpokenSamplesPerSecond;
        re += v * std::cos(phase);
        im += v * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / double(samples.size());
}

} // namespace

TEST(Resampling, KeepsAToneWithinTheNewRangeAndItsLength) {
    const QByteArray out = toRecordingFormat(sine(1000, 1.0, 22050), 22050);
    EXPECT_NEAR(double(out.size()), 11025.0, 16.0);
    EXPECT_NEAR(amplitudeAt(out, 1000), 0.5, 0.03);
}

TEST(Resampling, RemovesWhatLiesAboveTheNewRangeInsteadOfFoldingItBack) {
    // 7000 Hz cannot be held at 11025 samples per second. Dropping every other sample
    // would fold it back to 4025 Hz at full strength; a real resampler filters it out.
    const QByteArray out = toRecordingFormat(sine(7000, 1.0, 22050), 22050);
    EXPECT_LT(amplitudeAt(out, 11025 - 7000), 0.02);
    // Away from the abrupt start and end of the tone, nothing is left at all.
    double sum = 0;
    const qsizetype from = out.size() / 4;
    const qsizetype to = out.size() * 3 / 4;
    for (qsizetype i = from; i < to; ++i) {
        const double v = (int(static_cast<unsigned char>(out[i])) - 128) / 128.0;
        sum += v * v;
    }
    EXPECT_LT(std::sqrt(sum / double(to - from)), 0.02);
}

TEST(Resampling, NothingGivesNothing) {
    EXPECT_TRUE(toRecordingFormat({}, 22050).isEmpty());
}
