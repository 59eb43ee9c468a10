// A target that already holds reminders is left as it is (exit 3, with what it holds);
// --replace empties its reminders and side tables and copies the source into it.
#include "tests/stations_tool/folder_fixture.h"
#include "tests/stations_tool/tool_fixture.h"

#include "pq/connection.h"
#include "tests/support/qt_printers.h"

using namespace vocalert;
using namespace vocalert::testing;

namespace {

using RefusedTarget = StationsToolTest;

QStringList copy(const char* direction, const QString& folder, const QByteArray& conninfo,
                 bool replace) {
    QStringList arguments{QString::fromLatin1(direction), folder, QStringLiteral("--server"),
                          QString::fromUtf8(conninfo)};
    if (replace) {
        arguments << QStringLiteral("--replace");
    }
    return arguments;
}

TEST_F(RefusedTarget, AServerThatHoldsRemindersIsRefusedUnlessReplaced) {
    const SampleReminders first = sampleReminders(40, 600200, true);
    const QString firstFolder = newFolder();
    fillFolder(firstFolder, first);
    ASSERT_EQ(runTool(copy("export", firstFolder, conninfo(), false)).exitCode, 0);

    // The second has no marks: the server must not keep the first's after the replace.
    const SampleReminders second = sampleReminders(12, 700300, false);
    const QString secondFolder = newFolder();
    fillFolder(secondFolder, second);
    const ToolRun refused = runTool(copy("export", secondFolder, conninfo(), false));
    EXPECT_EQ(refused.exitCode, 3) << qPrintable(refused.err);
    EXPECT_TRUE(refused.err.contains(QStringLiteral(
        "already holds 40 reminders, 2 missed reminders, 2 snoozes and 2 recurrence rules")))
        << qPrintable(refused.err);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--replace"))) << qPrintable(refused.err);
    EXPECT_TRUE(refused.out.isEmpty());
    const QString afterRefusal = newFolder();
    ASSERT_EQ(runTool(copy("import", afterRefusal, conninfo(), false)).exitCode, 0);
    expectSameReminders(readFolder(afterRefusal), expectedFolder(first));

    const ToolRun replaced = runTool(copy("export", secondFolder, conninfo(), true));
    ASSERT_EQ(replaced.exitCode, 0) << qPrintable(replaced.err);
    const QString afterReplace = newFolder();
    ASSERT_EQ(runTool(copy("import", afterReplace, conninfo(), false)).exitCode, 0);
    expectSameReminders(readFolder(afterReplace), expectedFolder(second));
    // The replaced reminders' recordings went with them; the one the second copy names
    // again (REMGONE.WAV) is the second's.
    pq::Connection server;
    ASSERT_TRUE(server.open(conninfo()).ok);
    pq::Result kept = server.exec("SELECT convert_from(name, 'UTF8') FROM recording");
    ASSERT_TRUE(kept.isOk()) << qPrintable(kept.message());
    QStringList names;
    for (int row = 0; row < kept.rows(); ++row) {
        names << QString::fromUtf8(kept.bytes(row, 0));
    }
    names.sort();
    QStringList expected; // in the map's order, which is QString's
    for (const auto& [name, sound] : second.waves) {
        expected << name;
    }
    EXPECT_EQ(names, expected);
}

TEST_F(RefusedTarget, AFolderThatHoldsRemindersIsRefusedUnlessReplaced) {
    const SampleReminders onServer = sampleReminders(30, 800400, false);
    const QString source = newFolder();
    fillFolder(source, onServer);
    ASSERT_EQ(runTool(copy("export", source, conninfo(), false)).exitCode, 0);

    const SampleReminders inFolder = sampleReminders(5, 900500, true);
    const QString target = newFolder();
    fillFolder(target, inFolder);
    const FolderReminders before = readFolder(target);
    const ToolRun refused = runTool(copy("import", target, conninfo(), false));
    EXPECT_EQ(refused.exitCode, 3) << qPrintable(refused.err);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("REMINDER.sqlite already holds 5 reminders")))
        << qPrintable(refused.err);
    expectSameReminders(readFolder(target), before);

    const ToolRun replaced = runTool(copy("import", target, conninfo(), true));
    ASSERT_EQ(replaced.exitCode, 0) << qPrintable(replaced.err);
    FolderReminders expected = expectedFolder(onServer);
    // The folder's own recordings stay beside the copied ones (REMGONE.WAV is in both).
    for (const auto& [name, sound] : inFolder.waves) {
        expected.waves.emplace(name, sound);
    }
    expected.waves[QStringLiteral("REMGONE.WAV")] =
        onServer.waves.at(QStringLiteral("REMGONE.WAV"));
    expectSameReminders(readFolder(target), expected);
}

} // namespace
