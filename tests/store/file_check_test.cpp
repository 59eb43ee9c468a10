// The check of a REMINDER file at opening, step by step: each finding, and the connection
// left as the check found it whatever the check ends with (its page cache setting too).
#include "store/reminder_schema.h"
#include "tests/support/store_fixture.h"

#include <QFile>

#include <functional>

using namespace vocalert;
using namespace vocalert::testing;
using store::schema::Verdict;

namespace {

struct Case {
    const char* name;
    std::function<void(store::SqliteDatabase&)> change; // what is done to a sound file
    Verdict verdict;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

int cacheSize(store::SqliteDatabase& db) {
    store::SqliteStatement s;
    if (s.prepare(db.get(), "PRAGMA cache_size") != SQLITE_OK || s.step() != SQLITE_ROW) {
        return 0;
    }
    return int(s.integer(0));
}

void exec(store::SqliteDatabase& db, const char* sql) {
    ASSERT_EQ(db.exec(sql), SQLITE_OK) << sql << ": " << db.message().toStdString();
}

const Case Cases[] = {
    {"Sound", [](store::SqliteDatabase&) {}, Verdict::Valid},
    {"Trigger",
     [](store::SqliteDatabase& db) {
         exec(db, "CREATE TRIGGER t AFTER DELETE ON reminder BEGIN SELECT 1; END");
     },
     Verdict::NotReminder},
    {"UniqueIndexOfAnotherTool",
     [](store::SqliteDatabase& db) { exec(db, "CREATE UNIQUE INDEX other ON reminder(date)"); },
     Verdict::NotReminder},
    {"PlainIndexOfAnotherTool",
     [](store::SqliteDatabase& db) { exec(db, "CREATE INDEX other ON reminder(date)"); },
     Verdict::Valid},
    {"KeyDropped",
     [](store::SqliteDatabase& db) {
         store::SqliteStatement s;
         ASSERT_EQ(s.prepare(db.get(), "SELECT name FROM sqlite_schema WHERE type = 'index' "
                                       "AND tbl_name = 'reminder' LIMIT 1"),
                   SQLITE_OK);
         ASSERT_EQ(s.step(), SQLITE_ROW);
         const QByteArray drop = "DROP INDEX \"" + s.text(0).toUtf8() + '"';
         s.finalize();
         exec(db, drop.constData());
     },
     Verdict::KeysDamaged},
    {"StampOfAnotherProgram",
     [](store::SqliteDatabase& db) { exec(db, "PRAGMA application_id = 7"); },
     Verdict::NotReminder},
};

class FileCheck : public StoreTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FileCheck, FindsWhatTheFileHoldsAndLeavesTheCacheAsItWas) {
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("Dentist")), 0);
    releaseAll(); // the program's connection is closed: the file has no other handle
    store::SqliteDatabase db;
    ASSERT_EQ(db.open(store::reminderFileName(), SQLITE_OPEN_READWRITE), SQLITE_OK);
    GetParam().change(db);
    exec(db, "PRAGMA cache_size = -1234");
    for (const bool full : {false, true}) {
        const store::schema::Check check = store::schema::checkFile(db, full);
        // Each of these is found by the quick check as well as by the full one.
        EXPECT_EQ(check.verdict, GetParam().verdict)
            << "full " << full << ": " << check.message.toStdString();
        EXPECT_EQ(cacheSize(db), -1234) << "full " << full;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FileCheck, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST_F(StoreTest, AnEmptyFileIsCheckedAsMissingAndItsCacheKept) {
    {
        QFile empty(store::reminderFileName());
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    store::SqliteDatabase db;
    ASSERT_EQ(db.open(store::reminderFileName(), SQLITE_OPEN_READWRITE), SQLITE_OK);
    ASSERT_EQ(db.exec("PRAGMA cache_size = -1234"), SQLITE_OK);
    EXPECT_EQ(store::schema::checkFile(db).verdict, Verdict::Empty);
    EXPECT_EQ(cacheSize(db), -1234);
}
