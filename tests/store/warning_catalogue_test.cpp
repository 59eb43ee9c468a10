// The warning catalogue: every entry's text, caption, icon, buttons and default; the error
// description; the choices of 15, 29, 31 and 34; the warnings that end the application.
#include "runtime/error_state.h"
#include "store/reminder_file.h"
#include "store/warnings.h"
#include "tests/support/run_task.h"
#include "tests/support/scripted_boxes.h"

#include <gtest/gtest.h>

using namespace vocalert;
using runtime::BoxIcon;
using store::ShowWarning;
using vocalert::testing::runTaskFor;
using vocalert::testing::ScriptedBoxes;

namespace {

// One row drives both parameterised tests below: composing the warning without showing it, and
// showing it through ShowWarning. Texts are compared character for character, so the double blanks
// between sentences count too.
struct Row {
    // Also becomes the test's name suffix, so two rows must not share a number: GoogleTest aborts
    // the run on a duplicate parameter name.
    int number;
    const char* caption;
    BoxIcon icon;
    // A sum of button values. In each row a default other than 0 is one of its parts: 70 is 64 + 4
    // + 2, with default 64 for warning 16 and default 4 for warning 33.
    int buttons;
    // 0 means that no button is the default. Only warning 7 has it, and its box is then expected
    // to return 1.
    int defaultButton;
    const char* text;
    const char* endMessage; // nullptr: the warning returns its button
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row.
// Without it a failure would print the row as raw bytes instead of its number.
void PrintTo(const Row& row, std::ostream* os) {
    *os << "warning " << row.number;
}

constexpr auto Ex = BoxIcon::Exclamation;
constexpr auto Qu = BoxIcon::Question;

// Shown with the error "Access Denied (5)" and the texts "REMINDER" (padded with blanks),
// "Two " and "Three".
const Row Rows[] = {
    {1, "Invalid File", Ex, 1, 1,
     "Error: (Access Denied (5)) accessing REMINDER.  Press OK to end this application.",
     "Invalid File!"},
    {2, "Invalid Key", Qu, 6, 2, "REMINDER key file is invalid.  Do you want to rebuild the key?",
     "Invalid Key!"},
    {3, "Key Rebuild Error", Ex, 1, 1,
     "Error: (Access Denied (5)) repairing key for REMINDER.  Press OK to end this application.",
     "Error Rebuilding Key!"},
    {4, "File Creation Error", Ex, 1, 1,
     "Error: (Access Denied (5)) creating REMINDER.  Press OK to end this application.",
     "File Creation Error!"},
    {5, "File Creation Error", Ex, 1, 1,
     "Error: (Access Denied (5)) opening created file:REMINDER.  Press OK to end this "
     "application.",
     "File Creation Error!"},
    {6, "Procedure not defined", Ex, 1, 1, "The Procedure REMINDER has not been defined.", nullptr},
    {7, "Record Read Error", Ex, 1, 0,
     "Unable to read keyed record.  Error: Access Denied (5).  Insert Aborted", nullptr},
    {8, "Range Error", Ex, 1, 1, "The value of REMINDER must be lower than Two.", nullptr},
    {9, "Range Error", Ex, 1, 1, "The value of REMINDER must be higher than Two.", nullptr},
    {10, "Range Error", Ex, 1, 1, "The value of REMINDER must be between Two and Three.", nullptr},
    {11, "Field Contents Error", Ex, 1, 1, "The value for REMINDER must be found in the Two file.",
     nullptr},
    {12, "Referential Integrity Update Error", Ex, 1, 1,
     "This record is referenced from the file REMINDER.  Linking field(s) have been restricted "
     "from change and have been reset to original values.",
     nullptr},
    {13, "Referential Integrity Delete Error", Ex, 1, 1,
     "This record is referenced from the file REMINDER.  This record cannot be deleted while "
     "these references exist.",
     nullptr},
    {14, "Record Insert Error", Ex, 1, 1,
     "An error was experienced during the update of record.  Error: Access Denied (5).", nullptr},
    {15, "Update Operation Error", Ex, 1, 1,
     "An error (Access Denied (5)) was experienced when attempting to update a record from the "
     "file.  Probable Cause: REMINDER.",
     nullptr},
    {16, "Record Update Error", Ex, 70, 64,
     "An error was experienced changing this record.  Do you want to try to save again?", nullptr},
    {17, "Delete Operation Error", Ex, 1, 1,
     "An error (Access Denied (5)) was experienced when attempting to delete a record from the "
     "file REMINDER.",
     nullptr},
    {18, "Record Update Error", Ex, 70, 64,
     "An error was experienced deleting this record.  Do you want to try to save again?", nullptr},
    {19, "Invalid Request", Ex, 1, 1,
     "This procedure was called to insert a record, however inserts are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     nullptr},
    {20, "Invalid Request", Ex, 1, 1,
     "This procedure was called to change a record, however changes are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     nullptr},
    {21, "Invalid Request", Ex, 1, 1,
     "This procedure was called to delete a record, however deletions are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     nullptr},
    {22, "File Creation Not Allowed", Ex, 1, 1,
     "The File REMINDERwas not found, and creation of the file is not allowed.  Press OK to end "
     "this application.",
     "File Creation Error!"},
    {23, "Update Cancelled", Qu, 6, 4, "Are you sure you want to cancel?", nullptr},
    {24, "Duplicate Key Error", Ex, 1, 1,
     "Adding this record creates a duplicate entry for the key:REMINDER", nullptr},
    {25, "Auto Increment Error", Ex, 80, 64,
     "Attempts to automatically number this record have failed.  Error: Access Denied (5).",
     nullptr},
    {26, "File Load Error", Ex, 1, 1, "REMINDER File Load Error.  Error: Access Denied (5).",
     nullptr},
    {27, "Cancel Request", Qu, 65, 64, "Are you certain you want to stop loading REMINDER?",
     nullptr},
    {28, "File Load Error", Ex, 1, 1,
     "REMINDER File Load Error.  The file you've requested contains no text.", nullptr},
    {29, "Beginning of File Error", Qu, 6, 2,
     "The beginning of the viewed file was encountered.  Do you want to start again from the "
     "end of the file?",
     nullptr},
    {30, "File Access Error", Ex, 1, 1,
     "File (REMINDER) could not be opened.  Error: Access Denied (5).", nullptr},
    {31, "Process DELETE Error", Ex, 1, 1,
     "An error was experienced when deleting a record from the Two file.  Error: Access Denied "
     "(5)",
     nullptr},
    {32, "Confirm Delete", Qu, 65, 64,
     "You've selected to delete the highlighted record.  Press OK to confirm deletion of this "
     "record.",
     nullptr},
    {33, "Update Cancelled", Qu, 70, 4, "Do you want to save the changes to this record?", nullptr},
    {34, "Transaction Framing Error", Ex, 1, 1,
     "Error: (Access Denied (5)) attempting to frame the reminder transaction on Two.  REMINDER "
     "transaction cancelled.",
     nullptr},
    {35, "Record Retrieval Error", Ex, 1, 1,
     "Error: (Access Denied (5)) attempting to access a record from the REMINDER file.  "
     "Returning to previous window.",
     nullptr},
    {36, "View Open Error", Ex, 1, 1,
     "Error: (Access Denied (5)) attempting to open the current VIEW. Filter and Range Limits "
     "ignored.",
     nullptr},
};

// Eight letters and 22 blanks make a field of 30 characters. The expected texts have the blanks
// cut: warning 1 reads "accessing REMINDER." with the full stop directly after the name.
const QString Text1 = QStringLiteral("REMINDER") + QString(22, QLatin1Char(' '));
// The blank at the end checks that the second text is trimmed as well: warning 8 must end in
// "lower than Two." with nothing before the full stop.
const QString Text2 = QStringLiteral("Two ");
// Only warning 10 has a place for a third text: "between Two and Three."
const QString Text3 = QStringLiteral("Three");

// Each row is run once by each TEST_P of this fixture, so a new row in Rows is covered by both
// without further code.
class CatalogueEntry : public ::testing::TestWithParam<Row> {};

TEST_P(CatalogueEntry, ComposesItsBox) {
    const Row& row = GetParam();
    // The error is not an argument: composeWarning picks it up from the runtime's current error,
    // so it has to be set before the call. Code 5 gives the "Access Denied (5)" of the expected
    // texts.
    runtime::setError(5);
    const auto warning = store::composeWarning(row.number, Text1, Text2, Text3);
    // An ASSERT, not an EXPECT: the checks below dereference the optional, which is undefined when
    // the number has no entry.
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(warning->box.text, QString::fromLatin1(row.text));
    EXPECT_EQ(warning->box.caption, QString::fromLatin1(row.caption));
    EXPECT_EQ(warning->box.icon, row.icon);
    EXPECT_EQ(warning->box.buttons, row.buttons);
    EXPECT_EQ(warning->box.defaultButton, row.defaultButton);
    // For a row with nullptr, fromLatin1 gives a null QString, which equals an empty one. A
    // warning that returns its button must therefore have an empty end message.
    EXPECT_EQ(warning->endMessage, QString::fromLatin1(row.endMessage));
}

// Rows with an end message are run in a child process, because ShowWarning does not come back from
// them. The others are run here, and both the recorded box and the returned button are checked.
TEST_P(CatalogueEntry, ShowsItsBoxOrEndsTheApplication) {
    const Row& row = GetParam();
    if (row.endMessage != nullptr) {
        // "threadsafe" makes the death test start the test program afresh and run this test up to
        // the EXPECT_EXIT, rather than fork a process that may already have threads. GoogleTest
        // restores the flag after the test.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Warning 2 ends the application only when answered No.
        const int answer = row.number == 2 ? runtime::ButtonNo : runtime::ButtonOk;
        // The block runs in the child process, so the scripted boxes, the answer and the error are
        // set up inside it. The child must exit with code 1 and its error output must contain
        // endMessage. Warning 2 needs the explicit No: its default is 2, which is Yes, and with
        // that answer ShowWarning returns and the death test fails.
        EXPECT_EXIT(
            {
                ScriptedBoxes boxes;
                boxes.answer(answer);
                runtime::setError(5);
                runTaskFor(ShowWarning(row.number, Text1, Text2, Text3));
            },
            ::testing::ExitedWithCode(1), row.endMessage);
        // What follows expects a button back, which a warning that ends the application does not
        // give.
        return;
    }
    // Has to exist before ShowWarning runs, so that the box is recorded and answered here instead
    // of waiting for a user.
    ScriptedBoxes boxes;
    runtime::setError(5);
    const auto button = runTaskFor(ShowWarning(row.number, Text1, Text2, Text3));
    // Stops the test when no box was shown, because the checks below read the last one. It also
    // catches a warning that shows its box twice.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, QString::fromLatin1(row.text));
    EXPECT_EQ(boxes.last().caption, QString::fromLatin1(row.caption));
    EXPECT_EQ(boxes.last().icon, row.icon);
    EXPECT_EQ(boxes.last().buttons, row.buttons);
    EXPECT_EQ(boxes.last().defaultButton, row.defaultButton);
    // The scripted answer is the default button (OK when there is none).
    EXPECT_EQ(button, row.defaultButton != 0 ? row.defaultButton : 1);
}

// The name generator makes the suffix the warning's number, as in ComposesItsBox/W7. GoogleTest's
// default would be the row's index, which starts at 0 and so would be one less than the number.
INSTANTIATE_TEST_SUITE_P(Warnings, CatalogueEntry, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return "W" + std::to_string(info.param.number); });

QString textOf(int number, const QString& t1 = {}, const QString& t2 = {}) {
    const auto warning = store::composeWarning(number, t1, t2);
    return warning ? warning->box.text : QStringLiteral("<none>");
}

} // namespace

TEST(WarningCatalogue, DescriptionOfADriverErrorUsesTheDriversTextAndCode) {
    // Both values carry blanks at their end, and both must be trimmed before they are joined: "5
    // " and "database is locked   " give "database is locked (5)".
    runtime::setDriverError(QStringLiteral("5  "), QStringLiteral("database is locked   "));
    EXPECT_EQ(store::errorDescription(), QStringLiteral("database is locked (5)"));
    EXPECT_EQ(
        textOf(30, QStringLiteral("REMINDER")),
        QStringLiteral("File (REMINDER) could not be opened.  Error: database is locked (5)."));
}

TEST(WarningCatalogue, DescriptionIsCutAt150CharactersAndTrimmedAgain) {
    // 145 characters, blanks, more: the cut falls inside the blanks, which then go.
    runtime::setDriverError(QStringLiteral("26"), QString(145, QLatin1Char('x')) +
                                                      QString(10, QLatin1Char(' ')) +
                                                      QStringLiteral("tail"));
    // The description itself keeps its full 150 characters: the 145 letters and the first 5 of the
    // 10 blanks. The word "tail" and the code 26 lie beyond the cut. The 5 blanks go only when the
    // description is put into a warning, where the full stop follows the last letter.
    EXPECT_EQ(store::errorDescription().size(), 150);
    EXPECT_EQ(textOf(30, QStringLiteral("REMINDER")),
              QStringLiteral("File (REMINDER) could not be opened.  Error: ") +
                  QString(145, QLatin1Char('x')) + QLatin1Char('.'));
}

TEST(WarningCatalogue, Warning15NamesAChangeByAnotherStationForCodes89And0) {
    // With either code the first text has no influence: the same sentence must come out for the
    // phrase about another station and for a plain name. The code is streamed into each check,
    // because the loop would otherwise not tell which one failed.
    for (int code : {89, 0}) {
        runtime::setError(code);
        EXPECT_EQ(textOf(15, QStringLiteral("Record Changed by Another Station")),
                  QStringLiteral("This record was changed by another station."))
            << code;
        EXPECT_EQ(textOf(15, QStringLiteral("REMINDER")),
                  QStringLiteral("This record was changed by another station."))
            << code;
    }
    // The counterpart: another code, here 40, keeps the general sentence with the error's
    // description and the first text as the probable cause.
    runtime::setError(40);
    EXPECT_EQ(textOf(15, QStringLiteral("REMINDER")),
              QStringLiteral("An error (Creates Duplicate Key (40)) was experienced when "
                             "attempting to update a record from the file.  Probable Cause: "
                             "REMINDER."));
}

TEST(WarningCatalogue, Warning29AsksByDirection) {
    runtime::clearError();
    // The direction is recognised although it is padded with blanks. The table's row 29 passes
    // "REMINDER", which is neither direction, and gets the same box as "Up".
    const auto down = store::composeWarning(29, QStringLiteral("Down   "));
    EXPECT_EQ(down->box.caption, QStringLiteral("End of File Error"));
    EXPECT_EQ(down->box.text, QStringLiteral("The end of the viewed file was encountered.  Do you "
                                             "want to start again from the beginning?"));
    const auto up = store::composeWarning(29, QStringLiteral("Up"));
    EXPECT_EQ(up->box.caption, QStringLiteral("Beginning of File Error"));
    EXPECT_EQ(up->box.text, QStringLiteral("The beginning of the viewed file was encountered.  Do "
                                           "you want to start again from the end of the file?"));
}

TEST(WarningCatalogue, Warning31ChoosesPutOrDelete) {
    runtime::setError(5);
    // "Put" is recognised with its blanks, and the file's name is the second text. The table's row
    // 31 covers the other choice: its first text is "REMINDER", and the DELETE wording comes out.
    const auto put = store::composeWarning(31, QStringLiteral("Put  "), QStringLiteral("REMINDER"));
    EXPECT_EQ(put->box.caption, QStringLiteral("Process PUT Error"));
    EXPECT_EQ(put->box.text, QStringLiteral("An error was experienced when making changes to the "
                                            "REMINDER file.  Error: Access Denied (5)"));
}

TEST(WarningCatalogue, Warning34NamesTheTransactionInLowerCaseThenAsGiven) {
    runtime::setDriverError(QStringLiteral("5"), QStringLiteral("database is locked"));
    // The first text is used twice: in lower case in the middle of the first sentence, and
    // unchanged at the start of the second. "Update" gives "the update transaction" and then
    // "Update transaction cancelled."
    EXPECT_EQ(textOf(34, QStringLiteral("Update"), QStringLiteral("REMINDER")),
              QStringLiteral("Error: (database is locked (5)) attempting to frame the update "
                             "transaction on REMINDER.  Update transaction cancelled."));
    EXPECT_EQ(textOf(34, QStringLiteral("Delete"), QStringLiteral("REMINDER")),
              QStringLiteral("Error: (database is locked (5)) attempting to frame the delete "
                             "transaction on REMINDER.  Delete transaction cancelled."));
}

TEST(WarningCatalogue, TextsAreInsertedAsTheyAre) {
    runtime::clearError();
    // The first text looks like a placeholder. If the texts were filled in one after another over
    // the growing result, "{2}" could be replaced by the second text; it must stay as it is, and
    // so must the markup. The third text is not given, so nothing stands between "and " and the
    // full stop.
    EXPECT_EQ(textOf(10, QStringLiteral("{2}"), QStringLiteral("<b>x</b>")),
              QStringLiteral("The value of {2} must be between <b>x</b> and ."));
}

TEST(WarningCatalogue, ANumberWithoutAnEntryShowsNothing) {
    ScriptedBoxes boxes;
    // 0 and 37 lie just outside the catalogue's 1 to 36. The result 0 differs from the button
    // values the table expects, so a caller can tell that no box was answered.
    for (int number : {0, 37, -1}) {
        EXPECT_EQ(runTaskFor(ShowWarning(number, QStringLiteral("REMINDER"))), 0);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// The other half of warning 2, whose No answer is covered by the death test above: with Yes the
// application goes on and the caller gets the button's value.
TEST(WarningCatalogue, Warning2AnsweredYesReturns2) {
    ScriptedBoxes boxes;
    boxes.answer(runtime::ButtonYes);
    EXPECT_EQ(runTaskFor(ShowWarning(2, QStringLiteral("REMINDER.sqlite"))), 2);
    EXPECT_EQ(boxes.last().text, QStringLiteral("REMINDER.sqlite key file is invalid.  Do you want "
                                                "to rebuild the key?"));
}

TEST(WarningCatalogue, TheErrorIsReadBeforeTheBoxIsShown) {
    // A box that waits while another window's operation changes the error still shows the
    // error of the failed operation.
    ScriptedBoxes boxes;
    // The delay keeps the box open for a while, so the task has to wait in the event loop and
    // cannot finish inside the call to ShowWarning.
    boxes.setDelayMs(20);
    runtime::setError(33);
    // A QCoro task starts running when it is called, up to its first suspension, so the error 33
    // can be read here. If it were read only once the loop runs, the clearError below would
    // already have removed it and the text would differ.
    auto task = ShowWarning(35, QStringLiteral("REMINDER"));
    runtime::clearError();
    // The task is moved because a QCoro::Task cannot be copied.
    const auto button = runTaskFor(std::move(task));
    EXPECT_EQ(button, 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Error: (Record Not Available (33)) attempting to "
                                                "access a record from the REMINDER file.  "
                                                "Returning to previous window."));
}

TEST(WarningCatalogue, Warning24NamesEachUniqueKeyByItsSortOrder) {
    runtime::clearError();
    // Ties two parts of the store together: what keyDescription returns is passed on as the
    // warning's first text and follows "key:" without a blank.
    const auto byId = store::composeWarning(24, store::keyDescription(store::ReminderKey::Key1));
    EXPECT_EQ(byId->box.caption, QStringLiteral("Duplicate Key Error"));
    EXPECT_EQ(byId->box.text, QStringLiteral("Adding this record creates a duplicate entry for the "
                                             "key:Sorted By WordID"));
    const auto byText = store::composeWarning(24, store::keyDescription(store::ReminderKey::Key2));
    EXPECT_EQ(byText->box.text, QStringLiteral("Adding this record creates a duplicate entry for "
                                               "the key:Sorted By Reminder"));
    // REM:DATEKEY allows duplicates: it has no name for the warning.
    EXPECT_TRUE(store::keyDescription(store::ReminderKey::DateKey).isEmpty());
}
