// A connection string as it is shown: every password masked, in both of libpq's forms and
// however the value is written; everything else stands as it was.
#include "pq/password_mask.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

namespace vocalert::testing {
namespace {

struct MaskCase {
    const char* name;
    const char* conninfo;
    const char* shown;
    bool password; // whether the string holds one
};

void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class PasswordMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PasswordMask, HidesEveryPasswordAndNothingElse) {
    const MaskCase& c = GetParam();
    const QString conninfo = QString::fromUtf8(c.conninfo);
    const QString shown = pq::maskPassword(conninfo);
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    EXPECT_EQ(pq::holdsPassword(conninfo), c.password);
    // What was shown holds no password of its own: masked again, it stays as it is.
    EXPECT_EQ(pq::maskPassword(shown), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PasswordMask,
    ::testing::Values(
        MaskCase{"NoPassword", "host=a port=5432 dbname=b user=anna",
                 "host=a port=5432 dbname=b user=anna", false},
        MaskCase{"InTheMiddle", "host=a password=hunter2 dbname=b",
                 "host=a password=***** dbname=b", true},
        MaskCase{"AtTheStart", "password=hunter2 host=a", "password=***** host=a", true},
        MaskCase{"AtTheEnd", "host=a password=hunter2", "host=a password=*****", true},
        MaskCase{"SpacesAroundTheEquals", "host=a password = hunter2 user=b",
                 "host=a password = ***** user=b", true},
        MaskCase{"QuotedWithSpaces", "host=a password='hunter 2 x' user=b",
                 "host=a password=***** user=b", true},
        MaskCase{"EscapedQuotes", R"(password='it\'s \\ me' host=a)", "password=***** host=a",
                 true},
        MaskCase{"EscapedSpaceUnquoted", R"(password=hunter\ 2 host=a)", "password=***** host=a",
                 true},
        MaskCase{"UnclosedQuote", "host=a password='hunter 2 user=b", "host=a password=*****",
                 true},
        MaskCase{"NoEquals", "host=a password hunter2 user=b", "host=a password ***** user=b",
                 true},
        MaskCase{"CapitalKeyword", "host=a PASSWORD=hunter2", "host=a PASSWORD=*****", true},
        MaskCase{"EmptyPassword", "host=a password='' user=b", "host=a password='' user=b", false},
        MaskCase{"OtherKeywordEndingInPassword", "host=a passfile=/x/pgpass",
                 "host=a passfile=/x/pgpass", false},
        MaskCase{"DbnameThatIsAConnectionString", "dbname='host=a password=hunter2'",
                 "dbname='host=a password=*****'", true},
        MaskCase{"Uri", "postgresql://anna:hunter2@host:5432/db",
                 "postgresql://anna:*****@host:5432/db", true},
        MaskCase{"ShortUri", "postgres://anna:hunter2@host/db", "postgres://anna:*****@host/db",
                 true},
        MaskCase{"UriWithAtAndSlashInPassword", "postgresql://anna:hun@t/er@host/db",
                 "postgresql://anna:*****@host/db", true},
        MaskCase{"UriWithoutPassword", "postgresql://anna@host:5432/db?sslmode=require",
                 "postgresql://anna@host:5432/db?sslmode=require", false},
        MaskCase{"UriWithPort", "postgresql://host:5432/db", "postgresql://host:5432/db", false},
        MaskCase{"UriPasswordParameter",
                 "postgresql://host/db?user=anna&password=hunter2&sslmode=require",
                 "postgresql://host/db?user=anna&password=*****&sslmode=require", true},
        MaskCase{"UriEncodedPasswordParameter", "postgresql://host/db?pass%77ord=hunter2",
                 "postgresql://host/db?pass%77ord=*****", true},
        MaskCase{"UriLeadingBlanks", "  postgresql://anna:hunter2@host/db",
                 "  postgresql://anna:*****@host/db", true}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vocalert::testing
