/*
 * Takes and drops uses of REMINDER through the shell's own count: acquire demands success, an open
 * file and no new box, and releaseAll repeats until the count is zero.
 */
#include "tests/shell/opening_fixture.h"

#include "shell/program_store.h"
#include "shell/reminder_opening.h"

namespace vocalert::testing {

OpeningTest::OpeningTest() {
    shell::showStoreFeedbackInFrame();
}

void OpeningTest::acquire() {
    // Boxes shown earlier are allowed; only a new one fails.
    const std::size_t before = boxes.shown().size();
    ASSERT_EQ(runTaskFor(shell::AcquireReminderFile(thread)), std::optional<bool>(true));
    ASSERT_TRUE(store::ReminderFile(thread).isOpen());
    ASSERT_EQ(boxes.shown().size(), before)
        << "opening showed " << qPrintable(boxLine(boxes.last()));
}

void OpeningTest::releaseAll() {
    while (shell::ReminderUsers(thread) > 0) {
        shell::ReleaseReminderFile(thread);
    }
}

} // namespace vocalert::testing
