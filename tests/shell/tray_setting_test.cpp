// Keep Running in the Tray as VOXNOTE.INI keeps it: on until the user turns it off, in a
// section of its own that leaves [Main] and every other section as they were.
#include "shell/tray_setting.h"

#include "tests/support/scratch_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>

using namespace vocalert;
using vocalert::testing::ScratchFolder;

namespace {

const QString Ini = QStringLiteral("VOXNOTE.INI");

void write(const QByteArray& text) {
    QFile file(Ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QByteArray contents() {
    QFile file(Ini);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ReadCase {
    std::string name;
    QByteArray file;
    bool keeps;
};

class TrayReadTest : public ::testing::TestWithParam<ReadCase> {
protected:
    ScratchFolder folder_;
};

TEST_P(TrayReadTest, ReadsTheSetting) {
    if (!GetParam().file.isNull()) {
        write(GetParam().file);
    }
    EXPECT_EQ(shell::keepsRunningInTray(Ini), GetParam().keeps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrayReadTest,
    ::testing::Values(ReadCase{"NoFile", QByteArray(), true},
                      ReadCase{"NoSection", "[Main]\r\nMaximize=No\r\n", true},
                      ReadCase{"On", "[Tray]\r\nKeepRunning=1\r\n", true},
                      ReadCase{"Off", "[Tray]\r\nKeepRunning=0\r\n", false},
                      ReadCase{"OffWithBlanks", "[Tray]\r\nKeepRunning = 0 \r\n", false},
                      // Only [Tray] holds it: the same key elsewhere is someone else's.
                      ReadCase{"OffInAnotherSection", "[Main]\r\nKeepRunning=0\r\n", true}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

class TraySettingTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
};

TEST_F(TraySettingTest, TurningItOffAndOnKeepsTheOtherSections) {
    const QByteArray main =
        "[Main]\r\nMaximize=No\r\nXPosit=1\r\nYPosit=2\r\nWidth=3\r\nHeight=4\r\n"
        "[ListAtStart]\r\nListOpen=1\r\n";
    write(main);
    ASSERT_TRUE(shell::setKeepRunningInTray(Ini, false));
    EXPECT_FALSE(shell::keepsRunningInTray(Ini));
    const QByteArray off = contents();
    EXPECT_TRUE(off.startsWith(main)) << off.toStdString();
    EXPECT_TRUE(off.contains("[Tray]")) << off.toStdString();
    EXPECT_TRUE(off.contains("KeepRunning=0")) << off.toStdString();
    ASSERT_TRUE(shell::setKeepRunningInTray(Ini, true));
    EXPECT_TRUE(shell::keepsRunningInTray(Ini));
    EXPECT_TRUE(contents().startsWith(main));
    EXPECT_EQ(contents().count("KeepRunning"), 1);
}

TEST_F(TraySettingTest, AFileThatCannotBeWrittenIsSaid) {
    // A folder where the file would be: nothing can be saved there.
    ASSERT_TRUE(QDir().mkdir(Ini));
    EXPECT_FALSE(shell::setKeepRunningInTray(Ini, false));
    EXPECT_TRUE(shell::keepsRunningInTray(Ini));
}

} // namespace
