// Search through the viewer's lines, without windows: one row per case of direction, the
// questions at either end, whole words, case and the empty list.
#include "runtime/message_box.h"
#include "tests/support/run_task.h"
#include "tests/support/scripted_boxes.h"
#include "viewer/viewer_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace vocalert::viewer {
namespace {

// Stands in for the list box: the selected row and every row selected.
class RecordingSelection : public SearchableList {
public:
    // Rows count from 1, and 0 means that no row is selected.
    int selected = 0;
    std::vector<int> selections;
    int selectedRow() const override { return selected; }
    // Keeps the new row and also logs the call, so a test can tell a row selected once from one
    // selected again or by way of other rows.
    void selectRow(int row) override {
        selected = row;
        selections.push_back(row);
    }
};

const QString End = QStringLiteral("End of File Error");
const QString Beginning = QStringLiteral("Beginning of File Error");
constexpr runtime::Button Yes = runtime::Button::Yes;
constexpr runtime::Button No = runtime::Button::No;

// The rows below fill the first four members by position in braces and leave the rest to the
// defaults or to the helpers, so the order of these members must not change.
struct SearchCase {
    const char* name;
    QStringList lines;
    int selected;
    QString text;
    QString direction = QStringLiteral("Down");
    bool wholeWord = false;
    bool matchCase = false;
    std::vector<runtime::Button> answers; // to warning 29, in order
    // Counted from 1 like the list's rows. It stays at the starting row when the search finds
    // nothing and is answered with No.
    int expectSelected = 0;
    std::vector<QString> expectQuestions; // captions of the boxes shown
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SearchCase. With it a failed row is reported by its name rather than as a dump of its bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class SearchCases : public ::testing::TestWithParam<SearchCase> {};

// Runs one search from start to end and compares three things: where the selection ended, how
// often it was set, and which questions were asked in which order.
TEST_P(SearchCases, SelectsTheLineFoundAndAsksAtTheEnds) {
    const SearchCase& c = GetParam();
    testing::ScriptedBoxes boxes;
    // The answers are queued before the search starts, because it asks its questions while runTask
    // is running it.
    for (runtime::Button answer : c.answers) {
        boxes.answer(answer);
    }
    RecordingSelection list;
    list.selected = c.selected;
    SearchSettings settings;
    settings.searchText = c.text;
    settings.searchDirection = c.direction;
    settings.wholeWordOnly = c.wholeWord ? 1 : 0;
    settings.matchCase = c.matchCase ? 1 : 0;

    testing::runTask(Search(c.lines, list, settings));

    EXPECT_EQ(list.selected, c.expectSelected);
    // The limit is one and not exactly one, because a search that ends with No selects nothing at
    // all.
    EXPECT_LE(list.selections.size(), 1u) << "only the line found is selected";
    std::vector<QString> questions;
    for (const runtime::MessageBoxRequest& box : boxes.shown()) {
        questions.push_back(box.caption);
        EXPECT_EQ(box.buttons, runtime::ButtonsYesNo);
        EXPECT_EQ(box.defaultButton, Yes);
    }
    // Comparing whole vectors makes a missing, an extra or a wrongly ordered question fail alike.
    EXPECT_EQ(questions, c.expectQuestions);
}

// As rows these are apple 1, banana 2 and cherry 3, the numbers used in the cases below.
const QStringList Fruit{"apple pie", "banana split", "cherry tart"};

// Builds a one-line list searched downwards with nothing selected. A match ends on row 1 without a
// question; without a match the search reaches the end, asks once, and the answer No leaves row 0.
SearchCase wholeWordCat(const char* name, const char* line, bool matches) {
    SearchCase c{name, {QString::fromLatin1(line)}, 0, QStringLiteral("cat")};
    c.wholeWord = true;
    if (matches) {
        c.expectSelected = 1;
    } else {
        c.answers = {No};
        c.expectQuestions = {End};
    }
    return c;
}

// Takes the row by value, so a braced temporary can be completed and handed on within the list of
// cases.
SearchCase with(SearchCase c, const char* direction, std::vector<runtime::Button> answers,
                int expectSelected, std::vector<QString> questions) {
    c.direction = QString::fromLatin1(direction);
    c.answers = std::move(answers);
    c.expectSelected = expectSelected;
    c.expectQuestions = std::move(questions);
    return c;
}

// Works like wholeWordCat on one fixed line, but varies the text and the case setting and leaves
// whole words off.
SearchCase caseRow(const char* name, const char* text, bool matchCase, bool found) {
    SearchCase c{name, {"see readme.txt for help"}, 0, QString::fromLatin1(text)};
    c.matchCase = matchCase;
    if (found) {
        c.expectSelected = 1;
    } else {
        c.answers = {No};
        c.expectQuestions = {End};
    }
    return c;
}

// The first row shows the pattern: from row 3 of 3 nothing lies below, so the End question comes
// at once, Yes goes on with row 1, and "apple" is found there. The name generator returns the
// row's name, which must be unique in its suite and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Direction, SearchCases,
    ::testing::Values(
        with({"DownFromTheLastLineAsksAtOnceAndYesGoesOnWithLine1", Fruit, 3, "apple"}, "Down",
             {Yes}, 1, {End}),
        with({"UpFromTheFirstLineAsksAtOnceAndYesGoesOnWithTheLastLine", Fruit, 1, "cherry"}, "Up",
             {Yes}, 3, {Beginning}),
        with({"OnlyOccurrenceInTheLastLineIsFoundWithoutAQuestion",
              {"one", "two", "three", "the target"},
              1,
              "target"},
             "Down", {}, 4, {}),
        with({"NothingSelectedStartsWithLine1", Fruit, 0, "apple"}, "Down", {}, 1, {}),
        with({"NothingSelectedUpwardsAsksAtOnce", Fruit, 0, "banana"}, "Up", {Yes}, 2, {Beginning}),
        with({"UpwardsFindsTheNearestLineAbove", {"cat 1", "x", "cat 3", "y"}, 4, "cat"}, "Up", {},
             3, {}),
        with({"TheSelectedLineItselfIsLookedAtOnlyAfterGoingRound", Fruit, 2, "banana"}, "Down",
             {Yes}, 2, {End}),
        with({"NoLeavesTheSelectionWhereItWas", Fruit, 2, "kiwi"}, "Down", {No}, 2, {End}),
        with({"NotFoundAsksEachTimeItGoesRound", Fruit, 2, "kiwi"}, "Down", {Yes, Yes, No}, 2,
             {End, End, End}),
        with({"NotFoundUpwardsAsksAtTheBeginningEachTime", Fruit, 2, "kiwi"}, "Up", {Yes, No}, 2,
             {Beginning, Beginning}),
        with({"DirectionWithTrailingBlanksIsStillDown", Fruit, 1, "cherry"}, "Down  ", {}, 3, {}),
        with({"AnyDirectionOtherThanDownSearchesUp", Fruit, 3, "apple"}, "up", {}, 1, {})),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// Blanks and the ends of the line bound a word, while a parenthesis does not. Only the first
// occurrence is judged: in "concatenate cat" that is the one inside the longer word, so the line
// fails although "cat" follows on its own.
INSTANTIATE_TEST_SUITE_P(
    WholeWord, SearchCases,
    ::testing::Values(wholeWordCat("TheCatSatMatches", "the cat sat", true),
                      wholeWordCat("ConcatenateDoesNot", "concatenate", false),
                      wholeWordCat("CatInParenthesesDoesNot", "(cat)", false),
                      wholeWordCat("OnlyTheFirstOccurrenceCounts", "concatenate cat", false),
                      wholeWordCat("ALineThatEndsInCatMatches", "feed the cat", true),
                      wholeWordCat("ALineThatEndsInCatsDoesNot", "feed the cats", false),
                      wholeWordCat("CatAtTheStartMatches", "cat food", true),
                      wholeWordCat("TrailingBlanksAfterCatDoNotMatter", "the cat   ", true),
                      []() {
                          // Built as a match, so row 1 is expected, and then whole words are
                          // switched off; the same line fails in ConcatenateDoesNot above.
                          SearchCase c = wholeWordCat("WithoutWholeWordConcatenateMatches",
                                                      "concatenate", true);
                          c.wholeWord = false;
                          return c;
                      }()),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// In the row for "abcd" the first line, "abc", is one character short and is passed over, so row 2
// is selected. An empty list has nothing to look at between two questions, so Yes, Yes, No gives
// three of them.
INSTANTIATE_TEST_SUITE_P(
    Text, SearchCases,
    ::testing::Values(
        caseRow("MatchCaseOffFindsOtherCase", "README", false, true),
        caseRow("MatchCaseOnDoesNotFindOtherCase", "README", true, false),
        caseRow("MatchCaseOnFindsTheSameCase", "readme", true, true),
        with({"TextLongerThanTheRestOfALineIsNoMatch", {"abc", "xyz abcd"}, 0, "abcd"}, "Down", {},
             2, {}),
        with({"EmptySearchTextMatchesNoLine", Fruit, 0, ""}, "Down", {No}, 0, {End}),
        with({"EmptyListAsksAtOnceAndAgainAfterEachYes", {}, 0, "cat"}, "Down", {Yes, Yes, No}, 0,
             {End, End, End}),
        with({"EmptyListUpwardsAsksAtOnceAndAgainAfterEachYes", {}, 0, "cat"}, "Up", {Yes, No}, 0,
             {Beginning, Beginning})),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// With case ignored, the small accented letter has to be raised to its capital to equal the one in
// the search text. With case on, the same line no longer matches.
TEST(LineMatches, ComparesCharactersOutsidePlainLatinInUpperCase) {
    SearchSettings settings;
    settings.searchText = QStringLiteral("CAF\u00c9");
    EXPECT_TRUE(lineMatches(QStringLiteral("caf\u00e9 au lait"), settings));
    settings.matchCase = 1;
    EXPECT_FALSE(lineMatches(QStringLiteral("caf\u00e9 au lait"), settings));
}

TEST(LineMatches, ATextWithATrailingBlankMatchesAtTheEndOfALine) {
    // A line is compared as the list holds it: padded with blanks.
    SearchSettings settings;
    // The search text has four characters and the line ends after the third, so the padding
    // supplies the last one. In "cats" an s stands in that place.
    settings.searchText = QStringLiteral("cat ");
    EXPECT_TRUE(lineMatches(QStringLiteral("feed the cat"), settings));
    EXPECT_FALSE(lineMatches(QStringLiteral("feed the cats"), settings));
}

} // namespace
} // namespace vocalert::viewer
