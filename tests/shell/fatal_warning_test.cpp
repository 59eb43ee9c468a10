// The warnings that end the application end it after their box, with their message; the
// key rebuild question only when answered No; every other warning returns its button.
#include "core/error_state.h"
#include "shell/fatal_warning.h"
#include "tests/support/run_task.h"
#include "tests/support/scripted_boxes.h"

#include <gtest/gtest.h>

using namespace vocalert;
using vocalert::testing::runTaskFor;
using vocalert::testing::ScriptedBoxes;
using warnings::Warning;

namespace {

// One case: the warning to show, the button its scripted box gives, and a regular expression that
// the error output of the ending process must match.
struct Ending {
    Warning warning;
    runtime::Button answer;
    const char* endMessage;
};

// googletest finds this by the argument's namespace and prints it for a failing row instead of the
// raw bytes of the struct.
void PrintTo(const Ending& row, std::ostream* os) {
    *os << "warning " << int(row.warning);
}

// InvalidKey is the one row answered No, as Yes would return instead of ending. Three warnings
// share "File Creation Error!", so only the number in the test name tells their failures apart.
const Ending Endings[] = {
    {Warning::InvalidFile, runtime::Button::Ok, "Invalid File!"},
    {Warning::InvalidKey, runtime::Button::No, "Invalid Key!"},
    {Warning::KeyRebuildError, runtime::Button::Ok, "Error Rebuilding Key!"},
    {Warning::FileCreationError, runtime::Button::Ok, "File Creation Error!"},
    {Warning::CreatedFileOpenError, runtime::Button::Ok, "File Creation Error!"},
    {Warning::FileCreationNotAllowed, runtime::Button::Ok, "File Creation Error!"},
};

class FatalWarning : public ::testing::TestWithParam<Ending> {};

TEST_P(FatalWarning, EndsTheApplicationAfterItsBox) {
    // The child process starts the test program afresh and runs only this test, so it doesn't
    // depend on threads the parent already has.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Ending& row = GetParam();
    // The block runs in the child, so the boxes are scripted there. If showWarningOrEnd returned,
    // the child would not exit by itself and the check would fail.
    EXPECT_EXIT(
        {
            ScriptedBoxes boxes;
            boxes.answer(row.answer);
            runTaskFor(shell::showWarningOrEnd(row.warning, {5, core::errorTextFor(5), {}, {}},
                                               QStringLiteral("REMINDER")));
        },
        ::testing::ExitedWithCode(1), row.endMessage);
}

INSTANTIATE_TEST_SUITE_P(Warnings, FatalWarning, ::testing::ValuesIn(Endings),
                         [](const auto& info) {
                             // A test name may hold only letters, digits and underscores and must
                             // be unique, so each warning can have one row only.
                             return "W" + std::to_string(int(info.param.warning));
                         });

} // namespace

// The parameterised suite registers as Warnings/FatalWarning, so a plain TEST can reuse the name
// without mixing fixtures.
TEST(FatalWarning, TheKeyRebuildQuestionAnsweredYesReturns2) {
    ScriptedBoxes boxes;
    boxes.answer(runtime::Button::Yes);
    EXPECT_EQ(runTaskFor(shell::showWarningOrEnd(Warning::InvalidKey, {},
                                                 QStringLiteral("REMINDER.sqlite"))),
              runtime::Button::Yes);
    EXPECT_EQ(boxes.last().text, QStringLiteral("REMINDER.sqlite key file is invalid.  Do you want "
                                                "to rebuild the key?"));
}

TEST(FatalWarning, AWarningThatDoesNotEndReturnsItsButton) {
    ScriptedBoxes boxes;
    boxes.answer(runtime::Button::Ok);
    // The 5 given here must come back in brackets after its text.
    EXPECT_EQ(runTaskFor(shell::showWarningOrEnd(Warning::FileAccessError,
                                                 {5, core::errorTextFor(5), {}, {}},
                                                 QStringLiteral("REMINDER"))),
              runtime::Button::Ok);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("File (REMINDER) could not be opened.  Error: Access Denied (5)."));
}
