#pragma once
// Stations of one office on the private PostgreSQL server: a database made for each test,
// station folders whose VOXNOTE.INI names it, and the test station started in them as
// separate processes. The test program itself is one more station (its own store on the
// same database), and looks at the tables as the server's superuser.

#include "core/thread.h"
#include "pq/connection.h"
#include "stations/server_store.h"
#include "store/reminder_record.h"
#include "store/store_context.h"
#include "tests/support/pg_test_database.h"
#include "tests/support/scratch_folder.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vocalert::testing {

// How long a wait for a station lasts before the test calls it a hang: a busy two-core
// machine may take seconds to start a Qt program or to answer.
inline constexpr int StationWaitMs = 60000;

// Opens `store` as the first station does: its tables are made when the server has none.
store::Status openMakingTables(stations::ServerStore& store);

// The test station as a child process in a folder of its own, fed through its standard
// input; every line it prints is kept. Killed when it goes out of scope still running.
class StationProcess {
public:
    StationProcess() = default;
    ~StationProcess();
    StationProcess(const StationProcess&) = delete;
    StationProcess& operator=(const StationProcess&) = delete;

    // Starts the station in `folder`; false, with a failure of the test, when it did not.
    bool start(const QString& folder, const QStringList& arguments,
               const QProcessEnvironment& extra = {});
    void writeLine(const QByteArray& line);
    void closeInput() { process_.closeWriteChannel(); }

    // Waits, with the event loop running, for a line after the last one found that starts
    // with `prefix`; false when the station ends or `timeoutMs` passes first.
    bool waitForLine(const QByteArray& prefix, int timeoutMs = StationWaitMs,
                     QByteArray* line = nullptr);
    // Every line printed so far.
    const QList<QByteArray>& lines();
    bool running() const { return process_.state() == QProcess::Running; }
    qint64 pid() const { return process_.processId(); }

    // The exit code when it ended by itself within `timeoutMs`; nothing otherwise.
    std::optional<int> waitForExit(int timeoutMs = StationWaitMs);
    // SIGKILL, as a program that dies at once; waits until it is gone.
    bool kill();

private:
    void readLines();

    QProcess process_;
    QByteArray partial_;
    QList<QByteArray> lines_;
    qsizetype next_ = 0; // the first line that waitForLine has not passed
};

class ServerStationsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A station folder named `name` under the test's folder, its VOXNOTE.INI naming
    // `conninfo` (the test's database unless told).
    QString stationFolder(const QString& name, const QByteArray& conninfo = {});
    // Adds `record` through this program's own store; the runtime error code.
    int add(const store::ReminderRecord& record);
    // A statement on the test's database as the superuser; fails the test when it fails.
    pq::Result sql(const QByteArray& statement);
    // The scan mark, nothing when no scan recorded one.
    std::optional<qint64> scanMark();

    ScratchFolder folder;
    QByteArray conninfo_; // the role vocalert on the test's database
    std::unique_ptr<stations::ServerStore> store_;
    // Declared after the store: the thread's cursors read through it to their end.
    core::Thread thread{1, 0};

private:
    PgTestDatabase database_;
    pq::Connection admin_;
};

// Writes VOXNOTE.INI in `folder` with [Stations] Server=`conninfo`.
void writeServerSetting(const QString& folder, const QByteArray& conninfo);

} // namespace vocalert::testing
