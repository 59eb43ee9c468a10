// The warning catalogue: every entry composes a whole box; the texts, the error
// description and text 1 in lower case are filled in as the message says; the entries
// with two forms choose by their form or by the error; the warnings that end the
// application say so; a shown warning is the composed box.
#include "core/error_state.h"
#include "store/reminder_file.h"
#include "tests/support/run_task.h"
#include "tests/support/scripted_boxes.h"
#include "warnings/show_warning.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

using namespace vocalert;
using runtime::BoxIcon;
using vocalert::testing::runTaskFor;
using vocalert::testing::ScriptedBoxes;
using warnings::composeWarning;
using warnings::Warning;

namespace {

// Leaves the two driver fields empty, so a description built from this error uses the runtime's
// text and code: errorOf(5) reads "Access Denied (5)".
core::CurrentError errorOf(int code) {
    return {code, core::errorTextFor(code), {}, {}};
}

// Carries two descriptions at once: the runtime's text for code 90 and the driver's own code and
// text. The tests below expect the driver's pair to win, so "5" with "database is locked" must
// read "database is locked (5)".
core::CurrentError driverError(const QString& code, const QString& text) {
    return {int(core::ErrorCode::DriverError), core::errorTextFor(90), code, text};
}

const core::CurrentError AccessDenied = errorOf(5);
// Text 1 is padded like a fixed-length field, 8 letters and 22 blanks, and text 2 ends in one
// blank. Without this padding the trimming checks below would pass even if nothing were trimmed.
const warnings::WarningTexts Texts = {QStringLiteral("REMINDER") + QString(22, QLatin1Char(' ')),
                                      QStringLiteral("Two "), QStringLiteral("Three")};

// Casts the numbers 1 to WarningCount, so the enumerators must run from 1 without gaps. A new
// entry is covered by the tests over all warnings as soon as WarningCount includes it.
std::vector<Warning> allWarnings() {
    std::vector<Warning> all;
    for (int number = 1; number <= warnings::WarningCount; ++number) {
        all.push_back(Warning(number));
    }
    return all;
}

class EveryEntry : public ::testing::TestWithParam<Warning> {};

TEST_P(EveryEntry, ComposesAWholeBoxWithEveryPieceFilled) {
    // No form is handed over here, so the entries with several forms must also compose a whole box
    // without one.
    const auto composed = composeWarning(GetParam(), Texts, AccessDenied);
    EXPECT_FALSE(composed.box.caption.isEmpty());
    EXPECT_FALSE(composed.box.text.isEmpty());
    EXPECT_NE(composed.box.icon, BoxIcon::None);
    // No piece is left as written, and no text keeps its trailing blanks.
    EXPECT_FALSE(composed.box.text.contains(QLatin1Char('{'))) << composed.box.text.toStdString();
    // Two blanks are looked for because one is legitimate: a trimmed text followed by " must be"
    // leaves a single blank. A second blank could only come from padding that was kept.
    EXPECT_FALSE(composed.box.text.contains(QStringLiteral("REMINDER  ")))
        << composed.box.text.toStdString();
    // Text 2 is followed by " and" in the range message, so an untrimmed "Two " would show up as
    // "Two  and".
    EXPECT_FALSE(composed.box.text.contains(QStringLiteral("Two  ")))
        << composed.box.text.toStdString();
    // The default is one of the box's buttons (7 alone has none).
    if (GetParam() == Warning::RecordReadError) {
        EXPECT_EQ(composed.box.defaultButton, runtime::Button::None);
    } else {
        EXPECT_TRUE(composed.box.buttons.has(composed.box.defaultButton));
    }
    // A message that reports the error reports the one handed over.
    if (composed.box.text.contains(QStringLiteral("Error"))) {
        // The check is triggered by the mere word "Error" in the text. FileHasNoText is let
        // through because its wording need not carry the description of the error.
        EXPECT_TRUE(composed.box.text.contains(QStringLiteral("Access Denied (5)")) ||
                    GetParam() == Warning::FileHasNoText)
            << composed.box.text.toStdString();
    }
}

TEST_P(EveryEntry, ShowsItsComposedBoxAndReturnsTheButton) {
    // Must exist before the warning is shown: it records the box and answers it, so the task can
    // finish without a user.
    ScriptedBoxes boxes;
    const auto composed = composeWarning(GetParam(), Texts, AccessDenied);
    const auto button = runTaskFor(warnings::showWarning(GetParam(), Texts, AccessDenied));
    // An assertion rather than an expectation, since the lines below read the last box and need
    // one to be there. It also catches an entry that shows two boxes.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, composed.box.text);
    EXPECT_EQ(boxes.last().caption, composed.box.caption);
    EXPECT_EQ(boxes.last().icon, composed.box.icon);
    EXPECT_EQ(boxes.last().buttons, composed.box.buttons);
    EXPECT_EQ(boxes.last().defaultButton, composed.box.defaultButton);
    // The scripted answer is the default button (OK when there is none); showing never
    // ends the application, whatever the entry says.
    EXPECT_EQ(button, composed.box.defaultButton != runtime::Button::None
                          ? composed.box.defaultButton
                          : runtime::Button::Ok);
}

// The suffix is the warning's number, so a failure in W7 points at entry 7. GoogleTest wants these
// names unique and made of letters, digits and underscores, which a number after "W" satisfies.
INSTANTIATE_TEST_SUITE_P(Warnings, EveryEntry, ::testing::ValuesIn(allWarnings()),
                         [](const auto& info) { return "W" + std::to_string(int(info.param)); });

// The error may be left out for messages that do not mention it; an empty one is then composed in.
QString textOf(Warning warning, const warnings::WarningTexts& texts,
               const core::CurrentError& error = {}) {
    return composeWarning(warning, texts, error).box.text;
}

} // namespace

TEST(WarningFilling, TextsGoInWithoutTrailingBlanksInTheirPlaces) {
    // Each text lands in the place of its number: 1 is the field, 2 the lower bound, 3 the upper
    // bound. The 22 blanks of text 1 are gone before "must be".
    EXPECT_EQ(textOf(Warning::ValueOutOfRange, Texts),
              QStringLiteral("The value of REMINDER must be between Two and Three."));
    // Pieces are joined with nothing between them: no blank is added around a text.
    EXPECT_EQ(textOf(Warning::FileCreationNotAllowed, Texts),
              QStringLiteral("The File REMINDERwas not found, and creation of the file is not "
                             "allowed.  Press OK to end this application."));
    EXPECT_EQ(textOf(Warning::DuplicateKey, Texts),
              QStringLiteral("Adding this record creates a duplicate entry for the key:REMINDER"));
    // A text that is missing is empty.
    EXPECT_EQ(textOf(Warning::ValueOutOfRange, {QStringLiteral("x")}),
              QStringLiteral("The value of x must be between  and ."));
}

TEST(WarningFilling, TextsAreInsertedAsTheyAre) {
    // Text 1 is itself a placeholder. Replacing the pieces one after another over the growing
    // string would turn it into text 2; the filling has to go over the message once and leave
    // inserted text alone. The tags show that nothing is escaped or removed either.
    EXPECT_EQ(textOf(Warning::ValueOutOfRange, {QStringLiteral("{2}"), QStringLiteral("<b>x</b>")}),
              QStringLiteral("The value of {2} must be between <b>x</b> and ."));
}

TEST(WarningFilling, TheErrorIsDescribedByTheRuntimesTextAndCode) {
    // The form is the text, one blank, then the code in parentheses.
    EXPECT_EQ(warnings::errorDescription(AccessDenied), QStringLiteral("Access Denied (5)"));
    EXPECT_EQ(textOf(Warning::FileAccessError, Texts, AccessDenied),
              QStringLiteral("File (REMINDER) could not be opened.  Error: Access Denied (5)."));
    // An error handed over by its code alone gets the runtime's text for it.
    EXPECT_EQ(warnings::errorDescription({33, {}, {}, {}}),
              QStringLiteral("Record Not Available (33)"));
}

TEST(WarningFilling, ADriverErrorIsDescribedByTheDriversTextAndCode) {
    // Both driver fields arrive padded and are trimmed before they are joined; otherwise the
    // result would be "database is locked    (5  )".
    const auto locked = driverError(QStringLiteral("5  "), QStringLiteral("database is locked   "));
    EXPECT_EQ(warnings::errorDescription(locked), QStringLiteral("database is locked (5)"));
    EXPECT_EQ(
        textOf(Warning::FileAccessError, {QStringLiteral("REMINDER")}, locked),
        QStringLiteral("File (REMINDER) could not be opened.  Error: database is locked (5)."));
}

TEST(WarningFilling, TheDescriptionIsCutAt150CharactersAndTrimmedAgain) {
    // 145 characters, blanks, more: the cut falls inside the blanks, which then go.
    const core::CurrentError error = {47,
                                      QString(145, QLatin1Char('x')) +
                                          QString(10, QLatin1Char(' ')) + QStringLiteral("tail"),
                                      {},
                                      {}};
    // The cut keeps the 145 letters and the first 5 of the 10 blanks, which makes 150; "tail" and
    // the code fall away. The size shows that the description itself keeps those blanks.
    EXPECT_EQ(warnings::errorDescription(error).size(), 150);
    // The second trim happens when the description is put into the message: the 5 blanks go, and
    // the full stop follows the last letter directly.
    EXPECT_EQ(textOf(Warning::FileAccessError, {QStringLiteral("REMINDER")}, error),
              QStringLiteral("File (REMINDER) could not be opened.  Error: ") +
                  QString(145, QLatin1Char('x')) + QLatin1Char('.'));
}

// The driver's text and code are shown whole: a server's message is often long, and the
// SQLSTATE at its end is what tells one failure from another.
struct WholeCase {
    // Doubles as the suffix of the test's name, so it may hold only letters, digits and
    // underscores and must differ from case to case.
    const char* name;
    Warning warning;
    const char* code;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// WholeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const WholeCase& c, std::ostream* os) {
    *os << c.name;
}

class DriverDescription : public ::testing::TestWithParam<WholeCase> {};

// The limit of 150 characters that holds for the runtime's texts must not touch the driver's. The
// expected string uses the case's text unchanged, so a case must not begin or end in blanks.
TEST_P(DriverDescription, IsShownWholeWithItsCode) {
    const WholeCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const auto error = driverError(QString::fromLatin1(c.code), text);
    const QString described =
        text + QStringLiteral(" (") + QLatin1String(c.code) + QLatin1Char(')');
    EXPECT_EQ(warnings::errorDescription(error), described);
    const QString box = textOf(c.warning, {QStringLiteral("REMINDER")}, error);
    // Only containment is checked, because each warning wraps the description in wording of its
    // own.
    EXPECT_TRUE(box.contains(described)) << qPrintable(box);
}

// The cases cover what could be damaged on the way: line breaks and tabs inside a message, and
// length. LongerThanABuffer has 158 characters before its code, so a cut at 150 would lose the end
// of the text and the code. The short text is the plain case beside them.
INSTANTIATE_TEST_SUITE_P(
    Messages, DriverDescription,
    ::testing::Values(
        WholeCase{"TooManyClients", Warning::FileAccessError, "53300",
                  "connection to server at \"office-server.example.org\" (192.168.10.20), port "
                  "5432 failed: FATAL:  sorry, too many clients already"},
        WholeCase{"LostOnRetrieval", Warning::RecordRetrieval, "08006",
                  "FATAL:  terminating connection due to administrator command\nserver closed "
                  "the connection unexpectedly\n\tThis probably means the server "
                  "terminated abnormally\n\tbefore or while processing the request."},
        WholeCase{"LongerThanABuffer", Warning::ProcessError, "57014",
                  "canceling statement due to user request; "
                  "the statement ran longer than the station allows and was ended by the "
                  "server before it wrote anything of the reminder"},
        WholeCase{"ShortFileDriverText", Warning::FileAccessError, "5", "database is locked"}),
    [](const ::testing::TestParamInfo<WholeCase>& info) { return std::string(info.param.name); });

TEST(WarningFilling, NothingIsReadFromTheCurrentError) {
    // What a box says is what the caller handed over, whatever the current error is when
    // it is composed or while it waits.
    core::setError(33);
    // The current error is 33 at this point, yet the box must speak of 5, the error handed over.
    EXPECT_EQ(textOf(Warning::RecordRetrieval, {QStringLiteral("REMINDER")}, AccessDenied),
              QStringLiteral("Error: (Access Denied (5)) attempting to access a record from the "
                             "REMINDER file.  Returning to previous window."));
    ScriptedBoxes boxes;
    // Keeps the box waiting for a while, so that the task cannot be over as soon as it starts.
    boxes.setDelayMs(20);
    // This overload takes the error before the texts. The current error is 33 now, and that is the
    // value the warning has to keep.
    auto task = warnings::showWarning(Warning::RecordRetrieval, core::currentError(),
                                      QStringLiteral("REMINDER"));
    // Runs between the call and the answer. A task that looked up the current error later, or kept
    // only a reference to it, would no longer describe 33.
    core::clearError();
    EXPECT_EQ(runTaskFor(std::move(task)), runtime::Button::Ok);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Error: (Record Not Available (33)) attempting to "
                                                "access a record from the REMINDER file.  "
                                                "Returning to previous window."));
}

TEST(WarningVariants, UpdateOperationErrorNamesAChangeByAnotherStationFor89And0) {
    // Two different texts are tried with each code and give the same sentence, which shows that
    // the error code picks the form and that text 1 is then not used.
    for (int code : {89, 0}) {
        EXPECT_EQ(textOf(Warning::UpdateOperationError,
                         {QStringLiteral("Record Changed by Another Station")}, errorOf(code)),
                  QStringLiteral("This record was changed by another station."))
            << code;
        EXPECT_EQ(
            textOf(Warning::UpdateOperationError, {QStringLiteral("REMINDER")}, errorOf(code)),
            QStringLiteral("This record was changed by another station."))
            << code;
    }
    // Any code such as 40 that is neither 89 nor 0 takes the long form, where text 1 becomes the
    // probable cause.
    EXPECT_EQ(textOf(Warning::UpdateOperationError, {QStringLiteral("REMINDER")}, errorOf(40)),
              QStringLiteral("An error (Creates Duplicate Key (40)) was experienced when "
                             "attempting to update a record from the file.  Probable Cause: "
                             "REMINDER."));
}

TEST(WarningVariants, ViewedFileEndAsksByDirection) {
    const auto down = composeWarning(Warning::ViewedFileEnd, warnings::SearchDirection::Down, {});
    EXPECT_EQ(down.box.caption, QStringLiteral("End of File Error"));
    EXPECT_EQ(down.box.text, QStringLiteral("The end of the viewed file was encountered.  Do you "
                                            "want to start again from the beginning?"));
    const auto up = composeWarning(Warning::ViewedFileEnd, warnings::SearchDirection::Up, {});
    EXPECT_EQ(up.box.caption, QStringLiteral("Beginning of File Error"));
    EXPECT_EQ(up.box.text, QStringLiteral("The beginning of the viewed file was encountered.  Do "
                                          "you want to start again from the end of the file?"));
    // The direction changes the caption and the question only; a caller can treat the answer alike
    // for both.
    EXPECT_EQ(up.box.buttons, down.box.buttons);
    EXPECT_EQ(up.box.defaultButton, runtime::Button::Yes);
}

TEST(WarningVariants, ProcessErrorNamesPutOrDelete) {
    // Text 1 stays empty because the form names the operation; the file's name is text 2. A caller
    // who puts the file first would get a message without it.
    const warnings::WarningTexts file = {{}, QStringLiteral("REMINDER")};
    const auto put =
        composeWarning(Warning::ProcessError, warnings::Process::Put, file, AccessDenied);
    EXPECT_EQ(put.box.caption, QStringLiteral("Process PUT Error"));
    EXPECT_EQ(put.box.text, QStringLiteral("An error was experienced when making changes to the "
                                           "REMINDER file.  Error: Access Denied (5)"));
    const auto del =
        composeWarning(Warning::ProcessError, warnings::Process::Delete, file, AccessDenied);
    EXPECT_EQ(del.box.caption, QStringLiteral("Process DELETE Error"));
    EXPECT_EQ(del.box.text, QStringLiteral("An error was experienced when deleting a record from "
                                           "the REMINDER file.  Error: Access Denied (5)"));
}

TEST(WarningVariants, TransactionFramingNamesTheTransactionInLowerCaseThenAsNamed) {
    const auto locked = driverError(QStringLiteral("5"), QStringLiteral("database is locked"));
    const warnings::WarningTexts file = {{}, QStringLiteral("REMINDER")};
    // One form fills two places: "update" in the middle of the sentence and "Update" at the start
    // of the next. The error here is a driver's, so its own text and code are quoted.
    EXPECT_EQ(
        composeWarning(Warning::TransactionFraming, warnings::Transaction::Update, file, locked)
            .box.text,
        QStringLiteral("Error: (database is locked (5)) attempting to frame the update "
                       "transaction on REMINDER.  Update transaction cancelled."));
    EXPECT_EQ(
        composeWarning(Warning::TransactionFraming, warnings::Transaction::Delete, file, locked)
            .box.text,
        QStringLiteral("Error: (database is locked (5)) attempting to frame the delete "
                       "transaction on REMINDER.  Delete transaction cancelled."));
}

TEST(WarningVariants, EachFormHasItsName) {
    // No form has an empty name. QString compares null and empty as equal, so either passes.
    EXPECT_EQ(warnings::variantName({}), QString());
    EXPECT_EQ(warnings::variantName(warnings::SearchDirection::Down), QStringLiteral("Down"));
    EXPECT_EQ(warnings::variantName(warnings::SearchDirection::Up), QStringLiteral("Up"));
    EXPECT_EQ(warnings::variantName(warnings::Process::Put), QStringLiteral("Put"));
    EXPECT_EQ(warnings::variantName(warnings::Process::Delete), QStringLiteral("Delete"));
    EXPECT_EQ(warnings::variantName(warnings::Transaction::Update), QStringLiteral("Update"));
    // The same name as the Process form above: a name identifies a form only together with its
    // warning.
    EXPECT_EQ(warnings::variantName(warnings::Transaction::Delete), QStringLiteral("Delete"));
}

TEST(WarningEnds, OnlyTheOpeningAndCreationFailuresEndTheApplication) {
    // The complete list of entries with an end message. Three different creation failures share
    // one message, so the message does not tell which warning was shown.
    const std::map<Warning, QString> ends = {
        {Warning::InvalidFile, QStringLiteral("Invalid File!")},
        {Warning::InvalidKey, QStringLiteral("Invalid Key!")},
        {Warning::KeyRebuildError, QStringLiteral("Error Rebuilding Key!")},
        {Warning::FileCreationError, QStringLiteral("File Creation Error!")},
        {Warning::CreatedFileOpenError, QStringLiteral("File Creation Error!")},
        {Warning::FileCreationNotAllowed, QStringLiteral("File Creation Error!")},
    };
    for (const Warning warning : allWarnings()) {
        const auto composed = composeWarning(warning, Texts, AccessDenied);
        const auto end = ends.find(warning);
        const QString expected = end != ends.end() ? end->second : QString();
        // Entries outside the map must have an empty end message, so a newly added ending warning
        // fails here until it is listed.
        EXPECT_EQ(composed.endMessage, expected) << int(warning);
        // Asks what happens when the user accepts the default button. InvalidKey has an end
        // message but is excepted, since its default is Yes, which goes on with the rebuild.
        EXPECT_EQ(composed.endsAfter(composed.box.defaultButton),
                  end != ends.end() && warning != Warning::InvalidKey)
            << int(warning);
    }
    // The key rebuild question ends the application only when answered No.
    const auto rebuild = composeWarning(Warning::InvalidKey, Texts);
    EXPECT_FALSE(rebuild.endsAfter(runtime::Button::Yes));
    EXPECT_TRUE(rebuild.endsAfter(runtime::Button::No));
    EXPECT_EQ(rebuild.box.buttons, runtime::ButtonsYesNo);
}

TEST(WarningCatalogue, DuplicateKeyNamesEachUniqueKeyByItsSortOrder) {
    // The key's description is handed over as text 1 and follows the colon without a blank, as the
    // message is written.
    const auto byId =
        composeWarning(Warning::DuplicateKey, {store::keyDescription(store::ReminderKey::Key1)});
    EXPECT_EQ(byId.box.caption, QStringLiteral("Duplicate Key Error"));
    EXPECT_EQ(byId.box.text, QStringLiteral("Adding this record creates a duplicate entry for the "
                                            "key:Sorted By WordID"));
    const auto byText =
        composeWarning(Warning::DuplicateKey, {store::keyDescription(store::ReminderKey::Key2)});
    EXPECT_EQ(byText.box.text, QStringLiteral("Adding this record creates a duplicate entry for "
                                              "the key:Sorted By Reminder"));
    // REM:DATEKEY allows duplicates: it has no name for the warning.
    EXPECT_TRUE(store::keyDescription(store::ReminderKey::DateKey).isEmpty());
}
