/*
 * Gives a test its own database and runs the built command as a child process. SetUp makes the
 * database and only then copies its connection string, which tests read through conninfo().
 * startTool hands back the process still running; runTool builds on it, waits for the end and
 * turns exit status and output into a ToolRun.
 */
#include "tests/stations_tool/tool_fixture.h"

#include "tests/support/pg_server.h"

namespace vocalert::testing {

namespace {

// A copy of a few hundred reminders takes seconds; a busy machine may take much longer.
constexpr int ToolDeadlineMs = 300000;

} // namespace

void StationsToolTest::superuser(pq::Connection& connection) {
    const pq::ConnectStatus status = connection.open(pgSuperuserConninfo());
    ASSERT_TRUE(status.ok) << qPrintable(status.message);
}

void StationsToolTest::SetUp() {
    // The password file also reaches the command, which inherits this process's environment.
    ASSERT_TRUE(database_.make("stations_tool"));
    conninfo_ = database_.conninfo();
}

void StationsToolTest::TearDown() {
    database_.drop();
}

QString StationsToolTest::newFolder() {
    folders_.push_back(std::make_unique<QTemporaryDir>());
    EXPECT_TRUE(folders_.back()->isValid());
    return folders_.back()->path();
}

std::unique_ptr<QProcess> StationsToolTest::startTool(const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral(VOCALERT_STATIONS_TOOL));
    process->setArguments(arguments);
    process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process->start();
    EXPECT_TRUE(process->waitForStarted(ToolDeadlineMs)) << qPrintable(process->errorString());
    return process;
}

ToolRun StationsToolTest::runTool(const QStringList& arguments) {
    std::unique_ptr<QProcess> process = startTool(arguments);
    ToolRun run;
    if (!process->waitForFinished(ToolDeadlineMs)) {
        ADD_FAILURE() << "vocalert-stations did not end: " << qPrintable(arguments.join(u' '));
        process->kill();
        // kill() only asks for the end, so this wait lets the process go before its QProcess is
        // destroyed.
        process->waitForFinished();
        return run;
    }
    run.out = QString::fromUtf8(process->readAllStandardOutput());
    run.err = QString::fromUtf8(process->readAllStandardError());
    // A crash leaves no usable exit code, so it gives -1, the value a run killed at the deadline
    // keeps by default.
    run.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    return run;
}

} // namespace vocalert::testing
