// The first opening of a file in a run checks every page and key in the background: the
// file is readable at once, the first write waits for the check, and damage the check
// finds brings the same warnings, rebuild and ends as an opening that waits for it.
#include "runtime/frame_status.h"
#include "runtime/window.h"
#include "shell/program_store.h"
#include "shell/reminder_opening.h"
#include "store/reminder_file.h"
#include "store/reminder_store.h"
#include "store/store_context.h"
#include "tests/shell/opening_fixture.h"
#include "tests/support/file_damage.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>

using namespace vocalert;
using namespace vocalert::testing;
using shell::CheckWait;
using store::ReminderKey;

namespace {

class BackgroundCheck : public OpeningTest {
protected:
    store::ReminderStore& store = reminders;
};

// The table's root page made no b-tree page at all.
void damageTable() {
    QByteArray bytes = fileBytes();
    const int page = rootPage("reminder");
    ASSERT_GT(page, 0);
    bytes.replace(qsizetype(page - 1) * 4096, 8, QByteArray(8, '\x55'));
    replaceFile(bytes);
}

// Records that break the table's CHECK rules, written past them as another program could:
// a text of one byte, and a repeat count that does not fit REM:REPEATNUM's byte. A
// read-only connection's integrity_check does not see them.
void breakCheckRules() {
    sqlExec("PRAGMA ignore_check_constraints = ON; "
            "UPDATE reminder SET word = X'41' WHERE recno = 2; "
            "UPDATE reminder SET repeatnum = 999 WHERE recno = 3");
    replaceFile(fileBytes());
}

// Adds `count` reminders through SQLite itself and makes the file one this run has not
// found sound: its check takes a while (a few tenths of a second for 300,000).
void fillWithoutTheProgram(int count) {
    const QByteArray sql =
        QByteArray("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
        QByteArray::number(count) +
        ") INSERT INTO reminder (wordid, word, word_key, wavefile, repeat, repeatnum, "
        "mirroredrepeatnum, date, mirroreddate, time, mirroredtime, deletereminder) "
        "SELECT i, randomblob(30), randomblob(30), zeroblob(51), x'20', 1, 1, i / 50, "
        "i / 50, 1 + i % 50 * 6000, 1, x'20' FROM n";
    sqlExec(sql.constData());
    replaceFile(fileBytes());
}

bool waitCursorShown() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

} // namespace

TEST_F(BackgroundCheck, TheFirstWriteOfARunWaitsForTheCheckWithTheWaitCursor) {
    acquire();
    releaseAll();
    fillWithoutTheProgram(300000);

    ASSERT_EQ(runTaskFor(shell::AcquireReminderFile(thread, CheckWait::InBackground)),
              std::optional<bool>(true));
    ASSERT_TRUE(store.checking()) << "the opening waited for the check";
    EXPECT_TRUE(readById(300000)) << "the file is readable while it is checked";

    store::ReminderFile file(thread);
    file.clear();
    file.record().wordId = 300001;
    store::setWordText(file.record(), QStringLiteral("written after the check"));
    const std::uint64_t commitsBefore = store.commits();
    bool written = false;
    auto write = [](store::ReminderFile& f, bool& done) -> QCoro::Task<> {
        co_await f.add();
        done = true;
    }(file, written);
    EXPECT_FALSE(written);
    bool wroteWhileChecking = false;
    bool sawWaitCursor = false;
    ASSERT_TRUE(spinUntil([&] {
        wroteWhileChecking =
            wroteWhileChecking || (store.checking() && store.commits() > commitsBefore);
        sawWaitCursor = sawWaitCursor || (store.checking() && waitCursorShown());
        return written;
    }));
    EXPECT_EQ(core::errorCode(), 0);
    EXPECT_FALSE(wroteWhileChecking);
    EXPECT_TRUE(sawWaitCursor) << "the user who saves waits with the wait cursor";
    EXPECT_FALSE(waitCursorShown());
    EXPECT_EQ(store.commits(), commitsBefore + 1);
    EXPECT_TRUE(readById(300001));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(BackgroundCheck, TheFrameShowsTheCheckAndItsEndWhileItsEventLoopRuns) {
    core::Thread frameThread(0, 0);
    runtime::Window frame({.label = QStringLiteral("MAIN$FRAME"),
                           .kind = runtime::WindowKind::Frame,
                           .at = {0, 0, 300, 200},
                           .statusZones = {-1, 80}},
                          frameThread);
    frame.display();
    acquire();
    releaseAll();
    fillWithoutTheProgram(300000);

    QStringList texts;
    int ticksWhileChecking = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ticksWhileChecking += store.checking() ? 1 : 0;
        if (texts.isEmpty() || texts.back() != runtime::frameStatusText(1)) {
            texts << runtime::frameStatusText(1);
        }
    });
    ASSERT_EQ(runTaskFor(shell::AcquireReminderFile(thread, CheckWait::InBackground)),
              std::optional<bool>(true));
    tick.start(10);
    ASSERT_TRUE(spinUntil([&] { return !store.checking(); }));
    const QString done = QStringLiteral("Checking the reminder file... done");
    ASSERT_TRUE(spinUntil([&] { return texts.back() == done; })) << qPrintable(texts.back());
    ASSERT_GE(texts.size(), 2);
    EXPECT_GT(ticksWhileChecking, 0) << "the event loop stood still while the file was checked";
    EXPECT_EQ(texts.front().left(29), QStringLiteral("Checking the reminder file..."));
    const QRegularExpression progress(
        QStringLiteral("^Checking the reminder file\\.\\.\\.( \\d+%)?$"));
    for (qsizetype i = 0; i + 1 < texts.size(); ++i) {
        EXPECT_TRUE(progress.match(texts[i]).hasMatch()) << qPrintable(texts[i]);
    }
    frame.close();
}

TEST_F(BackgroundCheck, DamagedKeysFoundBehindTheListAreWarning2AndRebuiltBeforeTheFirstWrite) {
    acquire();
    ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
    ASSERT_EQ(addReminder(2, QStringLiteral("beta")), 0);
    releaseAll();
    damageTextKey();

    // The box is answered only after the write has been asked for.
    std::vector<QString> shown;
    std::uint64_t commitsAtBox = 0;
    runtime::setMessageBoxResponder(
        [&](runtime::MessageBoxRequest box) -> QCoro::Task<runtime::Button> {
            shown.push_back(boxLine(box));
            commitsAtBox = store.commits();
            co_return runtime::Button::Yes;
        });
    const std::uint64_t commitsBefore = store.commits();
    ASSERT_EQ(runTaskFor(shell::AcquireReminderFile(thread, CheckWait::InBackground)),
              std::optional<bool>(true));
    EXPECT_TRUE(readById(2)) << "the file is readable while it is checked";

    store::ReminderFile file(thread);
    file.clear();
    file.record().wordId = 3;
    store::setWordText(file.record(), QStringLiteral("gamma"));
    runTask(file.add());
    EXPECT_EQ(core::errorCode(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(),
              QStringLiteral("Invalid Key|REMINDER.sqlite key file is invalid.  Do you want to "
                             "rebuild the key?"));
    EXPECT_EQ(commitsAtBox, commitsBefore) << "a write reached the damaged file";
    EXPECT_FALSE(store.checking());
    // The rebuilt text key finds every text and still refuses a second "alpha".
    EXPECT_EQ(idsInOrder(ReminderKey::Key2), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(addReminder(4, QStringLiteral("ALPHA")), 40);
}

// Damage found behind an open list that ends the application, as at an opening that waits.
struct FatalDamage {
    const char* name;
    void (*damage)();
    runtime::Button answer;
    const char* output;
};

void PrintTo(const FatalDamage& damage, std::ostream* os) {
    *os << damage.name;
}

class FatalDamageBehindTheList : public BackgroundCheck,
                                 public ::testing::WithParamInterface<FatalDamage> {
protected:
    // Opens the damaged file as the list window does (`wait` InBackground) or as an opening
    // that waits for the check on the program's own connection (Finish), in a child
    // process that is to end after the warnings.
    void opensAndEnds(CheckWait wait, const std::string& output) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        acquire();
        ASSERT_EQ(addReminder(1, QStringLiteral("alpha")), 0);
        ASSERT_EQ(addReminder(2, QStringLiteral("beta")), 0);
        ASSERT_EQ(addReminder(3, QStringLiteral("gamma")), 0);
        releaseAll();
        GetParam().damage();
        EXPECT_EXIT(
            {
                const runtime::Button answer = GetParam().answer;
                runtime::setMessageBoxResponder(
                    [answer](runtime::MessageBoxRequest box) -> QCoro::Task<runtime::Button> {
                        std::fprintf(stderr, "[%s] %s\n", qPrintable(box.caption),
                                     qPrintable(box.text));
                        co_return answer;
                    });
                const std::optional<bool> opened =
                    runTaskFor(shell::AcquireReminderFile(thread, wait));
                std::fprintf(stderr, "opened: %d\n", int(opened.value_or(false)));
                spinUntil([] { return false; }, 20000);
                std::_Exit(3); // the application did not end
            },
            ::testing::ExitedWithCode(1), output);
    }
};

TEST_P(FatalDamageBehindTheList, EndsTheApplicationAfterItsWarning) {
    opensAndEnds(CheckWait::InBackground, std::string("opened: 1\n") + GetParam().output);
}

// The check behind the list finds what the check of an opening that waits finds.
TEST_P(FatalDamageBehindTheList, WarnsAsAnOpeningThatWaitsForTheCheck) {
    opensAndEnds(CheckWait::Finish, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    BackgroundCheck, FatalDamageBehindTheList,
    ::testing::Values(
        FatalDamage{"KeysAnsweredNo", damageTextKey, runtime::Button::No,
                    "\\[Invalid Key\\] REMINDER.sqlite key file is invalid.*\nInvalid "
                    "Key!"},
        FatalDamage{"CheckRules", breakCheckRules, runtime::Button::Ok,
                    "\\[File Access Error\\] File \\(REMINDER.sqlite\\) could not be "
                    "opened.  Error: CHECK constraint failed in reminder \\(11\\)\\.\nDisk Error"},
        FatalDamage{"Table", damageTable, runtime::Button::Ok,
                    "\\[File Access Error\\] File \\(REMINDER.sqlite\\) could not be "
                    "opened.  Error: .*\\(11\\)\\.\nDisk Error"}),
    [](const ::testing::TestParamInfo<FatalDamage>& info) { return info.param.name; });
