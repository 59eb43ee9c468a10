#pragma once
// The tests of the shell's opening of REMINDER (shell/reminder_opening.h) on the test's
// own store: acquired and released through the shell as the procedures do, and shown in
// the frame as the program's own store is.

#include "tests/support/store_fixture.h"

namespace vocalert::testing {

class OpeningTest : public StoreTest {
protected:
    OpeningTest();

    // Acquires REMINDER through the shell (opening or creating it) and fails the test if
    // that showed a box.
    void acquire() override;
    // Releases every use, so the file is closed.
    void releaseAll() override;
};

} // namespace vocalert::testing
