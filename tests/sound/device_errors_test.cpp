// The errors that need a working sound device to be reached: each failing command
// gives its own MCI error number at once, and the element stays usable.

#include "sound_fixture.h"

#include "runtime/sound/mci_error.h"
#include "runtime/sound/mci_session.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace vocalert::runtime;
using namespace vocalert::testing;

namespace {

// Sends command strings to an MciSession and compares the number each one returns. A table-driven
// test first prepares files, then runs the commands that must succeed, then the one that must
// fail, so the order of those three steps decides which error is seen. A separate test takes one
// element through two refused commands and then records and saves with it. Both work in a scratch
// folder, where the commands' bare file names are looked up.
constexpr quint32 Ok = 0;

struct DeviceErrorCase {
    const char* name;
    std::vector<const char*> before; // commands that must succeed first
    const char* command;
    MciError expected;
    // The default does nothing, so a row may leave it out. It has to stay callable, since the test
    // calls it unconditionally and an empty std::function would throw.
    std::function<void()> prepare = [] {};
};

void PrintTo(const DeviceErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceTest : public SoundServerTest {
protected:
    ScratchFolder folder;
    MciSession session;
};

class DeviceErrorTest : public DeviceTest, public ::testing::WithParamInterface<DeviceErrorCase> {};

TEST_P(DeviceErrorTest, GivesItsErrorNumber) {
    const DeviceErrorCase& c = GetParam();
    c.prepare();
    for (const char* command : c.before) {
        // Stops the case if setup fails. StopClosedAlias, for instance, proves something only if
        // the open worked and the close then removed the alias.
        ASSERT_EQ(send(session, QString::fromUtf8(command)), Ok) << command;
    }
    EXPECT_EQ(send(session, QString::fromUtf8(c.command)), mciErrorNumber(c.expected));
}

// A failed assertion returns from this helper only: the failure is recorded, but the calling test
// goes on. The file is closed when the function ends, before any command reads it.
void writeFile(const char* name, const QByteArray& bytes) {
    QFile file(QString::fromUtf8(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const char* const Open = "open new type waveaudio alias newsound buffer 6";

// The second open differs from the first only in case, so aliases must match regardless of it. The
// cut wave needs its explicit length 16 because the literal holds zero bytes. Its header announces
// 0x24 = 36 further bytes, but only 8 follow.
INSTANTIATE_TEST_SUITE_P(
    Commands, DeviceErrorTest,
    ::testing::Values(
        DeviceErrorCase{"SecondOpenOfAnAlias",
                        {Open},
                        "open new type waveaudio alias NEWSOUND buffer 6",
                        MciError::AliasInUse},
        DeviceErrorCase{"SaveWhileRecording",
                        {Open, "record newsound to  10000"},
                        "save newsound REM00001.WAV",
                        MciError::DeviceBusy},
        DeviceErrorCase{"SetWhileRecording",
                        {Open, "record newsound"},
                        "set newsound bitspersample 16",
                        MciError::DeviceBusy},
        DeviceErrorCase{"SaveOverAFolder",
                        {Open},
                        "save newsound taken.wav",
                        MciError::CannotSave,
                        [] { QDir().mkdir(QStringLiteral("taken.wav")); }},
        DeviceErrorCase{
            "RecordUnopenedAlias", {}, "record newsound to  10000", MciError::NoSuchAlias},
        DeviceErrorCase{
            "StopClosedAlias", {Open, "close newsound"}, "stop newsound", MciError::NoSuchAlias},
        DeviceErrorCase{
            "SaveUnopenedAlias", {}, "save newsound REM00001.WAV", MciError::NoSuchAlias},
        DeviceErrorCase{"CloseUnopenedAlias", {}, "close newsound", MciError::NoSuchAlias},
        DeviceErrorCase{"PlayMissingFile", {}, "play REM00001.WAV", MciError::FileNotFound},
        DeviceErrorCase{"PlayTextFile",
                        {},
                        "play readme.txt",
                        MciError::InvalidFile,
                        [] { writeFile("readme.txt", "Vocalert help\r\n"); }},
        DeviceErrorCase{"PlayTruncatedWave",
                        {},
                        "play cut.wav",
                        MciError::InvalidFile,
                        [] { writeFile("cut.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16)); }},
        DeviceErrorCase{"PlayFolder",
                        {},
                        "play folder.wav",
                        MciError::InvalidFile,
                        [] { QDir().mkdir(QStringLiteral("folder.wav")); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed command leaves the element as it was: it records and saves afterwards.
TEST_F(DeviceTest, ElementStillWorksAfterAnError) {
    ASSERT_EQ(send(session, QString::fromUtf8(Open)), Ok);
    EXPECT_NE(send(session, QStringLiteral("set newsound bitspersample 12")), Ok);
    EXPECT_NE(send(session, QStringLiteral("save newsound ../out.wav")), Ok);
    ASSERT_EQ(send(session, QStringLiteral("record newsound to 200")), Ok);
    // The record command returns while recording is still going on, and a save would then answer
    // DeviceBusy, so the test waits for the mode to change.
    ASSERT_TRUE(vocalert::testing::spinUntil(
        [&] {
            QString mode;
            send(session, QStringLiteral("status newsound mode"), &mode);
            return mode == u"stopped";
        },
        5000));
    EXPECT_EQ(send(session, QStringLiteral("save newsound out.wav")), Ok);
    // 200 ms at 11025 samples per second gives 2205 samples, which also shows that the refused set
    // changed nothing.
    EXPECT_EQ(readWave(folder.file(QStringLiteral("out.wav"))).samples.size(), 2205u);
}

} // namespace
