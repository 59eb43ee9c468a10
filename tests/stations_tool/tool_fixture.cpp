#include "tests/stations_tool/tool_fixture.h"

#include "tests/support/pg_server.h"

#include <QCoreApplication>

#include <atomic>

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
    ASSERT_FALSE(pgConninfo().isEmpty()) << "the private server has not been started";
    usePgPassFile(); // for this process's connections and, inherited, the command's
    static std::atomic<int> serial{0};
    database_ = "stations_tool_" + QByteArray::number(QCoreApplication::applicationPid()) + "_" +
                QByteArray::number(serial++);
    pq::Connection admin;
    superuser(admin);
    pq::Result made =
        admin.exec("CREATE DATABASE " + database_ + " OWNER vocalert TEMPLATE template0");
    ASSERT_TRUE(made.isOk()) << qPrintable(made.message());
    conninfo_ = pgConninfo();
    conninfo_.replace(QByteArray("dbname=vocalert"), QByteArray("dbname=" + database_));
}

void StationsToolTest::TearDown() {
    if (database_.isEmpty()) {
        return;
    }
    pq::Connection admin;
    superuser(admin);
    pq::Result dropped = admin.exec("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
    EXPECT_TRUE(dropped.isOk()) << qPrintable(dropped.message());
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
        process->waitForFinished();
        return run;
    }
    run.out = QString::fromUtf8(process->readAllStandardOutput());
    run.err = QString::fromUtf8(process->readAllStandardError());
    run.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    return run;
}

} // namespace vocalert::testing
