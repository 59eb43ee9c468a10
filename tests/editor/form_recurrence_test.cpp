// The Recurrence window through the form's real windows: each kind of rule as a person
// builds it (the rule kept, the occurrences shown), a rule shown again as it was written,
// the save of the record and its rule in one transaction, and the Change form's rule.
#include "tests/editor/form_fixture.h"

#include "core/date_time.h"
#include "core/testing/test_clock.h"
#include "editor/recurrence_window.h"
#include "store/side_tables.h"
#include "store/store_context.h"

#include <sqlite3.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace vocalert;
using namespace vocalert::testing;
using namespace vocalert::editor;
using core::Request;
using core::Response;

namespace {

const QDateTime Now(QDate(2027, 1, 4), QTime(10, 15, 30)); // a Monday

// Finds the window by its label. It may not be shown yet, so a caller that wants to use it also
// checks isShown(); a closed window is skipped, so null also serves as the sign that it has
// closed.
runtime::Window* recurrenceWindow() {
    for (runtime::Window* window : runtime::openWindows()) {
        if (window->description().label == RecurrenceWindowLabel && !window->isClosed()) {
            return window;
        }
    }
    return nullptr;
}

// The list counts its rows from 1, so the loop runs up to and including rowCount().
QStringList previewLines(runtime::Window& window) {
    runtime::ListControl* list = window.list(FieldPreview);
    QStringList lines;
    for (int row = 1; row <= list->rowCount(); ++row) {
        lines << list->rowText(row);
    }
    return lines;
}

// Adds to the form's fixture what the recurrence tests share: a clock fixed on a Monday, ways to
// open and close the window, and direct access to the rules beside the reminders. The helpers wait
// for the window to react, as it runs on the form's thread and not on the test's.
class RecurrenceForm : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        core::setTestClock(Now, false);
    }
    void TearDown() override {
        // A test that failed with the window open: the form waits for it to close.
        if (runtime::Window* window = recurrenceWindow()) {
            // Closing is posted as an event and waited for before the base teardown, so the form
            // is no longer held up when its own end is due.
            window->post(runtime::EventKind::CloseWindow);
            EXPECT_TRUE(spinUntil([] { return recurrenceWindow() == nullptr; }));
        }
        FormTest::TearDown();
    }

    // The Recurrence window the form's button opens.
    runtime::Window& openRecurrence() {
        click(FieldRecurrence);
        runtime::Window* window = nullptr;
        const bool shown = spinUntil([&] {
            // The pointer is set inside the wait, so after it `window` is the one that was found
            // showing.
            window = recurrenceWindow();
            return window != nullptr && window->isShown();
        });
        // The ASSERT macros return without a value and so cannot be used in a method that returns
        // a reference. Recording a failure and throwing ends the test at once; GoogleTest catches
        // the exception and still runs TearDown.
        if (!shown) {
            ADD_FAILURE() << "the Recurrence window did not show";
            throw std::runtime_error("no window");
        }
        return *window;
    }

    // Presses a button of the Recurrence window and waits for it to close.
    static bool closeWith(runtime::Window& window, int field) {
        // Works for OK and Cancel alike. After it returns true the caller must not use its
        // reference to the window any more and has to open the window again. It returns false when
        // the window stays open.
        window.button(field)->click();
        return spinUntil([] { return recurrenceWindow() == nullptr; });
    }

    // The preview is worked out again after a choice, so this waits until the rows match exactly,
    // in number and order.
    static bool previewShows(runtime::Window& window, const QStringList& lines) {
        return spinUntil([&] { return previewLines(window) == lines; });
    }

    // Leaves an insert form open with its three fields filled. settle() comes last so that the
    // form has taken date and time before a test opens the window, which builds its preview from
    // them.
    void newReminder(const QString& word, const QString& date, const QString& time) {
        startForm(Request::Insert);
        enterText(FieldWord, word);
        enterText(FieldDate, date);
        enterText(FieldTime, time);
        settle();
    }

    // A failed read also comes back as nullopt, which would look like a reminder without a rule.
    // The EXPECT marks the test as failed in that case, so the two are not confused.
    std::optional<store::Recurrence> storedRule(std::uint32_t id) {
        store::Result<std::optional<store::Recurrence>> read =
            store::readRecurrence(store::storeOf(thread), id);
        EXPECT_TRUE(read.ok());
        return read.ok() ? read.value() : std::nullopt;
    }

    // Sets up a weekly reminder in mid-series: the record is due on Thursday 1/7/27, while its
    // series began on Thursday 12/3/26, five weeks before. The gap lets a test tell whether a save
    // kept the start of the series or moved it to the record's date.
    void addWeekly(std::uint32_t id) {
        addReminder({.id = id,
                     .text = QStringLiteral("Bins out"),
                     .date = core::dayNumber(QDate(2027, 1, 7)),
                     .time = core::timeValue(QTime(19, 0)),
                     .mirroredDate = core::dayNumber(QDate(2027, 1, 7)),
                     .mirroredTime = core::timeValue(QTime(19, 0))});
        ASSERT_TRUE(store::writeRecurrence(store::storeOf(thread),
                                           {.wordId = id,
                                            .rule = "FREQ=WEEKLY;BYDAY=MO,TH",
                                            .startDate = core::dayNumber(QDate(2026, 12, 3)),
                                            .startTime = core::timeValue(QTime(19, 0))})
                        .ok());
    }
};

// One row: how a person sets the window, the rule the form keeps, and the occurrences the
// window shows from a form dated Tuesday 1/5/27 at 9:12PM.
struct KindCase {
    const char* name;
    // Run on the open window from the test's thread, with the helpers below, which wait where a
    // control is not enabled yet.
    std::function<void(runtime::Window&)> choose;
    // Compared character by character with the stored rule, so the order of its parts matters as
    // well.
    const char* rule;
    // All the rows expected: five where the rule goes on, fewer where a count or an end date stops
    // it. The date in the first row is also the date the saved record must have.
    QStringList preview;
};

// GoogleTest looks for this function when it prints a parameter. Without it a failing case would
// be shown as raw bytes instead of its name.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

// A control the window enables once it has taken the choice before: a person sees it
// greyed until then.
void waitEnabled(runtime::Window& window, int field) {
    // A failed wait returns from this helper only. The caller still goes on to use the control, so
    // the first failure reported is the one to look at.
    ASSERT_TRUE(spinUntil([&] { return window.control(field)->isEnabled(); }))
        << "field " << field << " stays greyed";
}

void pick(runtime::Window& window, const char* kind) {
    window.optionGroup(FieldRepeats)->choose(QString::fromLatin1(kind));
    // The interval is enabled for every kind but "none", so its state shows that the window has
    // taken the choice. Between two kinds that both recur it is enabled already and the wait ends
    // at once; the helpers below then wait for their own control.
    const bool recurs = QByteArray(kind) != "none";
    ASSERT_TRUE(spinUntil([&] { return window.control(FieldEvery)->isEnabled() == recurs; }));
}

void end(runtime::Window& window, const char* how, int field) {
    // Each way of ending enables its own field: "count" the number of occurrences, "date" the last
    // day. The caller names the field that belongs to its choice.
    window.optionGroup(FieldEnds)->choose(QString::fromLatin1(how));
    waitEnabled(window, field);
}

void type(runtime::Window& window, int field, const QString& text) {
    waitEnabled(window, field);
    window.entry(field)->enter(text);
}

// A click turns the box over, so ticking a day that is on already switches it off. The cases rely
// on this to take out Tuesday.
void tick(runtime::Window& window, int field) {
    waitEnabled(window, field);
    window.checkBox(field)->click();
}

void choose(runtime::Window& window, int field, const char* value) {
    waitEnabled(window, field);
    window.optionGroup(field)->choose(QString::fromLatin1(value));
}

// In all the cases the form starts from Tuesday 1/5/27, 9:12PM, and the window takes its first
// settings from that date: weekly has Tuesday ticked, monthly by day starts at the 5th. The cases
// change only what differs from this.
const KindCase KindCases[] = {
    {"Daily",
     [](runtime::Window& w) { pick(w, "daily"); },
     "FREQ=DAILY",
     {"Tue 01/05/27   9:12PM", "Wed 01/06/27   9:12PM", "Thu 01/07/27   9:12PM",
      "Fri 01/08/27   9:12PM", "Sat 01/09/27   9:12PM"}},
    {"EveryThirdDayTwiceOnly",
     [](runtime::Window& w) {
         pick(w, "daily");
         // Three days on from 1/5 is 1/8, and the count of 2 includes the first, so the preview
         // stops there.
         type(w, FieldEvery, QStringLiteral("3"));
         end(w, "count", FieldCount);
         type(w, FieldCount, QStringLiteral("2"));
     },
     "FREQ=DAILY;COUNT=2;INTERVAL=3",
     {"Tue 01/05/27   9:12PM", "Fri 01/08/27   9:12PM"}},
    {"Weekdays",
     [](runtime::Window& w) { pick(w, "weekdays"); },
     "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
     {"Tue 01/05/27   9:12PM", "Wed 01/06/27   9:12PM", "Thu 01/07/27   9:12PM",
      "Fri 01/08/27   9:12PM", "Mon 01/11/27   9:12PM"}},
    {"WeeklyOnTuesdayAndFriday",
     [](runtime::Window& w) {
         pick(w, "weekly");
         // The boxes follow one another from Monday, so FieldMonday + n is the day n days after
         // Monday.
         tick(w, FieldMonday + 4); // Friday; Tuesday, the form's day, is ticked already
     },
     "FREQ=WEEKLY;BYDAY=TU,FR",
     {"Tue 01/05/27   9:12PM", "Fri 01/08/27   9:12PM", "Tue 01/12/27   9:12PM",
      "Fri 01/15/27   9:12PM", "Tue 01/19/27   9:12PM"}},
    {"EverySecondWeekOnThursdayUntilFebruary",
     [](runtime::Window& w) {
         pick(w, "weekly");
         tick(w, FieldMonday + 1); // Tuesday off
         tick(w, FieldMonday + 3); // Thursday on
         type(w, FieldEvery, QStringLiteral("2"));
         // The end date counts as a whole day: UNTIL is written as 23:59:59, so the occurrence on
         // 2/4 at 9:12PM is still in. The first Thursday from 1/5 on is 1/7; steps of two weeks
         // give 1/21 and 2/4.
         end(w, "date", FieldUntil);
         type(w, FieldUntil, QStringLiteral("2/4/27"));
     },
     "FREQ=WEEKLY;UNTIL=20270204T235959;INTERVAL=2;BYDAY=TH",
     {"Thu 01/07/27   9:12PM", "Thu 01/21/27   9:12PM", "Thu 02/04/27   9:12PM"}},
    {"MonthlyOnTheFifth",
     [](runtime::Window& w) { pick(w, "monthday"); },
     "FREQ=MONTHLY;BYMONTHDAY=5",
     {"Tue 01/05/27   9:12PM", "Fri 02/05/27   9:12PM", "Fri 03/05/27   9:12PM",
      "Mon 04/05/27   9:12PM", "Wed 05/05/27   9:12PM"}},
    {"MonthlyOnTheLastDay",
     [](runtime::Window& w) {
         pick(w, "monthday");
         // The last day is written as -1, so it follows the length of the month: 1/31, 2/28, 3/31.
         // The first occurrence moves from the form's 1/5 to 1/31.
         tick(w, FieldLastDay);
     },
     "FREQ=MONTHLY;BYMONTHDAY=-1",
     {"Sun 01/31/27   9:12PM", "Sun 02/28/27   9:12PM", "Wed 03/31/27   9:12PM",
      "Fri 04/30/27   9:12PM", "Mon 05/31/27   9:12PM"}},
    {"MonthlyOnTheSecondTuesday",
     [](runtime::Window& w) {
         pick(w, "monthweek");
         // The weekday is left alone and stays Tuesday, the form's day. 1/5 is the first Tuesday
         // of January, so the series starts a week later, on 1/12.
         choose(w, FieldWeekOfMonth, "2");
     },
     "FREQ=MONTHLY;BYDAY=2TU",
     {"Tue 01/12/27   9:12PM", "Tue 02/09/27   9:12PM", "Tue 03/09/27   9:12PM",
      "Tue 04/13/27   9:12PM", "Tue 05/11/27   9:12PM"}},
    {"MonthlyOnTheLastFriday",
     [](runtime::Window& w) {
         pick(w, "monthweek");
         // -1 counts from the end of the month. The weekday values start at 1 for Monday, so "5"
         // is Friday, whereas the offsets from FieldMonday start at 0.
         choose(w, FieldWeekOfMonth, "-1");
         choose(w, FieldWeekday, "5");
     },
     "FREQ=MONTHLY;BYDAY=-1FR",
     {"Fri 01/29/27   9:12PM", "Fri 02/26/27   9:12PM", "Fri 03/26/27   9:12PM",
      "Fri 04/30/27   9:12PM", "Fri 05/28/27   9:12PM"}},
    {"Yearly",
     [](runtime::Window& w) { pick(w, "yearly"); },
     "FREQ=YEARLY",
     {"Tue 01/05/27   9:12PM", "Wed 01/05/28   9:12PM", "Fri 01/05/29   9:12PM",
      "Sat 01/05/30   9:12PM", "Sun 01/05/31   9:12PM"}},
};

// Runs the test below for each row of the table: builds the rule in the window, saves it through
// the form and reads both record and rule back from the file.
class RecurrenceKinds : public RecurrenceForm, public ::testing::WithParamInterface<KindCase> {};

TEST_P(RecurrenceKinds, TheWindowBuildsTheRuleAndTheFormSavesItAtTheFirstOccurrence) {
    const KindCase& c = GetParam();
    newReminder(QStringLiteral("Recurring"), QStringLiteral("1/5/27"), QStringLiteral("9:12PM"));
    runtime::Window& window = openRecurrence();
    c.choose(window);
    // The preview is waited for before OK is pressed: once it matches, the window has taken every
    // choice, including the last one.
    ASSERT_TRUE(previewShows(window, c.preview)) << previewLines(window).join(u'|').toStdString();
    ASSERT_TRUE(closeWith(window, FieldRecurrenceOk));
    EXPECT_NE(text(FieldRecurrenceSummary), QStringLiteral("Does not recur"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);

    const std::optional<store::Recurrence> rule = storedRule(1);
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(QString::fromUtf8(rule->rule), QString::fromLatin1(c.rule));
    // The record, and the series, start at the first occurrence shown.
    const QDate first =
        QDate::fromString(c.preview.front().mid(4, 8), QStringLiteral("MM/dd/yy")).addYears(100);
    const auto saved = stored(1);
    ASSERT_TRUE(saved.has_value());
    // The date is cut out of the first preview row: eight characters from position 4 of "Tue
    // 01/05/27   9:12PM" are "01/05/27". Qt reads a two-digit year as 19xx, so 1927 is moved on by
    // 100 years.
    EXPECT_EQ(core::dateOfDay(saved->date), first);
    EXPECT_EQ(saved->mirroredDate, saved->date);
    EXPECT_EQ(saved->time, core::timeValue(QTime(21, 12)));
    // For a new rule the series starts where the record does. The two may differ only later, once
    // the record has moved on.
    EXPECT_EQ(rule->startDate, saved->date);
    EXPECT_EQ(rule->startTime, saved->time);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecurrenceKinds, ::testing::ValuesIn(KindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A rule as the store keeps it, shown in the window and kept by OK as it was.
class RecurrenceRoundTrip : public RecurrenceForm,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(RecurrenceRoundTrip, TheWindowShowsTheRuleAndOkKeepsItsText) {
    const QString rule = QString::fromLatin1(GetParam());
    // The rule is turned into the window's settings first; the date supplies what the rule does
    // not say. A rule that comes out as Other cannot be shown by the controls and does not belong
    // in this list.
    const RecurrenceChoice shown = choiceOfRule(rule, QDate(2027, 1, 5));
    ASSERT_NE(shown.repeat, RepeatKind::Other) << "the window has no controls for " << GetParam();
    std::optional<RecurrenceChoice> chosen;
    bool ended = false;
    // Runs the window by itself on the form's thread, without a form. The coroutine goes on after
    // the lambda expression has ended, so what it needs is passed as parameters and not captured.
    // The settings are copied; `chosen` and `ended` are references, so both must live until it is
    // done, and `call` holds the task meanwhile.
    QCoro::Task<> call = [](core::Thread& t, RecurrenceChoice c,
                            std::optional<RecurrenceChoice>& out, bool& done) -> QCoro::Task<> {
        out = co_await RecurrenceWindow(t, c, {QDate(2027, 1, 5), QTime(21, 12)});
        done = true;
    }(thread, shown, chosen, ended);
    ASSERT_TRUE(
        spinUntil([] { return recurrenceWindow() != nullptr && recurrenceWindow()->isShown(); }));
    runtime::Window& window = *recurrenceWindow();
    // Each rule in the list gives at least two occurrences, whereas a window without a rule shows
    // the single row "Does not recur". Two rows therefore mean that the rule has been taken in.
    ASSERT_TRUE(spinUntil([&] { return previewLines(window).size() >= 2; }));
    // What the controls show, read back from them.
    EXPECT_EQ(window.optionGroup(FieldRepeats)->value().isEmpty(), false);
    window.button(FieldRecurrenceOk)->click();
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    ASSERT_TRUE(chosen.has_value());
    // Compared twice: as settings, and as text. The text check also catches a rule that means the
    // same but is written with its parts in another order.
    EXPECT_EQ(*chosen, shown);
    EXPECT_EQ(ruleText(*chosen), rule);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RecurrenceRoundTrip,
    ::testing::Values("FREQ=DAILY", "FREQ=DAILY;COUNT=7;INTERVAL=2",
                      "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,SA,SU",
                      "FREQ=WEEKLY;UNTIL=20270301T235959;BYDAY=TU", "FREQ=MONTHLY;BYMONTHDAY=12",
                      "FREQ=MONTHLY;BYMONTHDAY=-1", "FREQ=MONTHLY;INTERVAL=2;BYDAY=3WE",
                      "FREQ=MONTHLY;COUNT=4;BYDAY=-1FR", "FREQ=YEARLY;INTERVAL=5"),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character is
        // replaced: "FREQ=DAILY;COUNT=7;INTERVAL=2" becomes FREQ_DAILY_COUNT_7_INTERVAL_2. Rules
        // added to the list must still differ after this, as names may not repeat.
        QString name = QString::fromLatin1(info.param);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

// A real refusal in the file: the rules' table takes no row whose rule says `refused`.
void refuseRules(const QString& file, const char* refused = "") {
    sqlite3* db = nullptr;
    // Opens a connection of its own. The triggers are stored in the file, so they also apply to
    // the connection the form writes through.
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    const QByteArray when =
        QByteArray(" WHEN instr(CAST(NEW.rule AS TEXT), '") + refused + "') > 0";
    // A trigger needs its table. A file that has never held a rule may not have it yet, hence IF
    // NOT EXISTS; where a rule was written before, the existing table and its rows stay. The
    // triggers on insert and update look at the new rule, while the one on delete refuses every
    // row.
    const QByteArray sql =
        "CREATE TABLE IF NOT EXISTS reminder_recurrence (\n"
        "  wordid INTEGER PRIMARY KEY CHECK (wordid BETWEEN 0 AND 4294967295),\n"
        "  rule BLOB NOT NULL CHECK (typeof(rule) = 'blob' AND length(rule) BETWEEN 1 AND 1000),\n"
        "  startdate INTEGER NOT NULL CHECK (typeof(startdate) = 'integer'),\n"
        "  starttime INTEGER NOT NULL CHECK (typeof(starttime) = 'integer')\n"
        ");"
        "CREATE TRIGGER refuse_insert BEFORE INSERT ON reminder_recurrence" +
        when +
        " BEGIN SELECT RAISE(ABORT, 'rule refused'); END;"
        "CREATE TRIGGER refuse_update BEFORE UPDATE ON reminder_recurrence" +
        when +
        " BEGIN SELECT RAISE(ABORT, 'rule refused'); END;"
        "CREATE TRIGGER refuse_delete BEFORE DELETE ON reminder_recurrence "
        "BEGIN SELECT RAISE(ABORT, 'rule refused'); END;";
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    // SQLite allocates the message, so it is given back with sqlite3_free, which does nothing when
    // there was no error and the pointer is still null.
    sqlite3_free(message);
    sqlite3_close(db);
}

// Record and rule are one save: if the rule is refused, the record's new text must not stay in the
// file either. The form then remains open and can be saved with another rule.
TEST_F(RecurrenceForm, ARuleThatCannotBeWrittenKeepsTheNewReminderOutOfTheFile) {
    // Only rules containing BYDAY=TU are refused, so the same file takes the Wednesday rule used
    // later in this test.
    refuseRules(store::reminderFileName(), "BYDAY=TU");
    newReminder(QStringLiteral("Weekly call"), QStringLiteral("1/5/27"), QStringLiteral("9:12PM"));
    runtime::Window& window = openRecurrence();
    // 1/5/27 is a Tuesday, so choosing weekly and nothing else gives BYDAY=TU, the very rule the
    // trigger refuses.
    pick(window, "weekly");
    ASSERT_TRUE(spinUntil([&] { return previewLines(window).size() == PreviewCount; }));
    ASSERT_TRUE(closeWith(window, FieldRecurrenceOk));
    click(FieldOk);
    ASSERT_TRUE(
        spinUntil([&] { return !boxes.lines().filter(u"Record Insert Error|").isEmpty(); }));
    EXPECT_FALSE(ended());
    // The record's write went back with the rule's: the file holds only the blank
    // reservation the form made as it opened.
    std::optional<store::ReminderRecord> saved = stored(1);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(word(*saved), QString());
    EXPECT_FALSE(storedRule(1).has_value());

    // Saved again with a rule the file takes: both are there.
    runtime::Window& again = openRecurrence();
    // The window opens with the choice made before, weekly on Tuesday, although its save failed.
    // Turning over two boxes is enough to reach Wednesday alone.
    tick(again, FieldMonday + 1); // Tuesday off
    tick(again, FieldMonday + 2); // Wednesday on
    ASSERT_TRUE(closeWith(again, FieldRecurrenceOk));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    saved = stored(1);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(word(*saved), QStringLiteral("Weekly call"));
    const std::optional<store::Recurrence> rule = storedRule(1);
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(rule->rule, QByteArray("FREQ=WEEKLY;BYDAY=WE"));
    // The first Wednesday from 1/5 on is 1/6, so the record is saved a day later than the date
    // typed.
    EXPECT_EQ(core::dateOfDay(saved->date), QDate(2027, 1, 6));
}

TEST_F(RecurrenceForm, ACancelledNewReminderWithARuleLeavesNeitherBehind) {
    newReminder(QStringLiteral("Never mind"), QStringLiteral("1/5/27"), QStringLiteral("9:12PM"));
    runtime::Window& window = openRecurrence();
    pick(window, "daily");
    ASSERT_TRUE(closeWith(window, FieldRecurrenceOk));
    // The window's OK only hands the rule to the form. Nothing may be left of it or of the
    // reserved record once the form is cancelled.
    click(FieldCancel);
    ASSERT_TRUE(formEnds());
    EXPECT_TRUE(storedIds().empty());
    EXPECT_FALSE(storedRule(1).has_value());
}

TEST_F(RecurrenceForm, ARuleThatCannotBeWrittenLeavesTheChangedReminderAsItWas) {
    // The order matters: the weekly rule must be in the file before the triggers are made, or it
    // would be refused as well.
    addWeekly(7);
    refuseRules(store::reminderFileName());
    startForm(Request::Change, 7);
    enterText(FieldWord, QStringLiteral("Bins and recycling out"));
    runtime::Window& window = openRecurrence();
    pick(window, "daily");
    ASSERT_TRUE(closeWith(window, FieldRecurrenceOk));
    // The failed update asks a question. Answering No each time ends the form without saving, so
    // formEnds() can succeed.
    boxes.answerAlways(QStringLiteral("Record Update Error"), runtime::Button::No);
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_NE(response(), Response::Completed);
    const auto saved = stored(7);
    ASSERT_TRUE(saved.has_value());
    // The new text was part of the same save as the refused rule, so it has gone back too: the
    // reminder and its weekly rule both read as before.
    EXPECT_EQ(word(*saved), QStringLiteral("Bins out"));
    const std::optional<store::Recurrence> rule = storedRule(7);
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(rule->rule, QByteArray("FREQ=WEEKLY;BYDAY=MO,TH"));
}

TEST_F(RecurrenceForm, TheChangeFormShowsTheRuleAndKeepsItsSeriesWhenLeftAlone) {
    addWeekly(7);
    startForm(Request::Change, 7);
    EXPECT_EQ(text(FieldRecurrenceSummary), QStringLiteral("Weekly"));
    runtime::Window& window = openRecurrence();
    EXPECT_EQ(window.optionGroup(FieldRepeats)->value(), QStringLiteral("weekly"));
    // Offsets 0 and 3 are Monday and Thursday, the days of BYDAY=MO,TH; the other five boxes must
    // be off.
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(window.checkBox(FieldMonday + day)->isChecked(), day == 0 || day == 3) << day;
    }
    // The preview starts at the record's date, Thursday 1/7, and not at 12/3/26, where the series
    // began. From there Mondays and Thursdays alternate.
    ASSERT_TRUE(previewShows(window, {"Thu 01/07/27   7:00PM", "Mon 01/11/27   7:00PM",
                                      "Thu 01/14/27   7:00PM", "Mon 01/18/27   7:00PM",
                                      "Thu 01/21/27   7:00PM"}));
    // Pressing OK without a change must count as leaving the rule alone. If it were taken for a
    // new rule, the start of the series would move to 1/7/27 and the last check would fail.
    ASSERT_TRUE(closeWith(window, FieldRecurrenceOk));
    enterText(FieldWord, QStringLiteral("Bins and recycling out"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(word(*stored(7)), QStringLiteral("Bins and recycling out"));
    // Where the series began stays: a count would go on from there.
    const std::optional<store::Recurrence> rule = storedRule(7);
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(rule->startDate, core::dayNumber(QDate(2026, 12, 3)));
}

// The opposite of leaving the rule alone: a new rule starts a new series, so the record's date and
// the start of the series both move to the first day that fits.
TEST_F(RecurrenceForm, TheChangeFormChangesTheRuleAndTheFirstOccurrence) {
    addWeekly(7);
    startForm(Request::Change, 7);
    runtime::Window& window = openRecurrence();
    pick(window, "monthweek");
    choose(window, FieldWeekOfMonth, "1");
    choose(window, FieldWeekday, "1");
    // The form's date, Thursday 1/7/27, is no first Monday: the record moves on to one.
    ASSERT_TRUE(spinUntil([&] {
        // January's first Monday is 1/4, already before the form's 1/7, so the next one is 2/1.
        // The wait also makes sure that the window has taken both choices before OK.
        return window.control(FieldNote)->text().contains(QStringLiteral("Mon 2/1/27"));
    })) << window.control(FieldNote)->text().toStdString();
    ASSERT_TRUE(closeWith(window, FieldRecurrenceOk));
    EXPECT_EQ(text(FieldRecurrenceSummary), QStringLiteral("Monthly"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    const auto saved = stored(7);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(core::dateOfDay(saved->date), QDate(2027, 2, 1));
    EXPECT_EQ(saved->mirroredDate, saved->date);
    const std::optional<store::Recurrence> rule = storedRule(7);
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(rule->rule, QByteArray("FREQ=MONTHLY;BYDAY=1MO"));
    // The start from 12/3/26 is gone: it belonged to the rule that was replaced.
    EXPECT_EQ(rule->startDate, saved->date);
}

TEST_F(RecurrenceForm, NoneInTheChangeFormRemovesTheRule) {
    addWeekly(7);
    startForm(Request::Change, 7);
    runtime::Window& window = openRecurrence();
    pick(window, "none");
    // Without a rule the preview has this one row instead of dates.
    ASSERT_TRUE(previewShows(window, {"Does not recur"}));
    ASSERT_TRUE(closeWith(window, FieldRecurrenceOk));
    EXPECT_EQ(text(FieldRecurrenceSummary), QStringLiteral("Does not recur"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_FALSE(storedRule(7).has_value());
    // Only the rule goes. The reminder keeps its date and stays in the file as a single one.
    EXPECT_EQ(core::dateOfDay(stored(7)->date), QDate(2027, 1, 7));
}

TEST_F(RecurrenceForm, CancelInTheWindowLeavesTheRuleAsItWas) {
    addWeekly(7);
    startForm(Request::Change, 7);
    runtime::Window& window = openRecurrence();
    pick(window, "yearly");
    // The yearly choice is made in the window but dropped with it. The form is then saved all the
    // same, which shows that it still held the weekly rule.
    ASSERT_TRUE(closeWith(window, FieldRecurrenceCancel));
    EXPECT_EQ(text(FieldRecurrenceSummary), QStringLiteral("Weekly"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(storedRule(7)->rule, QByteArray("FREQ=WEEKLY;BYDAY=MO,TH"));
}

// A series needs a first date to count from, and a new reminder has date 0 until one is entered.
// The note explains this in the window, and OK has no effect meanwhile.
TEST_F(RecurrenceForm, RecurringWithoutADateIsRefusedAndSaysWhy) {
    startForm(Request::Insert);
    enterText(FieldWord, QStringLiteral("No date yet"));
    runtime::Window& window = openRecurrence();
    pick(window, "weekly");
    ASSERT_TRUE(spinUntil([&] {
        return window.control(FieldNote)->text().startsWith(
            QStringLiteral("Recurring needs a first date"));
    }));
    // Clicked directly and not through closeWith(), which would wait for a closing that must not
    // happen.
    window.button(FieldRecurrenceOk)->click();
    // OK keeps the window open while the choice cannot be kept.
    spinFor(300);
    // That something does not happen cannot be waited for as an event, so the window is given 300
    // ms in which it could have closed and is then looked for again.
    ASSERT_NE(recurrenceWindow(), nullptr);
    ASSERT_TRUE(closeWith(window, FieldRecurrenceCancel));
    EXPECT_EQ(text(FieldRecurrenceSummary), QStringLiteral("Does not recur"));
}

TEST_F(RecurrenceForm, EscapeAndEnterAreCancelAndOk) {
    newReminder(QStringLiteral("Keys"), QStringLiteral("1/5/27"), QStringLiteral("9:12PM"));
    // The keys as typed into the interval, where the focus is after a click into it.
    const auto typeInto = [](runtime::Window& window) {
        // The key goes to the line edit inside the control's widget, so that is what is returned,
        // or null if there is none. The focus is checked with EXPECT, as ASSERT cannot be used in
        // a function that returns a value.
        window.select(FieldEvery);
        EXPECT_TRUE(spinUntil([&] { return window.focusedField() == FieldEvery; }));
        return window.control(FieldEvery)->widget()->findChild<QLineEdit*>();
    };
    // A pointer and not a reference, because the window is opened twice and the second one must
    // replace the first.
    runtime::Window* window = &openRecurrence();
    pick(*window, "daily");
    ASSERT_TRUE(spinUntil([&] { return previewLines(*window).size() == PreviewCount; }));
    QTest::keyClick(typeInto(*window), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([] { return recurrenceWindow() == nullptr; }));
    // Escape drops the daily choice, just as the Cancel button does.
    EXPECT_EQ(text(FieldRecurrenceSummary), QStringLiteral("Does not recur"));

    window = &openRecurrence();
    pick(*window, "daily");
    QLineEdit* every = typeInto(*window);
    ASSERT_NE(every, nullptr);
    // The field already holds an interval. With its content selected, the typed 2 replaces it
    // instead of being added to it.
    every->selectAll();
    QTest::keyClicks(every, QStringLiteral("2"));
    // Enter comes straight after the typing, without leaving the field first. The summary "Every 2
    // days" shows that it both takes the unfinished entry and presses OK.
    QTest::keyClick(every, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([] { return recurrenceWindow() == nullptr; }));
    EXPECT_EQ(text(FieldRecurrenceSummary), QStringLiteral("Every 2 days"));
}

} // namespace
