// What vocalert-stations prints from a file or a server reaches a terminal: control
// characters in it are printed as escapes, never as the bytes a terminal acts on.
#include "tests/stations_tool/tool_fixture.h"

#include "tools/vocalert-stations/terminal_text.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <ostream>

using namespace vocalert::testing;

namespace {

struct EscapeCase {
    const char* name;
    QString text;
    const char* printed;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class TerminalText : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(TerminalText, PrintsControlCharactersAsEscapes) {
    EXPECT_EQ(terminalText(GetParam().text), QString::fromUtf8(GetParam().printed));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TerminalText,
    ::testing::Values(
        EscapeCase{"Plain", QStringLiteral("server \"host=a\": no such table"),
                   "server \"host=a\": no such table"},
        EscapeCase{"LineBreaksAndTabsStay", QStringLiteral("failed:\n\tIs it running?"),
                   "failed:\n\tIs it running?"},
        EscapeCase{"Escape", QStringLiteral("t\x1b[31mred"), "t\\x1b[31mred"},
        EscapeCase{"CarriageReturnAndBell", QStringLiteral("a\rb\x07"), "a\\x0db\\x07"},
        EscapeCase{"Delete", QStringLiteral("a\x7f"), "a\\x7f"},
        EscapeCase{"ControlOfTheSecondHalf", QString(QChar(0x9b)) + QStringLiteral("2J"),
                   "\\u009b2J"},
        // What Qt reads an invalid UTF-8 byte as.
        EscapeCase{"NotUtf8", QString::fromUtf8("t\xff"), "t\\ufffd"},
        EscapeCase{"LoneSurrogate", QString(QChar(0xd800)) + QStringLiteral("x"), "\\ud800x"},
        EscapeCase{"OtherScriptsStay", QStringLiteral("Erinnerung für Zoë €"),
                   "Erinnerung für Zoë €"},
        EscapeCase{"PairsStay", QString::fromUtf8("\xf0\x9f\x94\x94"), "\xf0\x9f\x94\x94"}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

using TerminalOutput = StationsToolTest;

// A reminder file whose schema names a table with an ESC and a byte that is no UTF-8:
// SQLite's text about it quotes the name.
TEST_F(TerminalOutput, ADamagedSchemaIsPrintedWithItsControlCharactersEscaped) {
    const QString folder = newFolder();
    const QByteArray path = QDir(folder).filePath(QStringLiteral("REMINDER.sqlite")).toUtf8();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
    const char* damage = "CREATE TABLE t(x); PRAGMA writable_schema = ON; "
                         "UPDATE sqlite_schema SET name = CAST(x'74ff1b5b33316d' AS TEXT), "
                         "sql = 'CREATE TABLE t(x' WHERE name = 't'";
    EXPECT_EQ(sqlite3_exec(db, damage, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    const ToolRun run = runTool({QStringLiteral("export"), folder, QStringLiteral("--server"),
                                 QString::fromUtf8(conninfo())});
    EXPECT_EQ(run.exitCode, 4) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QLatin1String("malformed database schema")))
        << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QLatin1String("t\\ufffd\\x1b[31m"))) << qPrintable(run.err);
    EXPECT_FALSE(run.err.contains(QChar(0x1b)));
    EXPECT_FALSE(run.err.contains(QChar(0xfffd)));
}

} // namespace
