// Opening REMINDER: created on first use, shared by its users, rebuilt when its keys are
// damaged, refused (ending the application) when it is no REMINDER file.
#include "store/reminder_file.h"
#include "store/warnings.h"
#include "tests/store/store_fixture.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

using namespace vocalert;
using namespace vocalert::testing;
using store::ReminderKey;

namespace {

// Exercises opening and closing REMINDER on disk through the store's count of users, and what the
// user is shown when the file cannot be opened as it stands. The damage tests let the fixture
// create a good file, release it, alter it on disk with the helpers below and then acquire it
// again. Where the program should go on, the fixture's boxes give the answer and record what was
// shown. Where it should end, the acquire runs in a death test with PrintingBoxes, because the
// parent sees only the child's exit code and standard error.
class Opening : public StoreTest {};

// Writes the file through SQLite itself (with the program's connection closed).
void sqlExec(const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only, and the calling test goes on. The CREATE flag
    // lets a test start with no file at all, as the one with the notes table does.
    ASSERT_EQ(sqlite3_open_v2(qPrintable(store::reminderFileName()), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message != nullptr ? message : "");
    // The message is allocated by sqlite3_exec on an error and stays null otherwise; sqlite3_free
    // takes either.
    sqlite3_free(message);
    sqlite3_close(db);
}

int rootPage(const char* name) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(qPrintable(store::reminderFileName()), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?", -1, &s, nullptr);
    // SQLite keeps this pointer without copying the text, which holds because the statement is
    // finalized before the function returns.
    sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
    // SQLite counts pages from 1, so 0 can stand for a name that is not in the schema. Callers
    // check for it before turning the page into a file offset.
    const int page = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return page;
}

// Changes one byte of REM:KEY2's index on disk, so that an index entry no longer matches
// its record (the kind of damage only integrity_check finds).
void damageTextKey() {
    // With only a few short reminders the whole index fits in its root page, so the entry to
    // change is found there.
    const int page = rootPage("rem_key2");
    ASSERT_GT(page, 0);
    QFile file(store::reminderFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Pages count from 1 and are taken as 4096 bytes long, so page 3 would start at byte 8192.
    const qsizetype start = qsizetype(page - 1) * 4096;
    // Searching from the page's start passes over earlier pages. The two checks below reject a
    // result of -1 and a hit in a later page.
    const qsizetype at = bytes.indexOf(store::upperWordKey("alpha"), start);
    ASSERT_GE(at, start);
    ASSERT_LT(at, start + 4096);
    bytes[at + 4] = 'B'; // "ALPHB": still in order, but no record has it
    // Reading left the position at the end of the file, so without this seek the bytes would be
    // appended instead of replacing the old ones.
    file.seek(0);
    file.write(bytes);
    file.close();
}

// Responds to boxes by printing them to standard error, for death tests to match.
struct PrintingBoxes {
    // The answer is captured by value and no destructor takes the responder back, so it stays
    // installed after this object is gone.
    PrintingBoxes(int answer) {
        runtime::setMessageBoxResponder(
            [answer](runtime::MessageBoxRequest box) -> QCoro::Task<int> {
                std::fprintf(stderr, "[%s] %s\n", qPrintable(box.caption), qPrintable(box.text));
                co_return answer;
            });
    }
};

} // namespace

TEST_F(Opening, FirstUseCreatesAnEmptyFileWithoutAMessage) {
    ASSERT_FALSE(QFileInfo::exists(store::reminderFileName()));
    acquire();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("REMINDER.sqlite"))));
    store::ReminderFile file(thread);
    // Stepping back from the end of the key would reach the highest identifier; with no record to
    // reach, the read leaves 33.
    file.setToEnd(ReminderKey::Key1);
    file.previous();
    EXPECT_EQ(runtime::errorCode(), 33); // empty: the first identifier will be 1
}

TEST_F(Opening, AnEmptyFileOfThatNameIsCreatedToo) {
    // Opening for writing and closing without a write leaves a file of zero bytes, which must
    // count as missing and not be refused like the text file further down.
    QFile empty(store::reminderFileName());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    acquire();
    EXPECT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
}

TEST_F(Opening, TheFileStaysOpenUntilItsLastUserReleasesIt) {
    acquire();
    acquire();
    EXPECT_EQ(store::ReminderUsers(), 2);
    // The first release takes the count from 2 to 1 and leaves the file open; the second takes it
    // to 0 and closes it.
    store::ReleaseReminderFile();
    EXPECT_TRUE(store::reminderFileIsOpen());
    EXPECT_EQ(addReminder(1, QStringLiteral("still open")), 0);
    store::ReleaseReminderFile();
    EXPECT_EQ(store::ReminderUsers(), 0);
    EXPECT_FALSE(store::reminderFileIsOpen());
    EXPECT_EQ(addReminder(2, QStringLiteral("closed")), 37);
    // Opening an open file is no failure.
    acquire();
    runTaskFor(store::OpenOrCreateFile());
    EXPECT_EQ(runtime::errorCode(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Opening, TheUseHolderReleasesOnce) {
    {
        auto use = runTaskFor(store::ReminderFileUse::acquire());
        ASSERT_TRUE(use.has_value());
        EXPECT_TRUE(use->held());
        // The optional still contains the moved-from holder, so two holders are destroyed at the
        // end of this block. Only the one that took over the use may release it.
        store::ReminderFileUse moved = std::move(*use);
        EXPECT_EQ(store::ReminderUsers(), 1);
    }
    EXPECT_EQ(store::ReminderUsers(), 0);
    EXPECT_FALSE(store::reminderFileIsOpen());
}

TEST_F(Opening, DamagedKeysAreRebuiltOnYes) {
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    ASSERT_EQ(addReminder(2, QStringLiteral("beta")), 0);
    // Releasing closes the file before its bytes are changed, and makes the next acquire a real
    // opening that checks the keys.
    releaseAll();
    damageTextKey();

    boxes.answer(runtime::ButtonYes);
    runTaskFor(store::AcquireReminderFile());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxLine(boxes.last()),
              QStringLiteral("Invalid Key|REMINDER.sqlite key file is invalid.  Do you want to "
                             "rebuild the key?"));
    ASSERT_TRUE(store::reminderFileIsOpen());
    // The text key finds "alpha" again and still refuses a second one.
    EXPECT_EQ(idsInOrder(ReminderKey::Key2), (std::vector<std::uint32_t>{1, 2}));
    // The key compares words in upper case, so this equals the stored "alpha" and is refused as a
    // duplicate with 40.
    EXPECT_EQ(addReminder(3, QStringLiteral("ALPHA")), 40);
}

TEST_F(Opening, DamagedKeysEndTheApplicationOnNo) {
    // In the threadsafe style the child process runs this test again from its top, so the steps
    // before EXPECT_EXIT take place in the child too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    releaseAll();
    damageTextKey();
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::ButtonNo);
            runTaskFor(store::AcquireReminderFile());
        },
        ::testing::ExitedWithCode(1),
        "\\[Invalid Key\\] REMINDER.sqlite key file is invalid.*Invalid Key!");
}

TEST_F(Opening, AMissingKeyIsOfferedForRebuildToo) {
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    releaseAll();
    // The table and its records stay whole, so this counts as a key to rebuild and not as a
    // foreign file.
    sqlExec("DROP INDEX rem_datekey");
    boxes.answer(runtime::ButtonYes);
    runTaskFor(store::AcquireReminderFile());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Invalid Key"));
    EXPECT_EQ(idsInOrder(ReminderKey::DateKey), (std::vector<std::uint32_t>{1}));
}

TEST_F(Opening, ATextFileOfThatNameIsNoReminderFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QFile text(store::reminderFileName());
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("These are my notes, not a database.\n");
    text.close();
    // The line break before "Invalid File!" is the one PrintingBoxes prints after the box's text,
    // so the box has to come before the closing message.
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::ButtonOk);
            runTaskFor(store::AcquireReminderFile());
        },
        ::testing::ExitedWithCode(1),
        "\\[Invalid File\\] Error: \\(Invalid Record Declaration \\(47\\)\\) accessing "
        "REMINDER.sqlite.  Press OK to end this application.\nInvalid File!");
}

TEST_F(Opening, AnSqliteFileWithoutTheReminderTableIsNoReminderFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Unlike the text file, this is a valid SQLite database, refused for the table it lacks.
    sqlExec("CREATE TABLE notes (line TEXT)");
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::ButtonOk);
            runTaskFor(store::AcquireReminderFile());
        },
        ::testing::ExitedWithCode(1), "\\[Invalid File\\].*Invalid File!");
}

TEST_F(Opening, AFileWithATriggerIsNoReminderFile) {
    // A trigger in a shared file would run another station's SQL inside our writes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Acquiring first creates a complete REMINDER file, so only what sqlExec adds sets it apart
    // from one that opens.
    acquire();
    releaseAll();
    sqlExec("CREATE TABLE log (x); CREATE TRIGGER spy AFTER INSERT ON reminder BEGIN INSERT "
            "INTO log VALUES (new.word); END");
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::ButtonOk);
            runTaskFor(store::AcquireReminderFile());
        },
        ::testing::ExitedWithCode(1), "\\[Invalid File\\].*Invalid File!");
}

TEST_F(Opening, ADamagedTableIsADiskError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    acquire();
    for (std::uint32_t id = 1; id <= 3; ++id) {
        ASSERT_EQ(addReminder(id, QStringLiteral("reminder %1").arg(id)), 0);
    }
    releaseAll();
    {
        // Make the table's root page no b-tree page at all.
        const int page = rootPage("reminder");
        ASSERT_GT(page, 0);
        // The block closes this file, and so flushes the changed bytes, before the acquire below
        // reads them.
        QFile file(store::reminderFileName());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(qint64(page - 1) * 4096);
        // These 8 bytes fall on the page's b-tree header, whose first byte gives the page type;
        // 0x55 is no valid type.
        file.write(QByteArray(8, '\x55'));
    }
    // No rebuild is offered here: keys can be made again from the records, but this damage is to
    // the records' own table.
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::ButtonOk);
            runTaskFor(store::AcquireReminderFile());
        },
        ::testing::ExitedWithCode(1),
        "\\[File Access Error\\] File \\(REMINDER.sqlite\\) could not be opened.  Error: "
        ".*\\(11\\)\\.\nDisk Error");
}
