// What a failed save of a new reminder reports, for each way the write and the look-ups of
// the duplicated key can end. Every failure shows a box: a duplicate that neither look-up
// can name (they failed, or found nothing) is still reported.
#include "editor/insert_failure.h"
#include "warnings/warning_box.h"

#include <gtest/gtest.h>

using namespace vocalert;
using store::Result;
using store::Status;
using warnings::Warning;

namespace {

// The same duplicate-key status serves the first six rows; only the two look-up results beside it
// decide what the box says.
const Status Duplicate(core::ErrorCode::DuplicateKey);
// The composed text prints a driver status as its message followed by its code in parentheses, so
// this one appears as "database is locked (5)".
const Status Locked = Status::driver(QStringLiteral("5"), QStringLiteral("database is locked"));
const Status NotOpen(core::ErrorCode::FileNotOpen);
const Result<bool> Found = true;
const Result<bool> NotFound = false;

struct Row {
    const char* name;
    Status write;
    Result<bool> byText;
    Result<bool> byIdentifier;
    const char* caption;
    const char* text;
};

// GoogleTest finds this by argument-dependent look-up, so it must stay in the namespace of Row;
// without it a failing row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The rows fix an order of precedence. A key found by text or by identifier is named, even when
// the text look-up failed first. With nothing found, the error shown is that of a failed look-up,
// the text one before the identifier one: Locked and NotOpen together give "database is locked
// (5)". If neither look-up failed, the write's own status is shown.
const Row Rows[] = {
    {"TextTaken", Duplicate, Found, NotFound, "Duplicate Key Error",
     "Adding this record creates a duplicate entry for the key:Sorted By Reminder"},
    {"IdentifierTaken", Duplicate, NotFound, Found, "Duplicate Key Error",
     "Adding this record creates a duplicate entry for the key:Sorted By WordID"},
    {"IdentifierTakenAfterTheTextLookUpFailed", Duplicate, Locked, Found, "Duplicate Key Error",
     "Adding this record creates a duplicate entry for the key:Sorted By WordID"},
    {"BothLookUpsFailed", Duplicate, Locked, NotOpen, "Record Insert Error",
     "An error was experienced during the update of record.  Error: database is locked (5)."},
    {"OnlyTheIdentifierLookUpFailed", Duplicate, NotFound, NotOpen, "Record Insert Error",
     "An error was experienced during the update of record.  Error: File Not Open (37)."},
    {"NeitherFoundWhatTheWriteMet", Duplicate, NotFound, NotFound, "Record Insert Error",
     "An error was experienced during the update of record.  Error: Creates Duplicate Key (40)."},
    {"WriteFailedOtherwise", Locked, NotFound, NotFound, "Record Insert Error",
     "An error was experienced during the update of record.  Error: database is locked (5)."},
};

class InsertFailure : public ::testing::TestWithParam<Row> {};

TEST_P(InsertFailure, IsReported) {
    const Row& row = GetParam();
    // The report only picks the warning, its texts and the error; composing it as well lets the
    // rows compare the caption and wording of the finished box.
    const auto report = editor::insertFailureReport(row.write, row.byText, row.byIdentifier);
    const auto composed = warnings::composeWarning(report.warning, report.texts, report.error);
    EXPECT_EQ(composed.box.caption, QString::fromLatin1(row.caption));
    EXPECT_EQ(composed.box.text, QString::fromLatin1(row.text));
}

INSTANTIATE_TEST_SUITE_P(Saves, InsertFailure, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
