// One table of store cases, run against the reminder file and against the reminders on a
// server: the procedures see the same behaviour from both.
#include "core/error_state.h"
#include "store/date_key_ranges.h"
#include "store/file_change_watch.h"
#include "store/leftover_reservations.h"
#include "store/lock_wait.h"
#include "store/missed_marks.h"
#include "store/recurrences.h"
#include "store/reminder_file.h"
#include "store/reminder_view.h"
#include "store/reservation_lock.h"
#include "store/scan_mark.h"
#include "store/snoozes.h"
#include "tests/stations/backend_fixture.h"
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <numeric>

using namespace vocalert;
using namespace vocalert::testing;
using store::ReminderFile;
using store::ReminderKey;

namespace {

using StoreCases = BackendTest;

std::vector<std::uint32_t> reversed(std::vector<std::uint32_t> ids) {
    std::reverse(ids.begin(), ids.end());
    return ids;
}

// The texts compare as Windows-1252 bytes in capitals: "égal" sorts as "ÉGAL" (0xC9),
// after every ASCII letter; blank texts come first, in record order, and never collide.
TEST_P(StoreCases, TheThreeKeysAndRecordOrderReadBothWays) {
    ASSERT_EQ(add(30, QStringLiteral("banana"), 100, 5000), 0);
    ASSERT_EQ(add(10, QStringLiteral("Apple"), 100, 4000), 0);
    ASSERT_EQ(add(20, QString(), 99, 9000), 0);
    ASSERT_EQ(add(50, QStringLiteral("égal"), 100, 4000), 0);
    ASSERT_EQ(add(40, QString(), 101, 0), 0);
    ASSERT_EQ(add(60, QStringLiteral("CHERRY"), 0, 0), 0);

    const std::vector<std::uint32_t> record{30, 10, 20, 50, 40, 60};
    const std::vector<std::uint32_t> key1{10, 20, 30, 40, 50, 60};
    const std::vector<std::uint32_t> key2{20, 40, 10, 30, 60, 50};
    const std::vector<std::uint32_t> dateKey{60, 20, 10, 50, 30, 40};
    EXPECT_EQ(idsForwards(std::nullopt), record);
    EXPECT_EQ(idsBackwards(std::nullopt), reversed(record));
    EXPECT_EQ(idsForwards(ReminderKey::Key1), key1);
    EXPECT_EQ(idsBackwards(ReminderKey::Key1), reversed(key1));
    EXPECT_EQ(idsForwards(ReminderKey::Key2), key2);
    EXPECT_EQ(idsBackwards(ReminderKey::Key2), reversed(key2));
    EXPECT_EQ(idsForwards(ReminderKey::DateKey), dateKey);
    EXPECT_EQ(idsBackwards(ReminderKey::DateKey), reversed(dateKey));
}

// More records than one read fetches at a time, read through in both directions, then
// found again by key values and by positions, one of them deleted meanwhile.
TEST_P(StoreCases, PagesLocateAndPositionsOverManyRecords) {
    std::vector<std::uint32_t> expected;
    for (std::uint32_t id = 1; id <= 150; ++id) {
        // Texts in another order than the identifiers, some blank.
        const QString text = id % 10 == 0 ? QString() : QStringLiteral("T%1").arg(1000 - id);
        ASSERT_EQ(add(id, text, std::int32_t(id % 7), std::int32_t(id)), 0) << id;
    }
    std::vector<std::uint32_t> key2 = idsForwards(ReminderKey::Key2);
    ASSERT_EQ(key2.size(), 150u);
    EXPECT_EQ(key2.front(), 10u); // the blank ones first, in record order
    EXPECT_EQ(key2[14], 150u);
    EXPECT_EQ(key2[15], 149u); // then T851, T852, ...
    EXPECT_EQ(idsBackwards(ReminderKey::Key2), reversed(key2));

    ReminderFile file(thread);
    // At the buffer's value: the first record at or after it.
    file.clear();
    store::setWordText(file.record(), QStringLiteral("t900"));
    file.setAtBuffer(ReminderKey::Key2);
    ASSERT_TRUE(file.next().ok());
    EXPECT_EQ(file.record().wordId, 99u); // T901
    ASSERT_TRUE(file.previous().ok());
    EXPECT_EQ(file.record().wordId, 101u); // T899

    // A position finds its record again; once deleted, the one after it in that order.
    file.clear();
    file.record().wordId = 77;
    file.setAtBuffer(ReminderKey::Key1);
    ASSERT_TRUE(file.next().ok());
    const store::Position at77 = file.position(ReminderKey::Key2);
    file.setToStart(ReminderKey::Key2);
    ASSERT_TRUE(file.reget(at77).ok());
    EXPECT_EQ(file.record().wordId, 77u);
    const store::Status removed = runTaskFor(file.remove()).value_or(store::Status(-1));
    ASSERT_TRUE(removed.ok()) << qPrintable(removed.error().driverText);
    EXPECT_EQ(file.reget(at77).code(), 33);
    file.setAtPosition(ReminderKey::Key2, at77);
    ASSERT_TRUE(file.next().ok());
    EXPECT_EQ(file.record().wordId, 76u); // T924 follows T923
}

TEST_P(StoreCases, DuplicateKeysAreRefusedAndLookedUp) {
    ASSERT_EQ(add(1, QStringLiteral("Call Anna")), 0);
    ASSERT_EQ(add(2, QString()), 0);
    EXPECT_EQ(add(1, QStringLiteral("Other")), 40);
    EXPECT_EQ(add(3, QStringLiteral("CALL ANNA")), 40);
    EXPECT_EQ(add(4, QString()), 0); // blank texts never collide
    EXPECT_EQ(idsForwards(ReminderKey::Key1), (std::vector<std::uint32_t>{1, 2, 4}));

    ReminderFile file(thread);
    ASSERT_TRUE(readById(2));
    store::setWordText(file.record(), QStringLiteral("call anna"));
    EXPECT_EQ(file.duplicates(ReminderKey::Key2).valueOr(false), true);
    file.record().wordId = 1;
    EXPECT_EQ(file.duplicates(ReminderKey::Key1).valueOr(false), true);
    file.record().wordId = 9;
    EXPECT_EQ(file.duplicates(ReminderKey::Key1).valueOr(true), false);
    // A put that would duplicate a key changes nothing.
    store::setWordText(file.record(), QStringLiteral("Call anna"));
    file.record().wordId = 2;
    EXPECT_EQ(runTaskFor(file.put()).value_or(store::Status(-1)).code(), 40);
    ASSERT_TRUE(readById(2));
    EXPECT_TRUE(store::wordText(file.record()).trimmed().isEmpty());
}

// Another station's change of a watched record is found by the put; a write of the same
// values is no change.
TEST_P(StoreCases, AChangeByAnotherStationIsFoundByTheWatchedPut) {
    ASSERT_EQ(add(1, QStringLiteral("Water the plants"), 100, 600), 0);
    std::unique_ptr<store::ReminderBackend> second = openAnother();
    core::Thread other(2, 0); // its cursors read through `second`, which outlives them
    store::handStore(other, *second);

    ReminderFile file(thread);
    file.watch();
    ASSERT_TRUE(readById(1));
    {
        ASSERT_TRUE(readById(1, &other));
        ReminderFile(other).record().time = 700;
        ASSERT_TRUE(runTaskFor(ReminderFile(other).put()).value_or(store::Status(-1)).ok());
    }
    file.record().date = 200;
    EXPECT_EQ(runTaskFor(file.put()).value_or(store::Status(-1)).code(), 89);

    // Read again and watched: the other station writes the same values over it.
    file.watch();
    ASSERT_TRUE(readById(1));
    {
        ASSERT_TRUE(readById(1, &other));
        ReminderFile(other).record().time = 699;
        ASSERT_TRUE(runTaskFor(ReminderFile(other).put()).value_or(store::Status(-1)).ok());
        ReminderFile(other).record().time = 700;
        ASSERT_TRUE(runTaskFor(ReminderFile(other).put()).value_or(store::Status(-1)).ok());
    }
    file.record().date = 300;
    EXPECT_TRUE(runTaskFor(file.put()).value_or(store::Status(-1)).ok());
    ASSERT_TRUE(readById(1));
    EXPECT_EQ(file.record().date, 300);
    EXPECT_EQ(file.record().time, 700);
    second->close();
}

// Another station's transaction holds the write lock: a write waits for it about two
// seconds with the event loop running, then fails as a lock; once it ends, writes go on.
TEST_P(StoreCases, AWriteWaitsForAnotherStationsLockWithTheEventLoopLive) {
    std::unique_ptr<store::ReminderBackend> second = openAnother();
    const store::LockOwner holder;
    ASSERT_TRUE(second->tryBegin(holder).ok());

    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(50);
    QElapsedTimer waited;
    waited.start();
    EXPECT_NE(add(1, QStringLiteral("Locked out")), 0);
    EXPECT_GE(waited.elapsed(), store::LockWaitMs - 100);
    EXPECT_TRUE(store::lockTaken()) << qPrintable(core::currentError().driverText);
    EXPECT_GT(ticks, 5);

    ASSERT_TRUE(second->tryCommit(holder).ok());
    EXPECT_EQ(add(1, QStringLiteral("After the lock")), 0);
    EXPECT_EQ(idsForwards(ReminderKey::Key1), (std::vector<std::uint32_t>{1}));
    second->close();
}

// The scan's marks, the missed list and the snoozes are shared by every station.
TEST_P(StoreCases, TheSideTablesAreSharedByEveryStation) {
    EXPECT_EQ(store::readScanMark(*store_).valueOr(std::optional<qint64>(-1)), std::nullopt);
    std::unique_ptr<store::ReminderBackend> second = openAnother();
    {
        const store::LockOwner owner;
        ASSERT_TRUE(second->tryBegin(owner).ok());
        ASSERT_TRUE(store::writeScanMark(*second, 4242).ok());
        ASSERT_TRUE(store::writeSeenMark(*second, 4243).ok());
        ASSERT_TRUE(store::addMissed(*second, {7, 4100}).ok());
        ASSERT_TRUE(store::addMissed(*second, {7, 4200}).ok()); // keeps its first minute
        ASSERT_TRUE(store::addMissed(*second, {5, 4000}).ok());
        store::Snooze snooze;
        snooze.wordId = 7;
        snooze.word = QByteArray("Tea");
        snooze.waveFile = QByteArray("REM00007.WAV");
        snooze.minute = 4300;
        ASSERT_TRUE(store::addSnooze(*second, snooze).ok());
        snooze.minute = 4250;
        ASSERT_TRUE(store::addSnooze(*second, snooze).ok());
        ASSERT_TRUE(second->tryCommit(owner).ok());
    }
    EXPECT_EQ(store::readScanMark(*store_).valueOr(std::nullopt), std::optional<qint64>(4242));
    EXPECT_EQ(store::readSeenMark(*store_).valueOr(std::nullopt), std::optional<qint64>(4243));
    const std::vector<store::MissedEntry> missed = store::readMissed(*store_).valueOr({});
    ASSERT_EQ(missed.size(), 2u);
    EXPECT_EQ(missed[0].wordId, 5u);
    EXPECT_EQ(missed[1].wordId, 7u);
    EXPECT_EQ(missed[1].minute, 4100);
    const std::vector<store::Snooze> due = store::readSnoozesUpTo(*store_, 4260).valueOr({});
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].minute, 4250);
    EXPECT_EQ(due[0].word.left(3), QByteArray("Tea"));
    EXPECT_EQ(due[0].word.size(), 30);
    EXPECT_EQ(due[0].waveFile, QByteArray("REM00007.WAV"));
    ASSERT_TRUE(store::removeSnooze(*store_, due[0].id).ok());
    ASSERT_TRUE(store::removeMissed(*store_, 5).ok());
    EXPECT_EQ(store::readSnoozes(*store_).valueOr({}).size(), 1u);
    EXPECT_EQ(store::readMissed(*store_).valueOr({}).size(), 1u);
    second->close();
}

// The recurrence rules, by identifier: written at one station, read at another, replaced,
// removed; deleting a reminder deletes its rule and no other.
// Removing what was never kept succeeds, also from a file made before its side tables and
// with an earlier failure still the current error: each removal answers for itself.
TEST_P(StoreCases, RemovingWhatWasNeverKeptSucceedsWhateverFailedBefore) {
    const std::vector<std::pair<const char*, std::function<store::Status()>>> removals = {
        {"missed", [this] { return store::removeMissed(*store_, 5); }},
        {"snooze", [this] { return store::removeSnooze(*store_, 77); }},
        {"recurrence", [this] { return store::removeRecurrence(*store_, 7); }},
    };
    for (const auto& [what, remove] : removals) {
        core::setError(core::ErrorCode::NoRecord);
        const store::Status removed = remove();
        EXPECT_TRUE(removed.ok()) << what << ": " << removed.code();
        EXPECT_EQ(core::errorCode(), 0) << what;
    }
}

TEST_P(StoreCases, RecurrenceRulesAreKeptByIdentifierAndGoWithTheirReminder) {
    ASSERT_EQ(add(7, QStringLiteral("Bins out"), 100, 6000), 0);
    ASSERT_EQ(add(9, QStringLiteral("Rent"), 101, 7000), 0);
    const store::Recurrence weekly{7, QByteArray("FREQ=WEEKLY;BYDAY=TU"), 100, 6000};
    // No table yet: no rules, and no failure.
    EXPECT_EQ(store::readRecurrences(*store_).valueOr({weekly}), std::vector<store::Recurrence>{});
    const store::Recurrence monthly{9, QByteArray("FREQ=MONTHLY;BYMONTHDAY=1"), 101, 7000};
    std::unique_ptr<store::ReminderBackend> second = openAnother();
    {
        const store::LockOwner owner;
        ASSERT_TRUE(second->tryBegin(owner).ok());
        ASSERT_TRUE(store::writeRecurrence(*second, monthly).ok());
        ASSERT_TRUE(store::writeRecurrence(*second, {7, QByteArray("FREQ=DAILY"), 90, 100}).ok());
        ASSERT_TRUE(store::writeRecurrence(*second, weekly).ok()); // in place of the daily one
        ASSERT_TRUE(second->tryCommit(owner).ok());
    }
    EXPECT_EQ(store::readRecurrence(*store_, 7).valueOr(std::nullopt), std::optional(weekly));
    EXPECT_EQ(store::readRecurrence(*store_, 9).valueOr(std::nullopt), std::optional(monthly));
    EXPECT_EQ(store::readRecurrence(*store_, 8).valueOr(std::optional(weekly)), std::nullopt);
    EXPECT_EQ(store::readRecurrences(*store_).valueOr({}),
              (std::vector<store::Recurrence>{weekly, monthly}));

    ReminderFile file(thread);
    ASSERT_TRUE(readById(9));
    const store::Status removed = runTaskFor(file.remove()).value_or(store::Status(-1));
    ASSERT_TRUE(removed.ok()) << qPrintable(removed.error().driverText);
    EXPECT_EQ(store::readRecurrences(*store_).valueOr({}), std::vector<store::Recurrence>{weekly});
    { EXPECT_EQ(store::readRecurrence(*second, 9).valueOr(std::optional(weekly)), std::nullopt); }

    const store::LockOwner owner;
    ASSERT_TRUE(store_->tryBegin(owner).ok());
    ASSERT_TRUE(store::removeRecurrence(*store_, 7).ok());
    ASSERT_TRUE(store::removeRecurrence(*store_, 7).ok()); // no longer recurs: nothing to do
    ASSERT_TRUE(store_->tryCommit(owner).ok());
    EXPECT_EQ(store::readRecurrences(*store_).valueOr({weekly}), std::vector<store::Recurrence>{});
    ASSERT_TRUE(readById(7)); // the reminder itself stays, a dated one
    EXPECT_EQ(file.record().date, 100);
    second->close();
}

// The minute scan's look-up: the records in a series of date and time ranges that still
// have plays to come.
TEST_P(StoreCases, TheDateKeySeriesFindsThePlayableRecordsOnce) {
    ASSERT_EQ(add(1, QStringLiteral("a"), 100, 6000), 0);
    ASSERT_EQ(add(2, QStringLiteral("b"), 100, 6100), 0);
    ASSERT_EQ(add(3, QStringLiteral("c"), 101, 6050), 0);
    ASSERT_EQ(add(4, QStringLiteral("d"), 100, 9000), 0);
    ASSERT_EQ(add(5, QStringLiteral("e"), 0, 6000), 0);
    // Record 2 has no plays left.
    ReminderFile file(thread);
    ASSERT_TRUE(readById(2));
    file.record().repeatNum = 0;
    ASSERT_TRUE(runTaskFor(file.put()).value_or(store::Status(-1)).ok());

    const std::vector<store::DateTimeRanges> series{
        {100, 1, 5900, 6100, 0, 2}, // day 100 and 101, 5900..6100
        {0, 0, 6000, 6000, 0, 1},   // the daily ones at 6000
        {100, 0, 6000, 6000, 0, 1}, // record 1 again
    };
    const store::Result<std::vector<store::Position>> found =
        store::findPlayableInDateKey(*store_, series);
    ASSERT_TRUE(found.ok()) << found.status().code();
    std::vector<std::uint32_t> ids;
    for (const store::Position& position : *found) {
        ASSERT_TRUE(file.reget(position).ok());
        ids.push_back(file.record().wordId);
    }
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 3, 5}));
}

// A write by another station shows in this one's change watch within a second.
TEST_P(StoreCases, AnotherStationsWriteShowsInTheChangeWatchWithinASecond) {
    store::FileChangeWatch watch(*store_);
    EXPECT_FALSE(watch.changed());
    std::unique_ptr<store::ReminderBackend> second = openAnother();
    core::Thread other(2, 0); // its cursors read through `second`, which outlives them
    store::handStore(other, *second);
    { ASSERT_EQ(add(1, QStringLiteral("From the other station"), 0, 0, &other), 0); }
    EXPECT_TRUE(spinUntil([&] { return watch.changed(); }, 10000));
    EXPECT_FALSE(watch.changed());
    EXPECT_TRUE(readById(1));
    second->close();
}

// An insert form's reserved (blank) record is held for it at every station: another
// station's clean-up leaves it while it is held, and removes it once nobody holds it.
TEST_P(StoreCases, AReservationHeldAtOneStationIsLeftByAnothersCleanUp) {
    ASSERT_EQ(add(7, QString()), 0);
    std::optional<store::ReservationLock> held = store::ReservationLock::take(*store_, 7);
    ASSERT_TRUE(held.has_value());
    bool elsewhere = false;
    EXPECT_FALSE(store::ReservationLock::take(*store_, 7, &elsewhere).has_value());
    EXPECT_TRUE(elsewhere); // another form of this station

    // The file's stations share its folder; a server's work in folders of their own.
    std::unique_ptr<store::ReminderBackend> second = openAnother();
    QTemporaryDir secondFolder;
    const QString firstFolder = QDir::currentPath();
    const auto atSecond = [&](const std::function<void()>& work) {
        if (GetParam() == Backend::Server) {
            QDir::setCurrent(secondFolder.path());
        }
        work();
        QDir::setCurrent(firstFolder);
    };
    atSecond([&] {
        EXPECT_FALSE(store::ReservationLock::take(*second, 7, &elsewhere).has_value());
        EXPECT_TRUE(elsewhere);
        EXPECT_EQ(runTaskFor(store::RemoveLeftoverReservations(*second)), std::optional<int>(0));
    });
    EXPECT_EQ(idsForwards(ReminderKey::Key1), (std::vector<std::uint32_t>{7}));
    held.reset(); // the form ends
    atSecond([&] {
        EXPECT_EQ(runTaskFor(store::RemoveLeftoverReservations(*second)), std::optional<int>(1));
    });
    EXPECT_TRUE(idsForwards(ReminderKey::Key1).empty());
    second->close();
}

// The view a list pages through passes over a blank record that another station's insert
// form reserved, in every order and both directions, from either end.
TEST_P(StoreCases, AViewPassesOverAReservationOfAnotherStation) {
    ASSERT_EQ(add(1, QStringLiteral("delta"), 300, 100), 0);
    ASSERT_EQ(add(2, QStringLiteral("alpha"), 0, 900), 0);
    ASSERT_EQ(add(3, QStringLiteral("charlie"), 200, 100), 0);
    std::unique_ptr<store::ReminderBackend> second = openAnother();
    {
        core::Thread other(2, 0);
        store::handStore(other, *second);
        // Sorts first by text and date, last by identifier.
        ASSERT_EQ(add(4, QString(), 0, 0, &other), 0);
    }
    store::ReminderView view(thread);
    const auto read = [&](bool forward) {
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < 10; ++i) {
            const store::Status read = forward ? view.next() : view.previous();
            if (!read.ok()) {
                EXPECT_EQ(read.code(), 33);
                EXPECT_EQ(core::errorCode(), 33); // left as the current error too
                break;
            }
            ids.push_back(ReminderFile(thread).record().wordId);
        }
        return ids;
    };
    const std::pair<ReminderKey, std::vector<std::uint32_t>> orders[] = {
        {ReminderKey::Key2, {2, 3, 1}},
        {ReminderKey::DateKey, {2, 3, 1}},
        {ReminderKey::Key1, {1, 2, 3}},
    };
    for (const auto& [key, ids] : orders) {
        ASSERT_TRUE(view.openAtStart(key).ok());
        EXPECT_EQ(read(true), ids);
        ASSERT_TRUE(view.openAtEnd(key).ok());
        EXPECT_EQ(read(false), reversed(ids));
        ASSERT_TRUE(view.openAtStart(key).ok());
        EXPECT_TRUE(view.next().ok());
        EXPECT_EQ(read(false), std::vector<std::uint32_t>{}) << "nothing before the first";
    }
    second->close();
}

INSTANTIATE_TEST_SUITE_P(BothStores, StoreCases, ::testing::Values(Backend::File, Backend::Server),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return std::string(info.param == Backend::File ? "File" : "Server");
                         });

} // namespace
