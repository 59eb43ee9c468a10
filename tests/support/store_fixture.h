#pragma once
// What the tests of REMINDER share: a scratch folder made current (REMINDER lives there),
// scripted message boxes, the test's own store handed to a thread of the program, and
// small helpers to fill the file. The store is opened as its owner opens it, below the
// shell: the tests of the shell's opening acquire it through the shell instead
// (tests/shell/opening_fixture.h).

#include "core/error_state.h"
#include "core/thread.h"
#include "store/reminder_file.h"
#include "store/reminder_store.h"
#include "tests/support/run_task.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_boxes.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vocalert::testing {

class StoreTest : public ::testing::Test {
protected:
    StoreTest();
    void TearDown() override;

    // Opens REMINDER (making it when missing, waiting for other stations' locks) and waits
    // for the check of its first opening; fails the test when it cannot. Open already: no
    // change.
    virtual void acquire();
    // Closes the file.
    virtual void releaseAll();

    // Adds a reminder through the thread's buffer; returns the runtime error code.
    int addReminder(std::uint32_t id, const QString& text, std::int32_t date = 0,
                    std::int32_t time = 0, core::Thread* on = nullptr);
    // Reads the reminder with this identifier into the thread's buffer (by REM:KEY1).
    bool readById(std::uint32_t id, core::Thread* on = nullptr);
    // Every identifier in the order of a key (or in record order), read forwards.
    std::vector<std::uint32_t> idsInOrder(store::ReminderKey key);
    std::vector<std::uint32_t> idsInRecordOrder();

    ScratchFolder folder;
    ScriptedBoxes boxes;
    // The reminder file of the test, as the program's own would be: handed to `thread`, and
    // shown in the frame as the program's own is.
    store::ReminderStore reminders;
    core::Thread thread{1, 0};
};

// The contents of a message box as one line: "caption|text".
QString boxLine(const runtime::MessageBoxRequest& box);

} // namespace vocalert::testing
