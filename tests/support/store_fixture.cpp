/*
 * Opens, fills and reads back the reminder file for tests. The constructor hands the store to the
 * fixture's thread before acquire() opens it; the helpers then work through a thread's record
 * buffer, so they need acquire() first. Teardown closes the store.
 */
#include "tests/support/store_fixture.h"
#include "store/lock_wait.h"
#include "store/store_context.h"
#include "tests/support/kit/event_loop_wait.h"
#include "tests/support/reminder_rows.h"

namespace vocalert::testing {

StoreTest::StoreTest() {
    store::handStore(thread, reminders);
}

void StoreTest::TearDown() {
    releaseAll();
}

void StoreTest::acquire() {
    if (reminders.isOpen()) {
        return;
    }
    const auto openFile = [this] { return reminders.open(); };
    std::optional<store::Status> opened = runTaskFor(store::retryStatusWhileLocked(openFile));
    ASSERT_TRUE(opened);
    if (opened->is(core::ErrorCode::FileNotFound)) {
        // A missing file is made and then opened by the same call as before, so the check below
        // covers both cases.
        const std::optional<store::Status> created =
            runTaskFor(store::retryStatusWhileLocked([this] { return reminders.create(); }));
        ASSERT_TRUE(created && created->ok());
        opened = runTaskFor(store::retryStatusWhileLocked(openFile));
        ASSERT_TRUE(opened);
    }
    ASSERT_TRUE(opened->ok()) << opened->code() << " " << qPrintable(opened->error().driverText);
    // The first opening of a file in a run checks it in the background; writes wait for it.
    ASSERT_TRUE(
        spinUntil([this] { return !reminders.checking() || reminders.checkEnded(); }, 60000))
        << "the check did not end";
    if (reminders.checkEnded()) {
        const store::Status verdict = reminders.checkVerdict();
        // The store is told the verdict first, because a failed ASSERT_TRUE returns from here at
        // once.
        reminders.checkSettled(verdict.ok());
        ASSERT_TRUE(verdict.ok()) << qPrintable(verdict.error().driverText);
    }
    core::clearError();
}

void StoreTest::releaseAll() {
    reminders.close();
}

int StoreTest::addReminder(std::uint32_t id, const QString& text, std::int32_t date,
                           std::int32_t time, core::Thread* on) {
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function.
    return testing::addReminder(on != nullptr ? *on : thread, id, text, date, time);
}

bool StoreTest::readById(std::uint32_t id, core::Thread* on) {
    return readReminderById(on != nullptr ? *on : thread, id);
}

std::vector<std::uint32_t> StoreTest::idsInOrder(store::ReminderKey key) {
    store::ReminderFile file(thread);
    std::vector<std::uint32_t> ids;
    file.setToStart(key);
    store::Status read = file.next();
    for (; read.ok(); read = file.next()) {
        ids.push_back(file.record().wordId);
    }
    // A failed read of whatever kind ends the loop, so only the code tells a finished walk from a
    // broken one.
    EXPECT_EQ(read.code(), 33);
    return ids;
}

std::vector<std::uint32_t> StoreTest::idsInRecordOrder() {
    store::ReminderFile file(thread);
    std::vector<std::uint32_t> ids;
    file.setToStart();
    // An end test that fails counts as the end, so its error cannot keep the loop running.
    while (!file.atEnd().valueOr(true)) {
        store::fillCurrentError(file.next());
        ids.push_back(file.record().wordId);
    }
    return ids;
}

QString boxLine(const runtime::MessageBoxRequest& box) {
    return box.caption + QLatin1Char('|') + box.text;
}

} // namespace vocalert::testing
