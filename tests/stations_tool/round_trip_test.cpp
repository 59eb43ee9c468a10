// A folder exported to the server and imported into another folder comes back whole: the
// records in their order and byte for byte, the side tables, the recordings' bytes.
#include "tests/stations_tool/folder_fixture.h"
#include "tests/stations_tool/tool_fixture.h"

#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace vocalert::testing;

namespace {

using RoundTrip = StationsToolTest;

QString recordingsOf(const SampleReminders& sample) {
    return QStringLiteral("%1 recordings").arg(sample.waves.size());
}

TEST_F(RoundTrip, ExportThenImportGivesTheSameRemindersSideTablesAndRecordings) {
    const SampleReminders sample = sampleReminders(150, 500100, true);
    const QString from = newFolder();
    fillFolder(from, sample);
    const FolderReminders original = readFolder(from);
    expectSameReminders(original, expectedFolder(sample));

    const ToolRun exported = runTool({QStringLiteral("export"), from, QStringLiteral("--server"),
                                      QString::fromUtf8(conninfo())});
    ASSERT_EQ(exported.exitCode, 0) << qPrintable(exported.err);
    EXPECT_EQ(exported.out, QStringLiteral("Exported 150 reminders and %1 to %2\n")
                                .arg(recordingsOf(sample), QString::fromUtf8(conninfo())));
    // Into a pipe, a line for each tenth.
    static const QRegularExpression line(
        QStringLiteral("^\\[[# ]{30}\\] +(\\d+)%  (\\d+)/150 reminders$"));
    QStringList tenths;
    for (const QString& text : exported.err.split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(text);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(text);
        tenths << m.captured(1);
    }
    EXPECT_EQ(tenths, QStringLiteral("10 20 30 40 50 60 70 80 90 100").split(u' '));

    // The folder's VOXNOTE.INI names the server when --server is not given.
    const QString to = newFolder();
    QFile ini(QDir(to).filePath(QStringLiteral("VOXNOTE.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Stations]\r\nServer=" + conninfo() + "\r\n");
    ini.close();
    const ToolRun imported = runTool({QStringLiteral("import"), to});
    ASSERT_EQ(imported.exitCode, 0) << qPrintable(imported.err);
    EXPECT_EQ(imported.out, QStringLiteral("Imported 150 reminders and %1 from %2 into %3\n")
                                .arg(recordingsOf(sample), QString::fromUtf8(conninfo()),
                                     QDir(to).filePath(QStringLiteral("REMINDER.sqlite"))));
    expectSameReminders(readFolder(to), original);
    // The recordings were moved in from a hidden folder of the target, which is gone.
    EXPECT_EQ(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              qsizetype(sample.waves.size()) + 2); // the recordings, REMINDER.sqlite, VOXNOTE.INI
}

} // namespace
