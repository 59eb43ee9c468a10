/*
 * Runs test stations as child processes and prepares the database they share with the test
 * program. SetUp makes the database and its tables before a test starts a station, and
 * stationFolder writes the setting that leads a station there. Output flows from the child's
 * standard output through readLines into a list of whole lines, which waitForLine walks forward
 * with a cursor. TearDown closes the program's own connections before the database is dropped.
 */
#include "tests/server_stations/stations_fixture.h"

#include "core/error_state.h"
#include "store/reminder_file.h"
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/pg_server.h"
#include "tests/support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace vocalert::testing {

// Only FileNotFound leads to making the tables, after which the store is opened a second time. Any
// other result of the first opening, success included, goes back unchanged.
store::Status openMakingTables(stations::ServerStore& store) {
    const store::Status opened = store.open();
    if (!opened.is(core::ErrorCode::FileNotFound)) {
        return opened;
    }
    const store::Status created = store.create();
    return created.ok() ? store.open() : created;
}

StationProcess::~StationProcess() {
    kill();
}

bool StationProcess::start(const QString& folder, const QStringList& arguments,
                           const QProcessEnvironment& extra) {
    process_.setWorkingDirectory(folder);
    // Only standard output is collected as lines; the child's error output goes straight to the
    // test's own.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inserted after the system's variables, so an extra one replaces its namesake.
    environment.insert(extra);
    process_.setProcessEnvironment(environment);
    process_.start(QStringLiteral(VOCALERT_TEST_STATION_PATH), arguments);
    if (process_.waitForStarted(StationWaitMs)) {
        return true;
    }
    ADD_FAILURE() << "the test station did not start: " << qPrintable(process_.errorString());
    return false;
}

void StationProcess::writeLine(const QByteArray& line) {
    process_.write(line + '\n');
    process_.waitForBytesWritten(StationWaitMs);
}

void StationProcess::readLines() {
    partial_ += process_.readAllStandardOutput();
    // One read may bring several lines or part of one. After "ok 1\nok" the list gains "ok 1" and
    // "ok" stays in partial_ until its newline comes.
    for (qsizetype end = partial_.indexOf('\n'); end >= 0; end = partial_.indexOf('\n')) {
        lines_.push_back(partial_.left(end).trimmed());
        partial_.remove(0, end + 1);
    }
}

const QList<QByteArray>& StationProcess::lines() {
    readLines();
    return lines_;
}

// Lines passed over are not looked at again: with "ok 1", "failed 2", "ok 3", a wait for "ok 3"
// puts a later wait for "failed" beyond pair 2. The match is by prefix, so "ok 3" also accepts "ok
// 30".
bool StationProcess::waitForLine(const QByteArray& prefix, int timeoutMs, QByteArray* line) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        readLines();
        for (; next_ < lines_.size(); ++next_) {
            if (lines_[next_].startsWith(prefix)) {
                if (line != nullptr) {
                    *line = lines_[next_];
                }
                ++next_;
                return true;
            }
        }
        if (process_.state() != QProcess::Running) {
            // What it printed last may still be on its way.
            if (process_.bytesAvailable() == 0) {
                return false;
            }
            continue;
        }
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        process_.waitForReadyRead(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// A station that overstays is killed, and one that crashed gives nothing, so neither can pass for
// an exit code.
std::optional<int> StationProcess::waitForExit(int timeoutMs) {
    if (!process_.waitForFinished(timeoutMs)) {
        kill();
        return std::nullopt;
    }
    readLines();
    if (process_.exitStatus() != QProcess::NormalExit) {
        return std::nullopt;
    }
    return process_.exitCode();
}

bool StationProcess::kill() {
    if (process_.state() == QProcess::NotRunning) {
        return true;
    }
    process_.kill();
    const bool gone = process_.waitForFinished(StationWaitMs);
    // Keeps what the station printed before it died available to lines().
    readLines();
    return gone;
}

void writeServerSetting(const QString& folder, const QByteArray& conninfo) {
    QFile ini(folder + QStringLiteral("/VOXNOTE.INI"));
    // A failure here leaves only this function; stationFolder still returns its path.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Stations]\r\nServer=" + conninfo + "\r\n");
}

void ServerStationsTest::SetUp() {
    ASSERT_TRUE(database_.make("stations"));
    const pq::ConnectStatus own = admin_.open(database_.superuserConninfo());
    ASSERT_TRUE(own.ok) << qPrintable(own.message);

    // This program makes the tables, as the first station that opens them does.
    conninfo_ = database_.conninfo();
    store_ = std::make_unique<stations::ServerStore>(QString::fromUtf8(conninfo_));
    store::handStore(thread, *store_);
    const store::Status opened = openMakingTables(*store_);
    ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().driverText);
}

void ServerStationsTest::TearDown() {
    // TearDown also runs when SetUp failed before making the store.
    if (store_) {
        store_->close();
    }
    admin_.close();
    database_.drop();
}

QString ServerStationsTest::stationFolder(const QString& name, const QByteArray& conninfo) {
    const QString path = folder.file(name);
    EXPECT_TRUE(QDir().mkpath(path));
    writeServerSetting(path, conninfo.isEmpty() ? conninfo_ : conninfo);
    return path;
}

int ServerStationsTest::add(const store::ReminderRecord& record) {
    store::ReminderFile file(thread);
    file.record() = record;
    runTask(file.add());
    return core::errorCode();
}

pq::Result ServerStationsTest::sql(const QByteArray& statement) {
    pq::Result result = admin_.exec(statement);
    EXPECT_TRUE(result.isOk()) << statement.constData() << ": " << qPrintable(result.message());
    return result;
}

std::optional<qint64> ServerStationsTest::scanMark() {
    pq::Result mark = sql("SELECT minute FROM scan_mark");
    if (mark.rows() == 0) {
        return std::nullopt;
    }
    return mark.int64(0, 0);
}

} // namespace vocalert::testing
