// The Recurrence window's choice without the window: the rules it cannot show are kept as
// they are, and the preview says why a choice cannot be kept or where its series starts.
#include "editor/recurrence_choice.h"

#include <gtest/gtest.h>

using namespace vocalert;
using namespace vocalert::editor;

namespace {

// 5 January 2027 is a Tuesday, and the expected dates and notes below are worked out from that
// weekday and from 21:12.
const RecurrenceStart Tuesday{QDate(2027, 1, 5), QTime(21, 12)};

class OtherRules : public ::testing::TestWithParam<const char*> {};

// The rule has to come back character for character, so even the order of its parts must survive:
// "WKST=SU;BYDAY=MO" may not return as "BYDAY=MO;WKST=SU".
TEST_P(OtherRules, ARuleWithoutControlsIsKeptAsItWasWritten) {
    const QString text = QString::fromLatin1(GetParam());
    const RecurrenceChoice choice = choiceOfRule(text, Tuesday.date);
    EXPECT_EQ(choice.repeat, RepeatKind::Other);
    EXPECT_EQ(ruleText(choice), text);
    EXPECT_EQ(summaryOf(choice), QStringLiteral("Own rule"));
}

// The cases are named by index because the rule texts contain "=", ";" and ",", which GoogleTest
// does not accept in a test name.
INSTANTIATE_TEST_SUITE_P(Rules, OtherRules,
                         ::testing::Values("FREQ=MONTHLY;BYDAY=MO,TU", "FREQ=YEARLY;BYMONTH=3",
                                           "FREQ=WEEKLY;WKST=SU;BYDAY=MO", "FREQ=DAILY;BYDAY=MO",
                                           "FREQ=MONTHLY;BYMONTHDAY=1,15", "FREQ=MONTHLY;BYDAY=5MO",
                                           "FREQ=DAILY;COUNT=2;UNTIL=20270101"),
                         [](const auto& info) { return "Rule" + std::to_string(info.index); });

// The days array starts on Monday, so Friday is index 4, while weekday uses Qt's numbering from 1,
// where Friday is 5. The 29th is the last Friday of the month and gives week -1; the 12th is the
// second Tuesday and gives 2.
TEST(RecurrenceChoice, TheDefaultsFollowTheFormsDate) {
    const RecurrenceChoice choice = choiceStartingOn(QDate(2027, 1, 29)); // the last Friday
    EXPECT_EQ(choice.repeat, RepeatKind::None);
    EXPECT_EQ(choice.days, (std::array<bool, 7>{false, false, false, false, true, false, false}));
    EXPECT_EQ(choice.monthDay, 29);
    EXPECT_EQ(choice.weekOfMonth, -1);
    EXPECT_EQ(choice.weekday, 5);
    EXPECT_EQ(choiceStartingOn(QDate(2027, 1, 12)).weekOfMonth, 2);
    EXPECT_EQ(ruleText(choice), QString());
}

// No recurrence is a valid choice: it is keepable although it carries no rule, so callers cannot
// take a missing rule for a refusal.
TEST(RecurrencePreview, NoneShowsNothingAndCanBeKept) {
    const RecurrencePreview preview = previewOf(choiceStartingOn(Tuesday.date), Tuesday, 5);
    EXPECT_TRUE(preview.keepable);
    EXPECT_FALSE(preview.rule.has_value());
    EXPECT_TRUE(preview.occurrences.empty());
}

TEST(RecurrencePreview, RecurringNeedsAFirstDate) {
    RecurrenceChoice choice = choiceStartingOn(QDate());
    choice.repeat = RepeatKind::Daily;
    const RecurrencePreview preview = previewOf(choice, {QDate(), QTime(9, 0)}, 5);
    EXPECT_FALSE(preview.keepable);
    EXPECT_TRUE(preview.occurrences.empty());
    EXPECT_TRUE(preview.note.startsWith(QStringLiteral("Recurring needs a first date")));
}

// The days are cleared by hand because the defaults have already ticked the weekday of the start
// date, here Tuesday.
TEST(RecurrencePreview, WeeklyNeedsADay) {
    RecurrenceChoice choice = choiceStartingOn(Tuesday.date);
    choice.repeat = RepeatKind::Weekly;
    choice.days = {};
    const RecurrencePreview preview = previewOf(choice, Tuesday, 5);
    EXPECT_FALSE(preview.keepable);
    EXPECT_EQ(preview.note, QStringLiteral("Tick the days of the week it plays on."));
}

// The end date is inclusive. Ending on the 4th, a day before the start, leaves nothing to play and
// is refused; ending on the 5th leaves exactly one occurrence, the 5th at 21:12.
TEST(RecurrencePreview, AnEndBeforeTheFirstOccurrenceIsRefused) {
    RecurrenceChoice choice = choiceStartingOn(Tuesday.date);
    choice.repeat = RepeatKind::Daily;
    choice.end = EndKind::OnDate;
    choice.until = QDate(2027, 1, 4);
    const RecurrencePreview preview = previewOf(choice, Tuesday, 5);
    EXPECT_FALSE(preview.keepable);
    EXPECT_EQ(preview.note, QStringLiteral("The rule ends before it would ever play."));
    // Its last day is a day it plays on.
    choice.until = Tuesday.date;
    const RecurrencePreview lastDay = previewOf(choice, Tuesday, 5);
    ASSERT_EQ(lastDay.occurrences.size(), 1u);
    EXPECT_EQ(lastDay.occurrences.front(), (store::WallMoment{Tuesday.date, QTime(21, 12)}));
}

// The start date is a Tuesday but only Fridays are ticked, so the three occurrences are the 8th,
// 15th and 22nd. Had the 5th used up one of the count, the last would be the 15th. The preview
// limit of 5 is above the count and cuts nothing off.
TEST(RecurrencePreview, ACountCountsFromTheFirstOccurrenceNotTheFormsDate) {
    RecurrenceChoice choice = choiceStartingOn(Tuesday.date);
    choice.repeat = RepeatKind::Weekly;
    choice.days = {false, false, false, false, true, false, false}; // Fridays
    choice.end = EndKind::AfterCount;
    choice.count = 3;
    const RecurrencePreview preview = previewOf(choice, Tuesday, 5);
    ASSERT_TRUE(preview.keepable);
    ASSERT_EQ(preview.occurrences.size(), 3u);
    EXPECT_EQ(preview.occurrences.front().date, QDate(2027, 1, 8));
    EXPECT_EQ(preview.occurrences.back().date, QDate(2027, 1, 22));
    EXPECT_EQ(preview.note,
              QStringLiteral("The reminder moves to its first occurrence, Fri 1/8/27."));
}

// A daily rule without an end would go on indefinitely; the last argument of previewOf cuts the
// preview to 2 occurrences. A missing time changes the note but not the dates listed.
TEST(RecurrencePreview, WithoutATimeItSaysTheReminderWillNotPlay) {
    RecurrenceChoice choice = choiceStartingOn(Tuesday.date);
    choice.repeat = RepeatKind::Daily;
    const RecurrencePreview preview = previewOf(choice, {Tuesday.date, std::nullopt}, 2);
    ASSERT_EQ(preview.occurrences.size(), 2u);
    EXPECT_EQ(preview.note, QStringLiteral("No time entered: it will not play until one is."));
}

} // namespace
