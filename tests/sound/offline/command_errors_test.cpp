// Command strings are checked before any device is touched: every malformed command and
// every file name that is not a bare name of the current folder gets its own MCI error
// number, with or without a sound device.

#include "runtime/sound/mci_command.h"
#include "runtime/sound/mci_error.h"
#include "runtime/sound/mci_send_string.h"
#include "runtime/sound/mci_session.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace vocalert::runtime;

namespace {

// Feeds command strings to mciSendString and checks the returned error number, then calls
// parseMciCommand directly to check what well-formed commands turn into. The error tests use a
// fresh session with no element opened, so the expected numbers also fix the order of checks:
// wording, values and file names are judged before the alias is looked up. Two tables supply the
// cases, one of whole commands and one of file names that are tried with both play and save. A
// last test keeps the error numbers distinct and nonzero.
struct CommandCase {
    const char* name;
    const char* command;
    MciError expected;
};

// GoogleTest finds this by argument type and shows the command text in a failure instead of the
// raw bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.command;
}

class CommandErrorTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandErrorTest, GivesItsErrorNumberAtOnce) {
    // No alias exists in this session. "set newsound bitspersample 12" must therefore answer
    // UnsupportedSetting, not NoSuchAlias: a parser that left value checks until after the alias
    // lookup would fail here.
    MciSession session;
    // Starts out non-empty so that the check below can tell a cleared reply from one that was
    // never touched.
    QString reply = QStringLiteral("untouched");
    EXPECT_EQ(mciSendString(session, QString::fromUtf8(GetParam().command), &reply, 81),
              mciErrorNumber(GetParam().expected));
    EXPECT_EQ(reply, u"") << "a failed command answers nothing";
}

// The rows separate errors that lie close together. "buffer six" is no number, while "buffer 0" is
// a number outside the allowed values. Likewise 96000 is read and then refused as a setting, but
// -11025 already fails as a number because of its sign. 99999999999 is above 4294967295, the
// largest 32-bit unsigned value, and must give BadNumber rather than wrap round to a shorter
// limit.
INSTANTIATE_TEST_SUITE_P(
    Malformed, CommandErrorTest,
    ::testing::Values(
        CommandCase{"Empty", "", MciError::EmptyCommand},
        CommandCase{"Blanks", "   ", MciError::EmptyCommand},
        CommandCase{"UnknownCommand", "jump newsound", MciError::UnknownCommand},
        CommandCase{"OpenNothing", "open", MciError::MissingParameter},
        CommandCase{"OpenWithoutAlias", "open new type waveaudio buffer 6",
                    MciError::MissingParameter},
        CommandCase{"OpenWithoutType", "open new alias newsound", MciError::MissingParameter},
        CommandCase{"OpenAliasMissing", "open new type waveaudio alias",
                    MciError::MissingParameter},
        CommandCase{"OpenOtherType", "open new type cdaudio alias newsound",
                    MciError::UnsupportedDevice},
        CommandCase{"OpenAFile", "open REM00001.WAV type waveaudio alias newsound",
                    MciError::UnsupportedDevice},
        CommandCase{"OpenAliasAll", "open new type waveaudio alias ALL",
                    MciError::UnrecognizedKeyword},
        CommandCase{"OpenBufferNotANumber", "open new type waveaudio alias a buffer six",
                    MciError::BadNumber},
        CommandCase{"OpenBufferZero", "open new type waveaudio alias a buffer 0",
                    MciError::UnsupportedSetting},
        CommandCase{"OpenUnknownFlag", "open new type waveaudio alias a shareable",
                    MciError::UnrecognizedKeyword},
        CommandCase{"SetNothing", "set newsound", MciError::MissingParameter},
        CommandCase{"SetTwelveBits", "set newsound bitspersample 12", MciError::UnsupportedSetting},
        CommandCase{"SetThreeChannels", "set newsound channels 3", MciError::UnsupportedSetting},
        CommandCase{"SetRateTooHigh", "set newsound samplespersec 96000",
                    MciError::UnsupportedSetting},
        CommandCase{"SetRateNegative", "set newsound samplespersec -11025", MciError::BadNumber},
        CommandCase{"SetTimeInFrames", "set newsound time format frames",
                    MciError::UnsupportedSetting},
        CommandCase{"SetTimeFormatMissing", "set newsound time format", MciError::MissingParameter},
        CommandCase{"SetUnknownItem", "set newsound volume 50", MciError::UnrecognizedKeyword},
        CommandCase{"RecordNothing", "record", MciError::MissingParameter},
        CommandCase{"RecordToNothing", "record newsound to", MciError::MissingParameter},
        CommandCase{"RecordToWord", "record newsound to ten", MciError::BadNumber},
        CommandCase{"RecordToTooBig", "record newsound to 99999999999", MciError::BadNumber},
        CommandCase{"RecordFrom", "record newsound from 0", MciError::UnrecognizedKeyword},
        CommandCase{"StopNothing", "stop", MciError::MissingParameter},
        CommandCase{"StopWithMore", "stop newsound now", MciError::UnrecognizedKeyword},
        CommandCase{"CloseNothing", "close", MciError::MissingParameter},
        CommandCase{"StatusNothing", "status newsound", MciError::MissingParameter},
        CommandCase{"StatusUnknownItem", "status newsound volume", MciError::UnrecognizedKeyword}),
    [](const auto& info) { return std::string(info.param.name); });

// A file name from the shared reminder file is used only when it names a file of the
// current folder; anything else is refused, for playing and for saving alike.
struct NameCase {
    const char* name;
    // Appended to the command exactly as it stands, without quotes or trimming.
    const char* fileName;
};

// The quotes make empty and blank names visible in a failure message.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.fileName << '"';
}

class FileNameTest : public ::testing::TestWithParam<NameCase> {};

// No file is created for these cases, so the name must be refused for its form before the file is
// searched for; otherwise the answer could be FileNotFound.
TEST_P(FileNameTest, PlayRefusesIt) {
    MciSession session;
    // For the empty name the command is just "play ", and the answer is still InvalidFileName,
    // whereas a bare "record" or "stop" gives MissingParameter.
    EXPECT_EQ(mciSendString(session,
                            QStringLiteral("play ") + QString::fromUtf8(GetParam().fileName),
                            nullptr, 81),
              mciErrorNumber(MciError::InvalidFileName));
}

// The alias was never opened, yet the name error wins over NoSuchAlias. A save with a good name
// and an unopened alias gets as far as the alias lookup.
TEST_P(FileNameTest, SaveRefusesIt) {
    MciSession session;
    EXPECT_EQ(
        mciSendString(session,
                      QStringLiteral("save newsound ") + QString::fromUtf8(GetParam().fileName),
                      nullptr, 81),
        mciErrorNumber(MciError::InvalidFileName));
}

// Each row runs once for play and once for save. All the text after the command word, or after the
// alias for save, counts as the name. "REM00001.WAV wait" is thus one name with a blank in it, not
// a name and a flag, and quotes are refused as characters rather than stripped.
INSTANTIATE_TEST_SUITE_P(NotBare, FileNameTest,
                         ::testing::Values(NameCase{"Empty", ""}, NameCase{"OnlyBlanks", "   "},
                                           NameCase{"Parent", ".."}, NameCase{"Current", "."},
                                           NameCase{"UpAndOver", "../REM00001.WAV"},
                                           NameCase{"Subfolder", "waves/REM00001.WAV"},
                                           NameCase{"Absolute", "/etc/passwd"},
                                           NameCase{"Backslashes", "..\\REM00001.WAV"},
                                           NameCase{"DriveLetter", "C:REM00001.WAV"},
                                           NameCase{"Blank", "REM 0001.WAV"},
                                           NameCase{"Tab", "REM\t0001.WAV"},
                                           NameCase{"Wildcard", "REM*.WAV"},
                                           NameCase{"Quoted", "\"REM00001.WAV\""},
                                           NameCase{"WithWaitFlag", "REM00001.WAV wait"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MciCommandParse, ReadsTheFormsCommandsWithoutRegardToCase) {
    const ParsedMciCommand open =
        parseMciCommand(QStringLiteral("Open New Type WaveAudio Alias NewSound Buffer 6"));
    // Checked with ASSERT before std::get, which throws if the variant holds another command type.
    ASSERT_EQ(open.error, MciError::None);
    // Keywords match in any case, but the alias keeps the spelling it was given.
    EXPECT_EQ(std::get<MciOpen>(open.command).alias, u"NewSound");
    EXPECT_EQ(std::get<MciOpen>(open.command).bufferSeconds, 6u);

    // One set command may carry several items in a row; "TIME FORMAT MS" takes three words, the
    // others two each.
    const ParsedMciCommand set = parseMciCommand(QStringLiteral(
        "SET newsound TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 2 SAMPLESPERSEC 22050"));
    ASSERT_EQ(set.error, MciError::None);
    EXPECT_EQ(std::get<MciSet>(set.command).bitsPerSample, 16);
    EXPECT_EQ(std::get<MciSet>(set.command).channels, 2);
    EXPECT_EQ(std::get<MciSet>(set.command).samplesPerSecond, 22050);

    // The limit picture leaves blanks before the number.
    const ParsedMciCommand record = parseMciCommand(QStringLiteral("record newsound to  10000"));
    ASSERT_EQ(record.error, MciError::None);
    EXPECT_EQ(std::get<MciRecord>(record.command).toMs, 10000u);

    // Blanks around the name are dropped. Blanks inside it are not, and make the name invalid.
    const ParsedMciCommand play = parseMciCommand(QStringLiteral("play   REM00042.WAV  "));
    ASSERT_EQ(play.error, MciError::None);
    EXPECT_EQ(std::get<MciPlay>(play.command).fileName, u"REM00042.WAV");

    const ParsedMciCommand save = parseMciCommand(QStringLiteral("save newsound twave.wav"));
    ASSERT_EQ(save.error, MciError::None);
    EXPECT_EQ(std::get<MciSave>(save.command).fileName, u"twave.wav");

    // "all" yields a command type of its own instead of a close with an alias, which is why open
    // refuses ALL as an alias.
    EXPECT_TRUE(
        std::holds_alternative<MciCloseAll>(parseMciCommand(QStringLiteral("CLOSE ALL")).command));
}

// Each failure must be told apart by its number alone, as the error box shows only that.
TEST(MciErrorNumbers, AreDistinct) {
    // The list is kept by hand, so a new error is covered only once it is added here. None is left
    // out because it is not a failure.
    const std::vector<MciError> errors{
        MciError::UnrecognizedKeyword, MciError::UnknownCommand,     MciError::DeviceFailed,
        MciError::NoSuchAlias,         MciError::UnsupportedDevice,  MciError::EmptyCommand,
        MciError::BadNumber,           MciError::MissingParameter,   MciError::FileNotFound,
        MciError::DeviceBusy,          MciError::UnsupportedSetting, MciError::CannotSave,
        MciError::AliasInUse,          MciError::InvalidFile,        MciError::InvalidFileName,
        MciError::NoPlaybackDevice,    MciError::NoRecordingDevice};
    std::set<quint32> numbers;
    for (MciError error : errors) {
        // insert() reports false in second when the number is already in the set, so a shared
        // number fails at the later of the two errors.
        EXPECT_TRUE(numbers.insert(mciErrorNumber(error)).second) << mciErrorNumber(error);
        // Zero is what a successful command returns, so an error with that number would pass for
        // success.
        EXPECT_NE(mciErrorNumber(error), 0u);
    }
}

} // namespace
