// Adding a reminder in the form: what Save writes, the text rules, Reset, and the blank and
// duplicate texts that keep the form open.
#include "tests/editor/form_fixture.h"
#include "tests/support/station/station.h"

#include "core/date_time.h"
#include "core/testing/test_clock.h"

#include <QTest>

using namespace vocalert;
using namespace vocalert::testing;
using namespace vocalert::editor;
using core::Request;
using core::Response;

namespace {

// The moment every test in this file runs at. Reset's test expects it in the fields as 12/22/26
// and 10:15AM.
const QDateTime Now(QDate(2026, 12, 22), QTime(10, 15, 30));

// Runs the form under a fixed clock, set once the base fixture is up. today() and now() are worked
// out from the same constant and not read from the clock, so expected dates and times do not shift
// while a test runs.
class InsertForm : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        core::setTestClock(Now, false);
    }
    static std::int32_t today() { return core::dayNumber(Now.date()); }
    static std::int32_t now() { return core::timeValue(Now.time()); }

    // Focus on a control, as a click into it gives.
    void focus(runtime::FieldId field) {
        // Selecting only asks for the focus; it arrives once the form has handled the request,
        // hence the wait. A failed assertion here leaves only this helper: the failure is
        // recorded, but the calling test goes on to its next line.
        form().select(field);
        ASSERT_TRUE(spinUntil([&] { return form().focusedField() == field; }))
            << "focus did not reach field " << field;
    }
};

} // namespace

// The scratch file starts without reminders, so the new one gets identifier 1. Only the text is
// entered; everything else checked below is what the form puts in by itself.
TEST_F(InsertForm, ANewReminderKeepsDateAndTimeZeroUntilTheyAreEntered) {
    startForm(Request::Insert);
    enterText(FieldWord, QStringLiteral("Daily, but never due"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    const auto saved = stored(1);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->date, 0);
    EXPECT_EQ(saved->time, 0);
    EXPECT_EQ(saved->mirroredDate, 0);
    EXPECT_EQ(saved->mirroredTime, 0);
    // Unlike date and time, the repeat count starts at 1 and not 0, and its mirrored copy starts
    // with it.
    EXPECT_EQ(saved->repeatNum, 1);
    EXPECT_EQ(saved->mirroredRepeatNum, 1);
    // The caller finds the new reminder by the buffer's key values.
    EXPECT_EQ(word(buffer()), QStringLiteral("Daily, but never due"));
    EXPECT_EQ(buffer().wordId, 1u);
}

TEST_F(InsertForm, OpensWithTheFocusInTheText) {
    startForm(Request::Insert);
    // form() returns only once the form has handled its opening, so the focus can be read at once
    // without a further wait.
    EXPECT_EQ(form().focusedField(), FieldWord);
}

// Saves twice from one form: first while another station holds the file locked, then with the lock
// gone. The form has to survive the first failure with its entries intact, since the text is not
// typed again.
TEST_F(InsertForm, AWriteThatFailsGivesWarning14AndTheFormStaysOpen) {
    startForm(Request::Insert);
    enterText(FieldWord, QStringLiteral("Saved at the second try"));
    Station locker;
    // The lock comes after the form has opened and taken the text. Opening an insert already
    // writes a blank reservation, and a lock held from the start would get in the way of that
    // write instead of Save's.
    ASSERT_TRUE(locker.start({QStringLiteral("lock"), QStringLiteral("60000")}));
    // Save must not be pressed before the station reports the lock, or the write could get in
    // first and succeed.
    ASSERT_TRUE(locker.waitForLine("locked"));
    click(FieldOk);
    // The wait is 15000 ms because the failing write may take a while to give up on the lock
    // before the box appears.
    ASSERT_TRUE(
        spinUntil([&] { return !boxes.lines().filter(u"Record Insert Error|").isEmpty(); }, 15000));
    // Only the start of the message is compared, as the error detail that follows "Error: "
    // depends on the failure.
    EXPECT_TRUE(boxes.lines()
                    .filter(u"Record Insert Error|")
                    .front()
                    .startsWith(QStringLiteral("Record Insert Error|An error was experienced "
                                               "during the update of record.  Error: ")));
    EXPECT_TRUE(spinUntil([&] { return form().focusedField() == FieldWord; }));
    EXPECT_FALSE(ended());
    // Ending the station gives up its lock, so the second Save can write.
    ASSERT_TRUE(locker.kill());

    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    // Still identifier 1: the second try fills the record reserved at the opening and does not add
    // another.
    EXPECT_EQ(word(*stored(1)), QStringLiteral("Saved at the second try"));
}

// Follows each entered value from its control into the file. The two-digit year 27 is taken as
// 2027, 9:30AM becomes the stored time value, and date, time and repeat count each appear a second
// time in the mirrored fields.
TEST_F(InsertForm, EnteredValuesAreSavedAndMirrored) {
    startForm(Request::Insert);
    enterText(FieldWord, QStringLiteral("Dentist"));
    enterText(FieldDate, QStringLiteral("1/15/27"));
    enterText(FieldTime, QStringLiteral("9:30AM"));
    enterText(FieldRepeatNum, QStringLiteral("3"));
    form().checkBox(FieldDeleteReminder)->click();
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    const auto saved = stored(1);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->date, core::dayNumber(QDate(2027, 1, 15)));
    EXPECT_EQ(saved->time, core::timeValue(QTime(9, 30)));
    EXPECT_EQ(saved->repeatNum, 3);
    EXPECT_EQ(saved->mirroredDate, saved->date);
    EXPECT_EQ(saved->mirroredTime, saved->time);
    EXPECT_EQ(saved->mirroredRepeatNum, 3);
    // The tick is stored as the character '1', not as the number 1.
    EXPECT_EQ(saved->deleteReminder[0], '1');
}

TEST_F(InsertForm, ResetWritesTodayAndNowAtOnceAndCancelStillLeavesNoRecord) {
    startForm(Request::Insert);
    enterText(FieldWord, QStringLiteral("Reset, then cancelled"));
    click(FieldReset);
    // The reserved record is in the file before Reset is pressed, with date 0. Waiting for its
    // mere presence would end too early, so the wait is for today's date.
    ASSERT_TRUE(spinUntil([&] {
        const auto reserved = stored(1);
        return reserved && reserved->date == today();
    })) << "Reset did not write the record";
    const auto written = stored(1);
    EXPECT_EQ(written->time, now());
    EXPECT_EQ(written->mirroredDate, today());
    EXPECT_EQ(written->mirroredTime, now());
    // Reset writes the whole record and not just the date and time: the text typed before it is in
    // the file too.
    EXPECT_EQ(word(*written), QStringLiteral("Reset, then cancelled"));
    EXPECT_EQ(text(FieldDate), QStringLiteral("12/22/26"));
    EXPECT_EQ(text(FieldTime), QStringLiteral("10:15AM"));

    // Cancel has to take out a record that Reset has already filled, not just an untouched
    // reservation.
    click(FieldCancel);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Cancelled);
    EXPECT_TRUE(storedIds().empty());
}

// One blank text: the suffix of the test's name and what is typed into the field.
struct BlankRow {
    const char* name;
    const char* text;
};

// Runs the blank text test once with nothing typed and once with five blanks, which must count as
// blank too.
class BlankText : public InsertForm, public ::testing::WithParamInterface<BlankRow> {};

TEST_P(BlankText, AtSaveKeepsTheFormOpenWithRecordAndPlayOff) {
    startForm(Request::Insert);
    // The Empty row types nothing, so it skips this step and goes to Save with the text as the
    // form opened it.
    if (*GetParam().text != 0) {
        // The text's rule sends the focus back to a text that is blank, left by Tab.
        focus(FieldWord);
        QWidget* entry = form().control(FieldWord)->widget();
        // Real key presses on the widget, so that the blanks are typed and Tab leaves the field as
        // a user would, which runs the text's rule.
        QTest::keyClicks(entry, QString::fromLatin1(GetParam().text));
        QTest::keyClick(entry, Qt::Key_Tab);
        ASSERT_TRUE(spinUntil([&] { return form().focusedField() == FieldWord; }));
    }
    EXPECT_FALSE(enabled(FieldRecord));
    EXPECT_FALSE(enabled(FieldPlay));
    // The focus is moved away first. If it still stood in the text, finding it there after Save
    // would prove nothing.
    focus(FieldTime);
    const auto before = boxes.shown().size();
    click(FieldOk);
    EXPECT_TRUE(spinUntil([&] { return form().focusedField() == FieldWord; }))
        << "the focus did not go back to the text";
    EXPECT_FALSE(enabled(FieldRecord));
    EXPECT_FALSE(enabled(FieldPlay));
    EXPECT_EQ(boxes.shown().size(), before) << "a blank text is no message";
    EXPECT_FALSE(ended());
    // Record 1 exists because the form reserved it at the opening. It must still be blank, so its
    // presence alone does not mean that Save wrote.
    const auto reserved = stored(1);
    ASSERT_TRUE(reserved.has_value());
    EXPECT_TRUE(store::wordIsBlank(*reserved)) << "nothing was saved";
}

INSTANTIATE_TEST_SUITE_P(Texts, BlankText,
                         ::testing::Values(BlankRow{"Empty", ""}, BlankRow{"OnlyBlanks", "     "}),
                         [](const auto& info) { return std::string(info.param.name); });

// One text that collides with the stored "Buy milk": the suffix of the test's name and the text
// typed.
struct DuplicateRow {
    const char* name;
    const char* text;
};

// Runs with the same text and with capitals only. Both must collide, so the reminder key takes no
// notice of case.
class DuplicateText : public InsertForm, public ::testing::WithParamInterface<DuplicateRow> {};

TEST_P(DuplicateText, GivesWarning24ForTheReminderKeyAndTheFormStaysOpen) {
    addReminder({.id = 1, .text = QStringLiteral("Buy milk")});
    startForm(Request::Insert);
    enterText(FieldWord, QString::fromLatin1(GetParam().text));
    click(FieldOk);
    const QString warning =
        QStringLiteral("Duplicate Key Error|Adding this record creates a duplicate entry for the "
                       "key:Sorted By Reminder");
    // lines() joins caption and text with a bar, so this compares the whole box, including the
    // name of the key that refused the record.
    ASSERT_TRUE(spinUntil([&] { return boxes.lines().contains(warning); }))
        << boxes.lines().join(u'\n').toStdString();
    EXPECT_TRUE(spinUntil([&] { return form().focusedField() == FieldWord; }));
    EXPECT_FALSE(ended());

    // The same form is used again: a text that is free replaces the refused one, and Save then
    // goes through.
    enterText(FieldWord, QStringLiteral("Buy bread"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    // The stored reminder holds identifier 1, so the form's record is 2. The refused attempt did
    // not use up that number, and the reminder it collided with is unchanged.
    ASSERT_TRUE(stored(2).has_value());
    EXPECT_EQ(word(*stored(2)), QStringLiteral("Buy bread"));
    EXPECT_EQ(word(*stored(1)), QStringLiteral("Buy milk"));
}

INSTANTIATE_TEST_SUITE_P(Texts, DuplicateText,
                         ::testing::Values(DuplicateRow{"SameText", "Buy milk"},
                                           DuplicateRow{"OtherCase", "BUY MILK"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InsertForm, EnterInTheTextMovesOnAndDoesNotPressSave) {
    startForm(Request::Insert);
    // Save is the default button, which Enter would normally press. Without this the test could
    // pass for the wrong reason.
    ASSERT_TRUE(form().control(FieldOk)->description().defaultButton);
    // Going to the time and back enters the text afresh, which runs the rule that turns Enter into
    // Tab.
    focus(FieldTime);
    focus(FieldWord);
    ASSERT_TRUE(spinUntil([&] { return form().enterActsAsTab(); }))
        << "the text's rule turns Enter into Tab";
    QWidget* entry = form().control(FieldWord)->widget();
    QTest::keyClicks(entry, QStringLiteral("Feed the cat"));
    QTest::keyClick(entry, Qt::Key_Return);
    // The text was taken and its rule moved the focus on to Record.
    ASSERT_TRUE(spinUntil([&] { return form().focusedField() == FieldRecord; }))
        << "focus is on field " << form().focusedField();
    // The text is no longer blank, so Record and Play become available, although nothing has been
    // saved.
    EXPECT_TRUE(enabled(FieldRecord));
    EXPECT_TRUE(enabled(FieldPlay));
    // The typed text is in the form's buffer while the file still holds the blank reservation.
    // Both checks together show that Enter took the text without saving it.
    EXPECT_EQ(word(buffer()), QStringLiteral("Feed the cat"));
    EXPECT_FALSE(ended());
    EXPECT_TRUE(store::wordIsBlank(*stored(1))) << "Enter saved the reminder";
    EXPECT_FALSE(form().enterActsAsTab()) << "the text rule ends Enter-as-Tab";

    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(word(*stored(1)), QStringLiteral("Feed the cat"));
}

// One answer to the "No Time" question, and whether the reminder is then saved without a time or
// the form stays open.
struct NoTimeRow {
    const char* name;
    runtime::Button answer;
    bool kept;
};

class NoTime : public InsertForm, public ::testing::WithParamInterface<NoTimeRow> {};

// A reminder without a time never plays: Save says so and asks before it keeps one.
TEST_P(NoTime, SaveAsksBeforeItKeepsAReminderThatNeverPlays) {
    // An answer given for a caption is used before the fixture's standing one, which would keep
    // the reminder in both rows.
    boxes.answer(QStringLiteral("No Time"), GetParam().answer);
    startForm(Request::Insert);
    // Waits for the window and lets the form handle the events of its opening before the text is
    // typed.
    form();
    settle();
    enterText(FieldWord, QStringLiteral("Feed the cat"));
    click(FieldOk);
    ASSERT_TRUE(spinUntil([&] {
        return boxes.lines().join(u'\n').contains(QStringLiteral("No Time|"));
    })) << "Save did not ask: "
        << boxes.lines().join(u'\n').toStdString();
    const auto& box = boxes.shown().back();
    EXPECT_TRUE(box.text.contains(QStringLiteral("never play"))) << box.text.toStdString();
    EXPECT_EQ(box.defaultButton, runtime::Button::No) << "Enter goes back to the form";
    // Answered Yes, the form ends and the record is saved with time 0; the rest of the test is for
    // the answer No.
    if (GetParam().kept) {
        ASSERT_TRUE(formEnds());
        EXPECT_EQ(response(), Response::Completed);
        EXPECT_EQ(stored(1)->time, 0);
        EXPECT_EQ(word(*stored(1)), QStringLiteral("Feed the cat"));
        return;
    }
    // Back in the form, in the time, and nothing written yet.
    ASSERT_TRUE(spinUntil([&] { return form().focusedField() == FieldTime; }))
        << "focus is on field " << form().focusedField();
    EXPECT_FALSE(ended());
    EXPECT_TRUE(store::wordIsBlank(*stored(1)));
    enterText(FieldTime, QStringLiteral("9:30AM"));
    // Counted after the first question. With 9:30AM entered the second Save must add no box, so
    // the number has to stay the same.
    const std::size_t asked = boxes.shown().size();
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(boxes.shown().size(), asked) << "asked again with a time";
    EXPECT_EQ(stored(1)->time, core::timeValue(QTime(9, 30)));
}

INSTANTIATE_TEST_SUITE_P(Saves, NoTime,
                         ::testing::Values(NoTimeRow{"Keep", runtime::Button::Yes, true},
                                           NoTimeRow{"GoBack", runtime::Button::No, false}),
                         [](const auto& info) { return std::string(info.param.name); });
