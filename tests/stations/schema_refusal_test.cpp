// Reminder tables on a server that this program cannot use are refused with 47, and the
// refusal says which it met: a newer or older version, a table missing, a table that is
// foreign or a view, a trigger. The reason is logged (standard error) and kept by the store.
#include "core/error_state.h"
#include "pq/connection.h"
#include "stations/server_store.h"
#include "tests/support/pg_test_database.h"

#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace vocalert;
using namespace vocalert::testing;

namespace {

// One way to spoil freshly made tables, and the refusal it must lead to. The name also becomes the
// last part of the test's name, so it has to be unique among the cases and made of letters and
// digits.
struct RefusalCase {
    const char* name;
    std::vector<const char*> superuserSql; // run on the test's database, in order
    // Compared whole with the store's refusal, but only looked for inside the logged line, which
    // holds more text.
    const char* reason;
};

// googletest finds this by the argument's type; without it a failing case would be shown as the
// raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// The warnings logged while it lives.
class LoggedWarnings {
public:
    // The list is in place before the handler is, so the first message to arrive already has
    // somewhere to go. Only one object may live at a time: a second would take over the shared
    // pointer and clear it at its end.
    LoggedWarnings() {
        logged_ = &lines_;
        previous_ = qInstallMessageHandler(&LoggedWarnings::note);
    }
    ~LoggedWarnings() {
        qInstallMessageHandler(previous_);
        logged_ = nullptr;
    }
    // A copy's destructor would put the old handler back and clear the pointer while the first
    // object still collects.
    LoggedWarnings(const LoggedWarnings&) = delete;
    LoggedWarnings& operator=(const LoggedWarnings&) = delete;
    const QStringList& lines() const { return lines_; }

private:
    // The message type is not looked at, so debug and info messages count too. Nothing is passed
    // on to the previous handler.
    static void note(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (logged_ != nullptr) {
            logged_->append(message);
        }
    }
    // Static because Qt takes a plain function as handler, which cannot carry an object with it.
    static inline QStringList* logged_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QStringList lines_;
};

class SchemaRefusal : public ::testing::TestWithParam<RefusalCase> {
protected:
    void SetUp() override { ASSERT_TRUE(database_.make("refusal")); }
    void TearDown() override { database_.drop(); }
    PgTestDatabase database_;
};

TEST_P(SchemaRefusal, SaysWhichItMet) {
    stations::ServerStore store(QString::fromUtf8(database_.conninfo()));
    // The tables are first made whole, so that what the case's SQL changes is all that can be
    // refused.
    ASSERT_TRUE(store.create().ok()) << qPrintable(core::currentError().driverText);
    {
        pq::Connection superuser;
        const pq::ConnectStatus connected = superuser.open(database_.superuserConninfo());
        ASSERT_TRUE(connected.ok) << qPrintable(connected.message);
        for (const char* sql : GetParam().superuserSql) {
            pq::Result done = superuser.exec(sql);
            ASSERT_TRUE(done.isOk()) << sql << ": " << qPrintable(done.message());
        }
    }
    const QString reason = QString::fromUtf8(GetParam().reason);
    // Starts only now, so that messages from making and spoiling the tables stay out of the count
    // below.
    LoggedWarnings warnings;
    const store::Status opened = store.open();
    EXPECT_EQ(opened.code(), 47);
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.refusal(), reason);
    // Stops the test on any other count, since front() below needs a line to read.
    ASSERT_EQ(warnings.lines().size(), 1);
    EXPECT_TRUE(warnings.lines().front().contains(reason)) << qPrintable(warnings.lines().front());
    EXPECT_TRUE(warnings.lines().front().contains(QLatin1String("Invalid Record Declaration")))
        << qPrintable(warnings.lines().front());
}

// MissingTables drops two tables and expects one plural phrase with both names;
// ViewAndMissingTable expects two findings joined by a semicolon, the missing table first.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemaRefusal,
    ::testing::Values(
        RefusalCase{"NewerVersion",
                    {"UPDATE vocalert_schema SET version = 2"},
                    "newer schema version 2 (this program's is 1)"},
        RefusalCase{"OlderVersion",
                    {"UPDATE vocalert_schema SET version = 0"},
                    "older schema version 0 (this program's is 1)"},
        RefusalCase{
            "NoVersion", {"DELETE FROM vocalert_schema"}, "no schema version in vocalert_schema"},
        RefusalCase{"MissingTable", {"DROP TABLE write_lock"}, "table write_lock missing"},
        RefusalCase{"MissingTables",
                    {"DROP TABLE scan_seen", "DROP TABLE write_lock"},
                    "tables scan_seen, write_lock missing"},
        // A wrapper without a handler is enough for a foreign table to stand there.
        RefusalCase{"ForeignTable",
                    {"CREATE FOREIGN DATA WRAPPER nowhere",
                     "CREATE SERVER far FOREIGN DATA "
                     "WRAPPER nowhere",
                     "DROP TABLE scan_mark",
                     "CREATE FOREIGN TABLE scan_mark (id integer, minute bigint) SERVER far"},
                    "a foreign table scan_mark"},
        RefusalCase{"ViewAndMissingTable",
                    {"DROP TABLE recording", "DROP TABLE scan_seen",
                     "CREATE VIEW scan_seen AS SELECT 1 AS id, 0::bigint AS minute"},
                    "table recording missing; a view scan_seen"},
        RefusalCase{"Trigger",
                    {"CREATE FUNCTION keep_none() RETURNS trigger LANGUAGE plpgsql AS "
                     "'BEGIN RETURN NULL; END'",
                     "CREATE TRIGGER drop_every_write BEFORE INSERT ON reminder FOR EACH ROW "
                     "EXECUTE FUNCTION keep_none()"},
                    "the reminder tables have a trigger drop_every_write"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
