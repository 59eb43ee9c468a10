// A server setting that holds a password is refused, and the password is shown nowhere:
// not in the store's name (what every box names the store by), its location, the reason it
// gives, nor in any box of the catalogue composed from them.
#include "pq/password_mask.h"
#include "stations/server_store.h"
#include "store/status.h"
#include "warnings/warning_box.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

using namespace vocalert;

namespace {

struct ShownCase {
    const char* name;
    const char* setting;
    const char* secret; // what must not be shown
};

void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}

class ShownSetting : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownSetting, IsRefusedAndShowsNoPasswordAnywhere) {
    const ShownCase& c = GetParam();
    const QString secret = QString::fromUtf8(c.secret);
    stations::ServerStore server(QString::fromUtf8(c.setting));
    const store::Status opened = server.open();
    ASSERT_EQ(opened.code(), 90);
    EXPECT_EQ(opened.driverCode(), QStringLiteral("08001"));
    EXPECT_TRUE(opened.driverText().contains(QLatin1String("holds a password")))
        << qPrintable(opened.driverText());
    EXPECT_TRUE(server.name().contains(pq::PasswordMask)) << qPrintable(server.name());

    const QString places[] = {server.name(), server.location(), opened.driverText()};
    for (const QString& shown : places) {
        EXPECT_FALSE(shown.contains(secret)) << qPrintable(shown);
    }
    for (int number = 1; number <= warnings::WarningCount; ++number) {
        const warnings::WarningBox box =
            warnings::composeWarning(warnings::Warning(number),
                                     {server.name(), server.name(), server.name()}, opened.error());
        EXPECT_FALSE(box.box.text.contains(secret)) << number << ": " << qPrintable(box.box.text);
        EXPECT_FALSE(box.endMessage.contains(secret)) << number;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ShownSetting,
    ::testing::Values(ShownCase{"Plain", "host=a dbname=b password=hunter2", "hunter2"},
                      ShownCase{"QuotedAtTheStart", "password='hunter 2' host=a dbname=b",
                                "hunter 2"},
                      ShownCase{"EscapedQuote", R"(host=a password='it\'s hunter2')", "hunter2"},
                      // libpq cannot read it; its text would quote a piece of it.
                      ShownCase{"UnclosedQuote", "host=a password='hunter 2", "hunter"},
                      ShownCase{"Uri", "postgresql://anna:hunter2@a/b", "hunter2"},
                      ShownCase{"UriParameter", "postgresql://a/b?password=hunter2", "hunter2"},
                      ShownCase{"InADbname", "dbname='host=a password=hunter2'", "hunter2"}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

} // namespace
