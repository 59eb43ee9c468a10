/*
 * Drives the REMINDER store for tests on one runtime thread, which opening, reading, adding and
 * releasing share unless a caller passes another. A test acquires the file first, then adds or
 * scans records. TearDown releases whatever is still held, and does nothing when the test has
 * already released it all.
 */
#include "tests/store/store_fixture.h"
#include "shell/program_store.h"
#include "shell/reminder_opening.h"
#include "store/store_context.h"
#include "tests/support/reminder_rows.h"

namespace vocalert::testing {

StoreTest::StoreTest() {
    shell::showStoreFeedbackInFrame();
    store::handStore(thread, reminders);
}

void StoreTest::TearDown() {
    releaseAll();
}

void StoreTest::acquire() {
    // Counted before opening, so boxes an earlier step showed don't fail this check.
    const std::size_t before = boxes.shown().size();
    ASSERT_EQ(runTaskFor(shell::AcquireReminderFile(thread)), std::optional<bool>(true));
    ASSERT_TRUE(store::ReminderFile(thread).isOpen());
    ASSERT_EQ(boxes.shown().size(), before)
        << "opening showed " << qPrintable(boxLine(boxes.last()));
}

void StoreTest::releaseAll() {
    while (shell::ReminderUsers(thread) > 0) {
        shell::ReleaseReminderFile(thread);
    }
}

int StoreTest::addReminder(std::uint32_t id, const QString& text, std::int32_t date,
                           std::int32_t time, runtime::Thread* on) {
    // Qualified, because the member of the same name hides the free function here.
    return testing::addReminder(on != nullptr ? *on : thread, id, text, date, time);
}

bool StoreTest::readById(std::uint32_t id, runtime::Thread* on) {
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
    // Code 33 marks the end of the records; another code means the scan broke off early and the
    // list may be short.
    EXPECT_EQ(read.code(), 33);
    return ids;
}

std::vector<std::uint32_t> StoreTest::idsInRecordOrder() {
    store::ReminderFile file(thread);
    std::vector<std::uint32_t> ids;
    file.setToStart();
    // A failed end check counts as the end, so an error can't keep the loop going.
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
