// An import writes each recording into the target folder only: a name planted there as a
// symbolic link to a file elsewhere is replaced by the imported recording, and the file it
// pointed to keeps its bytes.
#include "tests/stations_tool/folder_fixture.h"
#include "tests/stations_tool/tool_fixture.h"
#include "tests/support/outside_file.h"

#include <QDir>
#include <QFile>

using namespace vocalert::testing;

namespace {

using LinkedRecording = StationsToolTest;

TEST_F(LinkedRecording, AnImportReplacesALinkOfARecordingsNameInTheFolder) {
    const SampleReminders sample = sampleReminders(12, 700, false);
    ASSERT_FALSE(sample.waves.empty());
    const QString from = newFolder();
    fillFolder(from, sample);
    const ToolRun exported = runTool({QStringLiteral("export"), from, QStringLiteral("--server"),
                                      QString::fromUtf8(conninfo())});
    ASSERT_EQ(exported.exitCode, 0) << qPrintable(exported.err);

    const QString to = newFolder();
    const auto& [name, sound] = *sample.waves.begin();
    const OutsideFile outside("RIFF outside the folder");
    const QByteArray before = outside.checksum();
    ASSERT_TRUE(outside.linkFrom(QDir(to).filePath(name)));
    const ToolRun imported = runTool(
        {QStringLiteral("import"), to, QStringLiteral("--server"), QString::fromUtf8(conninfo())});
    ASSERT_EQ(imported.exitCode, 0) << qPrintable(imported.err);
    EXPECT_EQ(outside.checksum(), before) << "the import wrote through the link";
    ASSERT_TRUE(isPlainFile(QDir(to).filePath(name))) << "the link was not replaced";
    EXPECT_EQ(fileBytes(QDir(to).filePath(name)), sound);
    expectSameReminders(readFolder(to), readFolder(from));
}

} // namespace
