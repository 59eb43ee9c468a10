// What a user who gets something wrong sees: a server that fails gives exit 4 and the
// server's own text, and nothing is made in the folder; a command line that cannot be run
// gives exit 2 and the usage text.
#include "tests/stations_tool/tool_fixture.h"

#include "stations/server_store.h"
#include "tests/support/pg_server.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace vocalert::testing;

namespace {

// One bad way of naming the server. The strings are built by functions because conninfo() belongs
// to the running test, while the table below is set up before any test runs. Each case fills in
// one of the two pointers.
struct ServerCase {
    const char* name;
    // The connection string, from the test's own; nullptr: the folder's VOXNOTE.INI names it.
    QByteArray (*server)(const QByteArray& own);
    // Written as the Server value of VOXNOTE.INI before the tool starts; nullptr writes no such
    // file.
    QByteArray (*ini)(const QByteArray& own);
    const char* says; // in the message on standard error
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the type's own
// namespace; without it a failing case is printed as raw bytes.
void PrintTo(const ServerCase& c, std::ostream* os) {
    *os << c.name;
}

class FailingServer : public StationsToolTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(FailingServer, GivesExitFourAndTheServersTextAndMakesNothing) {
    const ServerCase& c = GetParam();
    const QString folder = newFolder();
    QStringList arguments{QStringLiteral("import"), folder};
    if (c.server != nullptr) {
        arguments << QStringLiteral("--server") << QString::fromUtf8(c.server(conninfo()));
    }
    if (c.ini != nullptr) {
        QFile ini(QDir(folder).filePath(QStringLiteral("VOXNOTE.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Stations]\nServer=" + c.ini(conninfo()) + "\n");
    }
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitCode, 4) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << qPrintable(run.err);
    // A password given by mistake is never printed, wherever the server is named.
    EXPECT_FALSE(run.err.contains(QLatin1String("secret"))) << qPrintable(run.err);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("REMINDER.sqlite"))));
}

// Swaps the value after dbname= and keeps the rest, so host, port and user still reach the test's
// server: "port=5 dbname=a user=b" becomes "port=5 dbname=no_such_database user=b". The value must
// be unquoted and free of spaces, and a string with no dbname= comes back unchanged.
QByteArray withDatabase(const QByteArray& own, const char* database) {
    QString conninfo = QString::fromUtf8(own);
    static const QRegularExpression named(QStringLiteral("dbname=\\S+"));
    conninfo.replace(named, QStringLiteral("dbname=") + QLatin1String(database));
    return conninfo.toUtf8();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingServer,
    ::testing::Values(
        ServerCase{"NoSuchDatabase",
                   [](const QByteArray& own) { return withDatabase(own, "no_such_database"); },
                   nullptr, "database \"no_such_database\" does not exist"},
        ServerCase{"NobodyListens",
                   [](const QByteArray&) {
                       return QByteArray("host=127.0.0.1 port=1 dbname=vocalert user=vocalert");
                   },
                   nullptr, "Connection refused"},
        // A database without the reminder tables holds nothing to import.
        ServerCase{"NoReminderTables", [](const QByteArray& own) { return own; }, nullptr,
                   "holds no reminders yet"},
        ServerCase{"PasswordInTheOption",
                   [](const QByteArray& own) -> QByteArray { return own + " password=secret"; },
                   nullptr, "--server holds a password, which Vocalert refuses"},
        ServerCase{"PasswordInTheSetting", nullptr,
                   [](const QByteArray& own) -> QByteArray { return own + " password=secret"; },
                   "VOXNOTE.INI [Stations] Server holds a password"},
        ServerCase{"QuotedPasswordInTheSetting", nullptr,
                   [](const QByteArray& own) -> QByteArray { return "password='a secret' " + own; },
                   "server \"password=***** host="},
        ServerCase{"PasswordInAUriSetting", nullptr,
                   [](const QByteArray&) -> QByteArray {
                       return "postgresql://vocalert:secret@127.0.0.1:1/vocalert";
                   },
                   "server \"postgresql://vocalert:*****@127.0.0.1:1/vocalert\""},
        ServerCase{"PasswordInAUriOption",
                   [](const QByteArray&) -> QByteArray {
                       return "postgresql://127.0.0.1:1/vocalert?password=secret";
                   },
                   nullptr, "--server holds a password"}),
    [](const ::testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.name); });

// Tables of a newer version: the refusal says so, not only 47.
TEST_F(StationsToolTest, TablesItCannotUseAreRefusedWithTheReason) {
    vocalert::stations::ServerStore made(QString::fromUtf8(conninfo()));
    ASSERT_TRUE(made.create().ok());
    vocalert::pq::Connection test;
    ASSERT_TRUE(test.open(conninfo()).ok);
    vocalert::pq::Result newer = test.exec("UPDATE vocalert_schema SET version = 7");
    ASSERT_TRUE(newer.isOk()) << qPrintable(newer.message());

    const ToolRun run = runTool({QStringLiteral("import"), newFolder(), QStringLiteral("--server"),
                                 QString::fromUtf8(conninfo())});
    EXPECT_EQ(run.exitCode, 4) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QLatin1String("Invalid Record Declaration (error 47)")))
        << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QLatin1String("newer schema version 7 (this program's is 1)")))
        << qPrintable(run.err);
}

// One command line that is rejected; an empty argument list runs the tool bare.
struct UsageCase {
    const char* name;
    std::vector<const char*> arguments; // DIR: a scratch folder
    const char* says;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class Usage : public StationsToolTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, GivesExitTwoAndTheUsageText) {
    const QString folder = newFolder();
    QStringList arguments;
    for (const char* argument : GetParam().arguments) {
        arguments << (QByteArray(argument) == "DIR" ? folder : QString::fromUtf8(argument));
    }
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitCode, 2) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().says))) << qPrintable(run.err);
    EXPECT_FALSE(run.err.contains(QLatin1String("secret"))) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QStringLiteral("usage: vocalert-stations export DIR")))
        << qPrintable(run.err);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(QDir(folder).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Usage,
    ::testing::Values(
        UsageCase{"NoArguments", {}, "no command given"},
        UsageCase{"UnknownCommand", {"copy", "DIR"}, "unknown command \"copy\""},
        UsageCase{"NoFolder", {"export"}, "export needs a folder"},
        UsageCase{"TwoFolders", {"import", "DIR", "DIR"}, "one folder only"},
        // A connection string given unquoted: its pieces are shown without the password.
        UsageCase{"UnquotedServerWithPassword",
                  {"export", "DIR", "--server", "host=a", "password=secret"},
                  "one folder only (\"password=*****\" is a second)"},
        UsageCase{"PasswordInAnUnknownOption",
                  {"export", "DIR", "--password=secret"},
                  "unknown option \"--password\""},
        UsageCase{"UnknownOption", {"export", "DIR", "--force"}, "unknown option \"--force\""},
        UsageCase{"ServerWithoutValue",
                  {"export", "DIR", "--server"},
                  "--server needs a connection string"},
        UsageCase{"NotAFolder",
                  {"import", "/no/such/folder", "--server", "x=y"},
                  "\"/no/such/folder\" is not a folder"},
        UsageCase{"NoServerNamed", {"import", "DIR"}, "no server: give --server"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// Asking for help is no error, so the text goes to standard output, which the cases above require
// to be empty. The macro must expand to a string literal, as QStringLiteral works at compile time.
// A tool that cannot be started also fails the wait.
TEST(UsageHelp, IsShownOnStandardOutputWithExitZero) {
    QProcess process;
    process.start(QStringLiteral(VOCALERT_STATIONS_TOOL), {QStringLiteral("--help")});
    ASSERT_TRUE(process.waitForFinished(300000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().startsWith("usage: vocalert-stations export DIR"));
}

} // namespace
