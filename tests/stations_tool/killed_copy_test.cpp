// A copy killed halfway leaves its target as it was: everything it writes is one
// transaction of the target's. The command is held halfway by a lock of the test's (on a
// recording it is about to write or to read), and killed while it waits.
#include "tests/stations_tool/folder_fixture.h"
#include "tests/stations_tool/tool_fixture.h"

#include "pq/params.h"
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>

#include <cstring>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

class KilledCopy : public StationsToolTest {
protected:
    QStringList copy(const char* direction, const QString& folder) {
        return {QString::fromLatin1(direction), folder, QStringLiteral("--server"),
                QString::fromUtf8(conninfo()), QStringLiteral("--replace")};
    }

    // Whether a session on the test's database waits for a lock.
    bool aSessionWaitsForALock(pq::Connection& admin) {
        pq::Result waiting = admin.exec("SELECT count(*) FROM pg_stat_activity WHERE datname = $1 "
                                        "AND wait_event_type = 'Lock'",
                                        pq::Params().text(database()));
        return waiting.isOk() && waiting.int64(0, 0).value_or(0) > 0;
    }

    // Starts the copy, waits until it has shown `progressSeen` and is held, and kills it.
    void killWhenHeld(const QStringList& arguments, const QString& progressSeen) {
        pq::Connection admin;
        superuser(admin);
        std::unique_ptr<QProcess> tool = startTool(arguments);
        QString err;
        const bool held = spinUntil(
            [&] {
                err += QString::fromUtf8(tool->readAllStandardError());
                return tool->state() != QProcess::Running ||
                       (err.contains(progressSeen) && aSessionWaitsForALock(admin));
            },
            120000);
        EXPECT_EQ(tool->state(), QProcess::Running) << qPrintable(err);
        EXPECT_TRUE(held) << qPrintable(err);
        tool->kill();
        ASSERT_TRUE(tool->waitForFinished(120000));
    }
};

// Holds a recording's row on the server in an open transaction: a write of that name waits.
void holdRecording(pq::Connection& holder, const QByteArray& conninfo, const QByteArray& name,
                   const char* lockSql) {
    const pq::ConnectStatus connected = holder.open(conninfo);
    ASSERT_TRUE(connected.ok) << qPrintable(connected.message);
    for (const QByteArray& sql : {QByteArray("BEGIN"), QByteArray(lockSql)}) {
        pq::Result done =
            holder.exec(sql, sql.contains('$') ? pq::Params().bytes(name) : pq::Params());
        ASSERT_TRUE(done.isOk()) << qPrintable(done.message());
    }
}

TEST_F(KilledCopy, AnExportKilledHalfwayLeavesTheServerAsItWas) {
    const SampleReminders kept = sampleReminders(20, 610600, true);
    const QString keptFolder = newFolder();
    fillFolder(keptFolder, kept);
    ASSERT_EQ(runTool(copy("export", keptFolder)).exitCode, 0);

    // The replacing copy reaches the recording of its 121st of 200 reminders and waits there.
    SampleReminders replacing = sampleReminders(200, 710700, false);
    const QString replacingFolder = newFolder();
    fillFolder(replacingFolder, replacing);
    const QByteArray waitsAt = "REM00820.WAV"; // record 120's (710700 % 1000 + 120)
    ASSERT_TRUE(replacing.waves.contains(QString::fromLatin1(waitsAt)));
    pq::Connection holder;
    holdRecording(holder, conninfo(), waitsAt,
                  "INSERT INTO recording (name, sound) VALUES ($1, '')");
    killWhenHeld(copy("export", replacingFolder), QStringLiteral(" 50%"));
    pq::Result undone = holder.exec("ROLLBACK");
    ASSERT_TRUE(undone.isOk());

    const QString after = newFolder();
    const ToolRun imported = runTool({QStringLiteral("import"), after, QStringLiteral("--server"),
                                      QString::fromUtf8(conninfo())});
    ASSERT_EQ(imported.exitCode, 0) << qPrintable(imported.err);
    expectSameReminders(readFolder(after), expectedFolder(kept));
}

TEST_F(KilledCopy, AnImportKilledHalfwayLeavesTheFolderAsItWas) {
    // Its first 120 reminders have no recording: the import reads none before the 121st.
    SampleReminders onServer = sampleReminders(200, 720800, false);
    for (int i = 0; i < 120; ++i) {
        store::ReminderRecord& record = onServer.records.at(std::size_t(i));
        onServer.waves.erase(store::waveFileText(record));
        std::memset(record.waveFile, 0, sizeof record.waveFile);
    }
    const QString source = newFolder();
    fillFolder(source, onServer);
    ASSERT_EQ(runTool(copy("export", source)).exitCode, 0);

    const SampleReminders inFolder = sampleReminders(20, 620900, true);
    const QString target = newFolder();
    fillFolder(target, inFolder);
    const FolderReminders before = readFolder(target);
    // Reading the recordings waits while the test holds their table.
    pq::Connection holder;
    holdRecording(holder, conninfo(), {}, "LOCK TABLE recording IN ACCESS EXCLUSIVE MODE");
    killWhenHeld(copy("import", target), QStringLiteral(" 50%"));
    // Halfway: its transaction had begun on the file (SQLite's journal of it is there).
    EXPECT_TRUE(QFile::exists(QDir(target).filePath(QStringLiteral("REMINDER.sqlite-journal"))));
    pq::Result undone = holder.exec("ROLLBACK");
    ASSERT_TRUE(undone.isOk());

    expectSameReminders(readFolder(target), before);
}

} // namespace
