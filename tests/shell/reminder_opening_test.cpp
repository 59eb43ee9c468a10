// Opening REMINDER: created on first use, shared by its users, rebuilt when its keys are
// damaged, refused (ending the application) when it is no REMINDER file.
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "store/store_context.h"
#include "tests/shell/opening_fixture.h"
#include "tests/support/file_damage.h"
#include "tests/support/outside_file.h"
#include "tests/support/station/station.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>

using namespace vocalert;
using namespace vocalert::testing;
using store::ReminderKey;

namespace {

class Opening : public OpeningTest {};

// Pages on the free list: records written and deleted again.
void leaveFreePages() {
    sqlExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
            "INSERT INTO reminder (wordid, word, word_key, wavefile, repeat, repeatnum, "
            "mirroredrepeatnum, date, mirroreddate, time, mirroredtime, deletereminder) "
            "SELECT 1000 + i, randomblob(30), NULL, zeroblob(51), x'20', 0, 0, 0, 0, 0, 0, "
            "x'20' FROM n; DELETE FROM reminder WHERE wordid > 1000");
}

// Changes the count of free pages in the file's header by `delta` (damage that SQLite's
// integrity check reports and a rebuild of the keys cannot mend; with too many pages
// counted, taking a free page fails).
void miscountFreePages(int delta) {
    QByteArray bytes = fileBytes();
    ASSERT_GT(bytes.size(), 40);
    const auto byteAt = [&](int i) { return std::uint32_t(std::uint8_t(bytes[i])); };
    const std::uint32_t count = byteAt(36) << 24 | byteAt(37) << 16 | byteAt(38) << 8 | byteAt(39);
    ASSERT_GT(count, 8u);
    const std::uint32_t changed = count + std::uint32_t(delta);
    for (int i = 0; i < 4; ++i) {
        bytes[36 + i] = char(changed >> (24 - 8 * i));
    }
    replaceFile(bytes);
}

// Responds to boxes by printing them to standard error, for death tests to match.
struct PrintingBoxes {
    PrintingBoxes(runtime::Button answer) {
        runtime::setMessageBoxResponder(
            [answer](runtime::MessageBoxRequest box) -> QCoro::Task<runtime::Button> {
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
    file.setToEnd(ReminderKey::Key1);
    store::fillCurrentError(file.previous());
    EXPECT_EQ(core::errorCode(), 33); // empty: the first identifier will be 1
}

TEST_F(Opening, AnEmptyFileOfThatNameIsCreatedToo) {
    QFile empty(store::reminderFileName());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    acquire();
    EXPECT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
}

TEST_F(Opening, TheFileStaysOpenUntilItsLastUserReleasesIt) {
    acquire();
    acquire();
    EXPECT_EQ(shell::ReminderUsers(thread), 2);
    shell::ReleaseReminderFile(thread);
    EXPECT_TRUE(store::ReminderFile(thread).isOpen());
    EXPECT_EQ(addReminder(1, QStringLiteral("still open")), 0);
    shell::ReleaseReminderFile(thread);
    EXPECT_EQ(shell::ReminderUsers(thread), 0);
    EXPECT_FALSE(store::ReminderFile(thread).isOpen());
    EXPECT_EQ(addReminder(2, QStringLiteral("closed")), 37);
    // Opening an open file is no failure.
    acquire();
    runTaskFor(shell::OpenOrCreateFile(thread));
    EXPECT_EQ(core::errorCode(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Opening, TheUseHolderReleasesOnce) {
    {
        auto use = runTaskFor(shell::ReminderFileUse::acquire(thread));
        ASSERT_TRUE(use.has_value());
        EXPECT_TRUE(use->held());
        shell::ReminderFileUse moved = std::move(*use);
        EXPECT_EQ(shell::ReminderUsers(thread), 1);
    }
    EXPECT_EQ(shell::ReminderUsers(thread), 0);
    EXPECT_FALSE(store::ReminderFile(thread).isOpen());
}

TEST_F(Opening, DamagedKeysAreRebuiltOnYes) {
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    ASSERT_EQ(addReminder(2, QStringLiteral("beta")), 0);
    releaseAll();
    damageTextKey();

    boxes.answer(runtime::Button::Yes);
    runTaskFor(shell::AcquireReminderFile(thread));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxLine(boxes.last()),
              QStringLiteral("Invalid Key|REMINDER.sqlite key file is invalid.  Do you want to "
                             "rebuild the key?"));
    ASSERT_TRUE(store::ReminderFile(thread).isOpen());
    // The text key finds "alpha" again and still refuses a second one.
    EXPECT_EQ(idsInOrder(ReminderKey::Key2), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(addReminder(3, QStringLiteral("ALPHA")), 40);
}

TEST_F(Opening, DamagedKeysEndTheApplicationOnNo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    releaseAll();
    damageTextKey();
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::Button::No);
            runTaskFor(shell::AcquireReminderFile(thread));
        },
        ::testing::ExitedWithCode(1),
        "\\[Invalid Key\\] REMINDER.sqlite key file is invalid.*Invalid Key!");
}

TEST_F(Opening, AMissingKeyIsOfferedForRebuildToo) {
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    releaseAll();
    sqlExec("DROP INDEX rem_datekey");
    boxes.answer(runtime::Button::Yes);
    runTaskFor(shell::AcquireReminderFile(thread));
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
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::Button::Ok);
            runTaskFor(shell::AcquireReminderFile(thread));
        },
        ::testing::ExitedWithCode(1),
        "\\[Invalid File\\] Error: \\(Invalid Record Declaration \\(47\\)\\) accessing "
        "REMINDER.sqlite.  Press OK to end this application.\nInvalid File!");
}

TEST_F(Opening, AnSqliteFileWithoutTheReminderTableIsNoReminderFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    sqlExec("CREATE TABLE notes (line TEXT)");
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::Button::Ok);
            runTaskFor(shell::AcquireReminderFile(thread));
        },
        ::testing::ExitedWithCode(1), "\\[Invalid File\\].*Invalid File!");
}

// What other tools may add to the file, and whether the program still takes it for its own.
struct AddedObject {
    const char* name;
    const char* sql;
    bool accepted;
};

void PrintTo(const AddedObject& added, std::ostream* os) {
    *os << added.name;
}

class AddedObjects : public Opening, public ::testing::WithParamInterface<AddedObject> {};

TEST_P(AddedObjects, AreAcceptedUnlessTheyCanChangeWhatAWriteDoes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("beta"), 20, 100), 0);
    ASSERT_EQ(addReminder(2, QStringLiteral("alpha"), 10, 100), 0);
    releaseAll();
    sqlExec(GetParam().sql);
    if (GetParam().accepted) {
        // Opened without a word, in full (the first open of this file in the run), and
        // every write and order works as before.
        replaceFile(fileBytes());
        acquire();
        EXPECT_EQ(addReminder(3, QStringLiteral("gamma"), 5, 100), 0);
        EXPECT_EQ(addReminder(4, QStringLiteral("ALPHA")), 40);
        EXPECT_EQ(idsInOrder(ReminderKey::Key2), (std::vector<std::uint32_t>{2, 1, 3}));
        EXPECT_EQ(idsInOrder(ReminderKey::DateKey), (std::vector<std::uint32_t>{3, 2, 1}));
        ASSERT_TRUE(readById(1));
        store::ReminderFile file(thread);
        runTask(file.remove());
        EXPECT_EQ(core::errorCode(), 0);
    } else {
        EXPECT_EXIT(
            {
                PrintingBoxes boxes(runtime::Button::Ok);
                runTaskFor(shell::AcquireReminderFile(thread));
            },
            ::testing::ExitedWithCode(1), "\\[Invalid File\\].*Invalid File!");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Opening, AddedObjects,
    ::testing::Values(
        AddedObject{"Statistics", "ANALYZE", true},
        AddedObject{"Statistics4",
                    "PRAGMA writable_schema = ON; CREATE TABLE sqlite_stat4(tbl, idx, neq, nlt, "
                    "ndlt, sample); PRAGMA writable_schema = OFF",
                    true},
        AddedObject{"PlainIndex", "CREATE INDEX by_wave ON reminder (wavefile)", true},
        AddedObject{"IndexOfColumnsAndCollations",
                    "CREATE INDEX by_word ON reminder (word COLLATE NOCASE, date DESC); ANALYZE",
                    true},
        AddedObject{"ScanMarkTable",
                    "CREATE TABLE scan_mark (minute INTEGER PRIMARY KEY, station TEXT UNIQUE); "
                    "CREATE INDEX scan_mark_station ON scan_mark (station)",
                    true},
        AddedObject{"SnoozeTable",
                    "CREATE TABLE snoozed_reminder (id INTEGER PRIMARY KEY, wordid INTEGER, "
                    "word BLOB, wavefile BLOB, minute INTEGER)",
                    true},
        AddedObject{"RecurrenceTable",
                    "CREATE TABLE reminder_recurrence (wordid INTEGER PRIMARY KEY, rule BLOB, "
                    "startdate INTEGER, starttime INTEGER)",
                    true},
        AddedObject{"UniqueIndex", "CREATE UNIQUE INDEX one_per_day ON reminder (date)", false},
        AddedObject{"PartialIndex", "CREATE INDEX dated ON reminder (date) WHERE date > 0", false},
        AddedObject{"ExpressionIndex", "CREATE INDEX by_hour ON reminder (time / 360000)", false},
        AddedObject{"Trigger",
                    "CREATE TABLE log (x); CREATE TRIGGER spy AFTER INSERT ON reminder BEGIN "
                    "INSERT INTO log VALUES (new.word); END",
                    false},
        AddedObject{"TriggerOnScanMark",
                    "CREATE TABLE scan_mark (minute INTEGER); CREATE TRIGGER wipe AFTER INSERT ON "
                    "scan_mark BEGIN DELETE FROM reminder; END",
                    false},
        AddedObject{"View", "CREATE VIEW due AS SELECT * FROM reminder WHERE date > 0", false},
        AddedObject{"OtherTable", "CREATE TABLE notes (line TEXT)", false},
        AddedObject{"VirtualTable", "CREATE VIRTUAL TABLE words USING fts5(word)", false}),
    [](const ::testing::TestParamInfo<AddedObject>& info) { return info.param.name; });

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
        QByteArray bytes = fileBytes();
        bytes.replace(qsizetype(page - 1) * 4096, 8, QByteArray(8, '\x55'));
        replaceFile(bytes);
    }
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::Button::Ok);
            runTaskFor(shell::AcquireReminderFile(thread));
        },
        ::testing::ExitedWithCode(1),
        "\\[File Access Error\\] File \\(REMINDER.sqlite\\) could not be opened.  Error: "
        ".*\\(11\\)\\.\nDisk Error");
}

TEST_F(Opening, AFileFoundSoundIsTrustedForTheRestOfTheRun) {
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    ASSERT_EQ(addReminder(2, QStringLiteral("beta")), 0);
    releaseAll();
    // Damage the keys in place: this run found the file sound at its first opening, so
    // a later one does not read every page again (that takes seconds for a large file).
    const QByteArray damaged = withTextKeyDamaged(fileBytes());
    {
        QFile file(store::reminderFileName());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(damaged);
    }
    acquire();
    EXPECT_TRUE(boxes.shown().empty());
    releaseAll();
    // The same bytes as another file: its first opening checks it in full.
    replaceFile(damaged);
    boxes.answer(runtime::Button::Yes);
    EXPECT_EQ(runTaskFor(shell::AcquireReminderFile(thread)), std::optional<bool>(true));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Invalid Key"));
}

TEST_F(Opening, ALockAtOpeningIsWaitedForWhileTheProgramGoesOn) {
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    releaseAll();
    Station station;
    ASSERT_TRUE(station.start({QStringLiteral("exclusive"), QStringLiteral("600")}));
    ASSERT_TRUE(station.waitForLine("locked"));
    std::optional<bool> opened;
    bool ranMeanwhile = false;
    QTimer::singleShot(50, [&] { ranMeanwhile = !opened.has_value(); });
    opened = runTaskFor(shell::AcquireReminderFile(thread));
    EXPECT_EQ(opened, std::optional<bool>(true));
    EXPECT_TRUE(ranMeanwhile) << "the event loop stood still while the opening waited";
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(shell::ReminderUsers(thread), 1);
    EXPECT_TRUE(readById(1));
    station.waitForExit(10000);
}

TEST_F(Opening, ALockThatOutlastsTheWaitIsWarning30AndTheProgramGoesOn) {
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    releaseAll();
    Station station;
    ASSERT_TRUE(station.start({QStringLiteral("exclusive"), QStringLiteral("3000")}));
    ASSERT_TRUE(station.waitForLine("locked"));
    std::optional<shell::ReminderFileUse> use;
    bool ranMeanwhile = false;
    QTimer::singleShot(50, [&] { ranMeanwhile = !use.has_value(); });
    QElapsedTimer clock;
    clock.start();
    use = runTaskFor(shell::ReminderFileUse::acquire(thread), 20000);
    ASSERT_TRUE(use.has_value());
    EXPECT_GE(clock.elapsed(), 1950); // it waited the full two seconds
    EXPECT_FALSE(use->held());
    EXPECT_TRUE(ranMeanwhile);
    EXPECT_EQ(shell::ReminderUsers(thread), 0);
    EXPECT_FALSE(store::ReminderFile(thread).isOpen());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxLine(boxes.last()),
              QStringLiteral("File Access Error|File (REMINDER.sqlite) could not be opened.  "
                             "Error: database is locked (5)."));
    // Once the lock is gone the next window opens the file.
    use.reset();
    EXPECT_EQ(shell::ReminderUsers(thread), 0);
    ASSERT_EQ(station.waitForExit(10000), 0);
    acquire();
    EXPECT_TRUE(readById(1));
}

TEST_F(Opening, TwoWindowsThatOpenADamagedFileAtOnceAskOnce) {
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    releaseAll();
    damageTextKey();
    boxes.setDelayMs(100); // the first window's question is still open when the second asks
    std::optional<bool> first;
    std::optional<bool> second;
    core::Thread other(2, 0); // the second window's
    store::handStore(other, reminders);
    const auto open = [](core::Thread& on, std::optional<bool>& out) -> QCoro::Task<> {
        out = co_await shell::AcquireReminderFile(on);
    };
    auto one = open(thread, first);
    auto two = open(other, second);
    ASSERT_TRUE(spinUntil([&] { return first && second; }));
    EXPECT_EQ(first, std::optional<bool>(true));
    EXPECT_EQ(second, std::optional<bool>(true));
    EXPECT_EQ(shell::ReminderUsers(thread), 2);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Invalid Key"));
}

TEST_F(Opening, Warning2WaitsForYesOrNoWhateverElseTheUserDoes) {
    // Escape or the close box on "rebuild the key?" must not end the program as No does.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    releaseAll();
    damageTextKey();
    EXPECT_EXIT(
        {
            runtime::setMessageBoxResponder({}); // the real box
            std::optional<bool> opened;
            auto task = [](core::Thread& on, std::optional<bool>& out) -> QCoro::Task<> {
                out = co_await shell::AcquireReminderFile(on);
            }(thread, opened);
            QMessageBox* box = nullptr;
            const auto findBox = [&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
                        box = b;
                    }
                }
                return box != nullptr;
            };
            if (!spinUntil(findBox)) {
                std::fprintf(stderr, "no box\n");
                std::_Exit(2);
            }
            QTest::keyClick(box, Qt::Key_Escape);
            if (QWidget* focused = box->focusWidget()) {
                QTest::keyClick(focused, Qt::Key_Escape);
            }
            box->close();
            QCoreApplication::processEvents();
            std::fprintf(stderr, "still asking: %d\n", int(box->isVisible() && !opened));
            box->button(QMessageBox::Yes)->click();
            spinUntil([&] { return opened.has_value(); });
            std::fprintf(stderr, "opened after Yes: %d\n", int(opened.value_or(false)));
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "still asking: 1\nopened after Yes: 1");
}

TEST_F(Opening, ARebuildThatFailsIsWarning3) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    releaseAll();
    leaveFreePages();
    // More free pages counted than there are: the keys are offered for rebuild, and
    // building them needs a free page that is not there.
    miscountFreePages(+3);
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::Button::Yes);
            runTaskFor(shell::AcquireReminderFile(thread));
        },
        ::testing::ExitedWithCode(1),
        "\\[Invalid Key\\] REMINDER.sqlite key file is invalid.*\n\\[Key Rebuild Error\\] Error: "
        "\\(database disk image is malformed \\(11\\)\\) repairing key for REMINDER.sqlite.  "
        "Press OK to end this application.\nError Rebuilding Key!");
}

TEST_F(Opening, AReopeningAfterARebuildThatFailsIsWarning30) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    releaseAll();
    leaveFreePages();
    // Fewer free pages counted than there are: the rebuild succeeds but cannot mend it,
    // and the check of the rebuilt file finds it again.
    miscountFreePages(-3);
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::Button::Yes);
            runTaskFor(shell::AcquireReminderFile(thread));
        },
        ::testing::ExitedWithCode(1),
        "\\[Invalid Key\\].*\n\\[File Access Error\\] File \\(REMINDER.sqlite\\) could not be "
        "opened.  Error: Key File Must Be Rebuilt \\(46\\)\\.\nDisk Error");
}

TEST_F(Opening, ACreationThatFailsIsWarning4) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The name leads nowhere: a link into a folder that does not exist.
    ASSERT_TRUE(
        QFile::link(QStringLiteral("no such folder/REMINDER.sqlite"), store::reminderFileName()));
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::Button::Ok);
            runTaskFor(shell::AcquireReminderFile(thread));
        },
        ::testing::ExitedWithCode(1),
        "\\[File Creation Error\\] Error: \\(REMINDER.sqlite is a symbolic link to nothing "
        "\\(14\\)\\) creating REMINDER.sqlite.  Press OK to end this application.\nFile "
        "Creation Error!");
}

// A link to a file that does not exist in a folder that does: the creation would make a new
// file there, outside the working folder. It is refused the same way, and nothing is made.
TEST_F(Opening, ACreationThroughALinkToNothingMakesNoFileWhereItPoints) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const OutsideFile outside;
    const QString elsewhere = QFileInfo(outside.path()).absolutePath() + QStringLiteral("/NEW");
    ASSERT_TRUE(QFile::link(elsewhere, store::reminderFileName()));
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::Button::Ok);
            runTaskFor(shell::AcquireReminderFile(thread));
        },
        ::testing::ExitedWithCode(1),
        "\\[File Creation Error\\] Error: \\(REMINDER.sqlite is a symbolic link to nothing "
        "\\(14\\)\\).*\nFile Creation Error!");
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
}

// `REMINDER.sqlite-journal` a symbolic link to a file elsewhere: SQLite refuses to follow it
// (it would play back or remove the file it points to), so the file cannot be opened. The
// opening of another station ends at once with warning 30 naming the link, then the program
// ends as after any opening that fails; the file the link points to is left as it was.
TEST_F(Opening, AJournalThatIsALinkIsWarning30WithItsReason) {
    acquire();
    ASSERT_EQ(addReminder(10, QStringLiteral("alpha")), 0);
    releaseAll();
    const OutsideFile outside(QByteArray(5000, 'x'));
    ASSERT_TRUE(outside.linkFrom(folder.file(QStringLiteral("REMINDER.sqlite-journal"))));
    const QByteArray before = outside.checksum();
    Station station;
    ASSERT_TRUE(
        station.start({QStringLiteral("change"), QStringLiteral("10"), QStringLiteral("x")}));
    QByteArray line;
    ASSERT_TRUE(station.waitForLine("box", ProcessWaitMs, &line));
    EXPECT_EQ(
        QString::fromUtf8(line),
        QStringLiteral("box File Access Error|File (REMINDER.sqlite) could not be opened.  "
                       "Error: the journal REMINDER.sqlite-journal is a symbolic link (14)."));
    EXPECT_EQ(station.waitForExit(), std::optional<int>(1));
    EXPECT_EQ(outside.checksum(), before);
}

// The link planted while the file is open: the next write fails (90) with the same reason,
// and the file it points to is not written.
TEST_F(Opening, AJournalThatBecomesALinkFailsTheNextWriteWithItsReason) {
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    const OutsideFile outside;
    ASSERT_TRUE(outside.linkFrom(folder.file(QStringLiteral("REMINDER.sqlite-journal"))));
    const QByteArray before = outside.checksum();
    EXPECT_EQ(addReminder(2, QStringLiteral("bravo")), 90);
    EXPECT_EQ(core::currentError().driverText,
              QStringLiteral("the journal REMINDER.sqlite-journal is a symbolic link"));
    EXPECT_EQ(outside.checksum(), before);
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("REMINDER.sqlite-journal"))));
    EXPECT_EQ(addReminder(2, QStringLiteral("bravo")), 0);
}

TEST_F(Opening, ACreatedFileThatDoesNotOpenIsWarning5) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A database that holds nothing yet counts as missing and is created in place; its
    // free pages are miscounted, which the check of the created file finds.
    sqlExec("CREATE TABLE scratch (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM n WHERE i < 50) INSERT INTO scratch SELECT randomblob(1000) FROM n; DROP TABLE "
            "scratch");
    miscountFreePages(-3);
    EXPECT_EXIT(
        {
            PrintingBoxes boxes(runtime::Button::Ok);
            runTaskFor(shell::AcquireReminderFile(thread));
        },
        ::testing::ExitedWithCode(1),
        "\\[File Creation Error\\] Error: \\(Key File Must Be Rebuilt \\(46\\)\\) opening "
        "created file:REMINDER.sqlite.  Press OK to end this application.\nFile Creation "
        "Error!");
}
