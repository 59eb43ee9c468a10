// A new reminder's identifier: the highest in the file plus one, reserved at once by adding
// the record, given back when the insert is cancelled, and asked about after three failed
// adds.
#include "tests/editor/form_fixture.h"
#include "tests/support/outside_file.h"
#include "tests/support/station/station.h"

#include "editor/wave_file_name.h"
#include "store/reminder_store.h"
#include "store/reservation_lock.h"

#include <QDir>
#include <QFile>
#include <QWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vocalert;
using namespace vocalert::testing;
using core::Request;
using core::Response;
using editor::FieldCancel;
using editor::FieldOk;
using editor::FieldWord;

namespace {

class IdentifierAssignment : public FormTest {};

// Whether some open file holds the flock of the lock file at `path`, as another program
// that looks for a leftover finds out: it cannot take the lock itself.
bool lockHeld(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false; // no lock file: nobody holds it
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// SQLite's update hook on the store's own connection: called for every row the program's
// connection inserts, at the moment of the insert (before any other station could see it).
class InsertWatch {
public:
    InsertWatch(store::ReminderStore& store, std::function<void()> onInsert)
        : db_(store.db()), onInsert_(std::move(onInsert)) {
        sqlite3_update_hook(db_, &InsertWatch::changed, this);
    }
    ~InsertWatch() { sqlite3_update_hook(db_, nullptr, nullptr); }
    InsertWatch(const InsertWatch&) = delete;
    InsertWatch& operator=(const InsertWatch&) = delete;

private:
    static void changed(void* self, int op, const char*, const char* table, sqlite3_int64) {
        if (op == SQLITE_INSERT && std::strcmp(table, "reminder") == 0) {
            static_cast<InsertWatch*>(self)->onInsert_();
        }
    }
    sqlite3* db_;
    std::function<void()> onInsert_;
};

} // namespace

// A list window of another program removes a blank record whose lock it can take: the form
// must hold the lock from before its record is in the file, or the record can go under it.
TEST_F(IdentifierAssignment, TheReservationLockIsHeldWhenTheBlankRecordIsAdded) {
    addReminder({.id = 9, .text = QStringLiteral("nine")});
    int inserts = 0;
    bool lockedAtInsert = false;
    {
        const InsertWatch watch(reminders, [&] {
            ++inserts;
            lockedAtInsert = lockHeld(store::reservationLockPath(reminders, 10));
        });
        startForm(Request::Insert);
        form();
    }
    EXPECT_EQ(buffer().wordId, 10u);
    ASSERT_EQ(inserts, 1);
    EXPECT_TRUE(lockedAtInsert) << "the blank record was in the file before its lock was held";
    EXPECT_TRUE(lockHeld(store::reservationLockPath(reminders, 10)));
}

// What stands under the lock file's name so that no lock can be made there, whoever runs
// the program (permissions do not stop the superuser, a directory or a link does).
struct LockObstacle {
    const char* name;
    void (*plant)(const QString& path, const OutsideFile& outside);
    int systemError;
};

void PrintTo(const LockObstacle& row, std::ostream* os) {
    *os << row.name;
}

class LockThatCannotBeMade : public IdentifierAssignment,
                             public ::testing::WithParamInterface<LockObstacle> {};

TEST_P(LockThatCannotBeMade, IsWarning25WithTheReasonAndReservesNothing) {
    addReminder({.id = 9, .text = QStringLiteral("nine")});
    const OutsideFile outside;
    const QByteArray before = outside.checksum();
    GetParam().plant(folder.file(store::reservationLockName(10)), outside);
    startForm(Request::Insert);
    ASSERT_TRUE(formEnds()) << boxes.lines().join(u'\n').toStdString();
    EXPECT_EQ(response(), Response::Cancelled);
    EXPECT_EQ(boxes.lines(),
              QStringList{QStringLiteral("Auto Increment Error|Attempts to automatically number "
                                         "this record have failed.  Error: the reservation lock "
                                         "REM00010.lck cannot be made: %1 (%2).")
                              .arg(QString::fromLocal8Bit(std::strerror(GetParam().systemError)))
                              .arg(GetParam().systemError)});
    EXPECT_EQ(storedIds(), std::vector<std::uint32_t>{9});
    EXPECT_EQ(outside.checksum(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, LockThatCannotBeMade,
    ::testing::Values(LockObstacle{"ADirectory",
                                   [](const QString& path, const OutsideFile&) {
                                       ASSERT_TRUE(QDir().mkdir(path));
                                   },
                                   EISDIR},
                      LockObstacle{"ALinkToAFileElsewhere",
                                   [](const QString& path, const OutsideFile& outside) {
                                       ASSERT_TRUE(outside.linkFrom(path));
                                   },
                                   ELOOP}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdentifierAssignment, RetryAfterTheLockFailedReservesUnderTheLock) {
    addReminder({.id = 9, .text = QStringLiteral("nine")});
    const QString lockPath = folder.file(store::reservationLockName(10));
    ASSERT_TRUE(QDir().mkdir(lockPath));
    // The user clears the way while the box is open.
    boxes.answer(QStringLiteral("Auto Increment Error"), runtime::Button::Retry);
    boxes.onBox = [&](const runtime::MessageBoxRequest& box) {
        if (box.caption == QLatin1String("Auto Increment Error")) {
            EXPECT_TRUE(QDir().rmdir(lockPath));
        }
    };
    startForm(Request::Insert);
    form();
    EXPECT_EQ(buffer().wordId, 10u);
    EXPECT_TRUE(stored(10).has_value());
    EXPECT_TRUE(lockHeld(lockPath));
    EXPECT_EQ(boxes.lines().filter(QStringLiteral("Auto Increment Error")).size(), 1)
        << boxes.lines().join(u'\n').toStdString();
}

// Follows one insert from numbering to saving. With no records the identifier is 1, and the
// wave-file name is derived from it while the form is still open.
TEST_F(IdentifierAssignment, AnEmptyFileGivesIdentifierOneAndItsWaveFile) {
    startForm(Request::Insert);
    runtime::Window& window = form();
    EXPECT_EQ(window.title(), QStringLiteral("Adding Reminder  (New)"));
    // Reserved in the file at once, with the caller's cleared contents.
    const auto reserved = stored(1);
    // Ends the test if nothing was reserved, as the optional is dereferenced next.
    ASSERT_TRUE(reserved.has_value());
    EXPECT_TRUE(store::wordIsBlank(*reserved));
    EXPECT_EQ(buffer().wordId, 1u);
    EXPECT_EQ(wave(buffer()), QStringLiteral("REM00001.WAV"));
    EXPECT_EQ(buffer().repeatNum, 1);

    enterText(FieldWord, QStringLiteral("Water the plants"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    const auto saved = stored(1);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(word(*saved), QStringLiteral("Water the plants"));
    EXPECT_EQ(wave(*saved), QStringLiteral("REM00001.WAV"));
    // Exactly one record: saving fills the reserved record and does not add a second one.
    EXPECT_EQ(storedIds(), std::vector<std::uint32_t>{1});
}

// 41 is neither the first nor the last record added, so taking the last one plus one (8) or the
// record count plus one (4) would fail here. The gaps, such as 1 and 2, stay unused.
TEST_F(IdentifierAssignment, TheHighestIdentifierPlusOneEvenWhenLowerOnesAreFree) {
    addReminder({.id = 3, .text = QStringLiteral("three")});
    addReminder({.id = 41, .text = QStringLiteral("forty-one")});
    addReminder({.id = 7, .text = QStringLiteral("seven")});
    startForm(Request::Insert);
    form();
    EXPECT_EQ(buffer().wordId, 42u);
    EXPECT_EQ(wave(buffer()), QStringLiteral("REM00042.WAV"));
    EXPECT_TRUE(stored(42).has_value());
}

// One way to leave an insert without saving it.
struct CancelRow {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. They get the
    // test and the open form as arguments.
    void (*end)(FormTest& test, runtime::Window& form);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CancelRow. Without it, failures would print the row as raw bytes.
void PrintTo(const CancelRow& row, std::ostream* os) {
    *os << row.name;
}

class CancelledInsert : public FormTest, public ::testing::WithParamInterface<CancelRow> {};

// Identifier 10 is reserved as soon as the form opens, and each way of ending must give it back. A
// record left behind would show in the list of identifiers and would make the second insert 11
// instead of 10.
TEST_P(CancelledInsert, LeavesNoRecordAndTheNextInsertGetsTheSameIdentifier) {
    addReminder({.id = 9, .text = QStringLiteral("nine")});
    startForm(Request::Insert);
    runtime::Window& first = form();
    ASSERT_EQ(buffer().wordId, 10u);
    enterText(FieldWord, QStringLiteral("never saved"));
    GetParam().end(*this, first);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Cancelled);
    EXPECT_EQ(storedIds(), std::vector<std::uint32_t>{9});

    startForm(Request::Insert);
    form();
    EXPECT_EQ(buffer().wordId, 10u);
    EXPECT_EQ(wave(buffer()), QStringLiteral("REM00010.WAV"));
}

// The row's name becomes the end of the test's name, so names must be unique and hold just
// characters that GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Ends, CancelledInsert,
                         ::testing::Values(CancelRow{"CancelButton",
                                                     [](FormTest&, runtime::Window& form) {
                                                         // The form's own button, clicked as a user would.
                                                         form.button(FieldCancel)->click();
                                                     }},
                                           CancelRow{"CloseBox",
                                                     [](FormTest&, runtime::Window& form) {
                                                         // Goes through Qt's close event, as the window's
                                                         // close box does.
                                                         form.widget()->close();
                                                     }},
                                           CancelRow{"CloseDown",
                                                     [](FormTest&, runtime::Window& form) {
                                                         // The event that a form gets when the application
                                                         // ends, posted directly so that the test needs no
                                                         // frame window.
                                                         form.post(runtime::EventKind::CloseDown);
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another station holds the file's write lock, so every add fails after its wait.
class NumberingFails : public IdentifierAssignment {
protected:
    // The order matters: record 4 must be in the file before the lock stops writing, and "locked"
    // must have been read before a test starts its form, or the first add could still succeed.
    void SetUp() override {
        IdentifierAssignment::SetUp();
        addReminder({.id = 4, .text = QStringLiteral("four")});
        ASSERT_TRUE(locker.start({QStringLiteral("lock"), QStringLiteral("60000")}));
        ASSERT_TRUE(locker.waitForLine("locked"));
    }
    // A test that ends early leaves the station running. It is stopped here, before the base
    // class's TearDown, so that its lock does not outlast the test.
    void TearDown() override {
        locker.kill();
        IdentifierAssignment::TearDown();
    }
    // Protected rather than private, so that the tests can end the lock halfway through.
    Station locker;
};

// No answer is prepared for the box here, unlike in the Retry test, and the form is expected to
// end as cancelled.
TEST_F(NumberingFails, CancelAtWarning25EndsTheFormBeforeItShows) {
    bool shown = false;
    // Runs when a box comes up and notes whether the form was visible at that moment. Looking
    // after the form has ended would be too late.
    boxes.onBox = [&](const runtime::MessageBoxRequest&) {
        shown = formWindow() != nullptr && formWindow()->isShown();
    };
    startForm(Request::Insert);
    // A long limit, because several adds must each wait for the lock and fail before the box comes
    // up.
    ASSERT_TRUE(formEnds(30000));
    EXPECT_EQ(response(), Response::Cancelled);
    ASSERT_EQ(boxes.shown().size(), 1u) << boxes.lines().join(u'\n').toStdString();
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Auto Increment Error"));
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(
        QStringLiteral("Attempts to automatically number this record have failed.  Error: ")));
    EXPECT_FALSE(shown) << "the form showed before the numbering was given up";
    // The lock is ended before the file is read, and the list then shows that none of the failed
    // adds left a record.
    ASSERT_TRUE(locker.kill());
    EXPECT_EQ(storedIds(), std::vector<std::uint32_t>{4});
}

TEST_F(NumberingFails, RetryAtWarning25TriesThreeMoreTimes) {
    // The lock goes while the box is open: the next try gets the identifier.
    boxes.answer(QStringLiteral("Auto Increment Error"), runtime::Button::Retry);
    boxes.onBox = [&](const runtime::MessageBoxRequest& box) {
        if (box.caption == QLatin1String("Auto Increment Error")) {
            EXPECT_TRUE(locker.kill());
        }
    };
    startForm(Request::Insert);
    form();
    EXPECT_EQ(buffer().wordId, 5u);
    EXPECT_TRUE(stored(5).has_value());
    const auto asked =
        std::count_if(boxes.shown().begin(), boxes.shown().end(), [](const auto& box) {
            return box.caption == QLatin1String("Auto Increment Error");
        });
    EXPECT_EQ(asked, 1);
}

struct WaveNameRow {
    std::uint32_t id;
    const char* name;
};

class WaveFileNames : public ::testing::TestWithParam<WaveNameRow> {};

TEST_P(WaveFileNames, AreREMWithFiveDigits) {
    EXPECT_EQ(editor::WaveFileName(GetParam().id), QString::fromLatin1(GetParam().name));
}

// Five digits are a minimum width. Small numbers are padded with zeros, 99999 just fits, and
// 123456 keeps its sixth digit; cut to 23456, it would share a file with that reminder.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, WaveFileNames,
    ::testing::Values(WaveNameRow{1, "REM00001.WAV"}, WaveNameRow{7, "REM00007.WAV"},
                      WaveNameRow{42, "REM00042.WAV"}, WaveNameRow{12345, "REM12345.WAV"},
                      WaveNameRow{99999, "REM99999.WAV"}, WaveNameRow{123456, "REM123456.WAV"}),
    [](const auto& info) { return std::to_string(info.param.id); });

// With 4294967295 in the file the highest identifier cannot grow (plus one wrapped to 0,
// and every insert after that failed): the lowest free identifier whose wave-file name no
// record uses is taken, and the next insert finds the next one.
TEST_F(IdentifierAssignment, TheHighestPossibleIdentifierGivesTheLowestFreeOne) {
    addReminder({.id = 4294967295u, .text = QStringLiteral("the highest")});
    addReminder({.id = 1, .text = QStringLiteral("one")});
    // Identifier 2 is free, but its wave-file name belongs to reminder 3.
    addReminder(
        {.id = 3, .text = QStringLiteral("three"), .waveFile = QStringLiteral("REM00002.WAV")});
    // Identifiers 1 and 3 are taken and 2 is ruled out by its file name, so the first pass gets 4.
    // That record is saved and then counts as taken, so the second pass gets 5.
    for (const std::uint32_t expected : {4u, 5u}) {
        startForm(Request::Insert);
        form();
        EXPECT_EQ(buffer().wordId, expected);
        EXPECT_EQ(wave(buffer()), editor::WaveFileName(expected));
        // The text differs in each pass, because a text that is already stored would be refused as
        // a duplicate key.
        enterText(FieldWord, QStringLiteral("after the wrap %1").arg(expected));
        click(FieldOk);
        ASSERT_TRUE(formEnds());
        EXPECT_EQ(response(), Response::Completed);
        ASSERT_TRUE(stored(expected).has_value());
        EXPECT_EQ(wave(*stored(expected)), editor::WaveFileName(expected));
    }
    // 4294967295 + 1 is 0 in 32 bits, so a record 0 would show that the sum had been used after
    // all.
    EXPECT_FALSE(stored(0).has_value());
    EXPECT_TRUE(boxes.lines().filter(QStringLiteral("Auto Increment Error")).isEmpty())
        << boxes.lines().join(u'\n').toStdString();
}

// Another station holds an exclusive lock: not even the highest identifier can be read.
TEST_F(IdentifierAssignment, AHighestIdentifierThatCannotBeReadGivesWarning35AndAddsNothing) {
    // Must be added before the station takes its lock, which would block this write as well.
    addReminder({.id = 4, .text = QStringLiteral("four")});
    Station locker;
    ASSERT_TRUE(locker.start({QStringLiteral("exclusive"), QStringLiteral("60000")}));
    ASSERT_TRUE(locker.waitForLine("locked"));
    startForm(Request::Insert);
    ASSERT_TRUE(formEnds(30000)) << boxes.lines().join(u'\n').toStdString();
    EXPECT_EQ(response(), Response::Cancelled);
    ASSERT_FALSE(boxes.shown().empty());
    // The failed read is reported under its own caption, not as an Auto Increment Error: no add
    // has been tried.
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Record Retrieval Error"));
    // Compares the end of the message and leaves its beginning open.
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(
        QStringLiteral("attempting to access a record from the REMINDER file.  Returning to "
                       "previous window.")))
        << boxes.shown()[0].text.toStdString();
    // The exclusive lock blocks reading too, so the station must be gone before the identifiers
    // are listed.
    ASSERT_TRUE(locker.kill());
    EXPECT_EQ(storedIds(), std::vector<std::uint32_t>{4});
}
