// Changing and deleting a reminder in the form: Reset writes at once, Save goes through the
// guarded update or delete, and a change by another station meanwhile is reported and not
// overwritten.
#include "tests/editor/form_fixture.h"
#include "tests/support/station/station.h"

#include "core/date_time.h"
#include "core/testing/test_clock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>

using namespace vocalert;
using namespace vocalert::testing;
using namespace vocalert::editor;
using core::Request;
using core::Response;

namespace {

// The clock is set to this moment, so a test can compare what Reset writes with exact values.
const QDateTime Now(QDate(2026, 12, 22), QTime(10, 15, 30));
// The reminder's date and time differ from the mirrored pair below, so a test can tell which of
// the two a save touched.
const std::int32_t OldDate = core::dayNumber(QDate(2026, 6, 1));
const std::int32_t OldTime = core::timeValue(QTime(8, 0));
const std::int32_t FirstDate = core::dayNumber(QDate(2026, 5, 1));
const std::int32_t FirstTime = core::timeValue(QTime(7, 0));

class ChangeForm : public FormTest {
protected:
    // The base class comes first: it hands out the store and opens the reminder file that
    // addReminder() needs. The clock is set before any form starts, and the base TearDown() resets
    // it.
    void SetUp() override {
        FormTest::SetUp();
        core::setTestClock(Now, false);
        addReminder({.id = 5,
                     .text = QStringLiteral("Call mother"),
                     .date = OldDate,
                     .time = OldTime,
                     .repeats = 2,
                     .mirroredDate = FirstDate,
                     .mirroredTime = FirstTime});
    }
};

} // namespace

TEST_F(ChangeForm, TheTitleNamesTheReminder) {
    startForm(Request::Change, 5);
    EXPECT_EQ(form().title(), QStringLiteral("Changing Reminder  (Call mother)"));
    EXPECT_TRUE(enabled(FieldRecord));
    EXPECT_TRUE(enabled(FieldPlay));
    EXPECT_EQ(text(FieldWord), QStringLiteral("Call mother"));
}

// Shows that Reset is a save of its own: the text typed before it reaches the file although the
// form then ends as cancelled.
TEST_F(ChangeForm, ResetThenCancelKeepsWhatResetWrote) {
    startForm(Request::Change, 5);
    enterText(FieldWord, QStringLiteral("Call father"));
    click(FieldReset);
    click(FieldCancel);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Cancelled);
    // Reset wrote the buffer at once, with the edit made before it; Cancel takes back
    // nothing that is already in the file.
    const auto kept = stored(5);
    ASSERT_TRUE(kept.has_value());
    // Reset sets the mirrored date and time along with the plain ones, so all four leave their old
    // values.
    EXPECT_EQ(kept->date, core::dayNumber(Now.date()));
    EXPECT_EQ(kept->time, core::timeValue(Now.time()));
    EXPECT_EQ(kept->mirroredDate, kept->date);
    EXPECT_EQ(kept->mirroredTime, kept->time);
    EXPECT_EQ(word(*kept), QStringLiteral("Call father"));
}

// Only the edited field may change in the file. The typed 7/4/27 is stored as July 4, 2027, while
// the mirrored date stays at May 1, 2026.
TEST_F(ChangeForm, ChangingOnlyTheDateKeepsTheMirroredDate) {
    startForm(Request::Change, 5);
    enterText(FieldDate, QStringLiteral("7/4/27"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    const auto saved = stored(5);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->date, core::dayNumber(QDate(2027, 7, 4)));
    EXPECT_EQ(saved->mirroredDate, FirstDate);
    EXPECT_EQ(saved->time, OldTime);
    EXPECT_EQ(saved->mirroredTime, FirstTime);
    EXPECT_EQ(saved->mirroredRepeatNum, 2);
    // No box may have "Record" in its caption or text, so the update went through without a
    // warning.
    EXPECT_EQ(boxes.lines().filter(QStringLiteral("Record")), QStringList());
}

// Two spaces count as no text. The buttons follow in the event loop, hence the wait for the first;
// OK then leaves the form open, which is why Cancel can still be clicked and decides the response.
TEST_F(ChangeForm, ABlankedTextTurnsRecordAndPlayOffAndIsNotSaved) {
    startForm(Request::Change, 5);
    enterText(FieldWord, QStringLiteral("  "));
    EXPECT_TRUE(spinUntil([&] { return !enabled(FieldRecord); }));
    EXPECT_FALSE(enabled(FieldPlay));
    click(FieldOk);
    click(FieldCancel);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Cancelled);
    EXPECT_EQ(word(*stored(5)), QStringLiteral("Call mother"));
}

// One way of answering the warning. The answers are used up from the front, warnings16 says how
// often the warning appears in all, and ends says whether the form closes after the last answer.
struct OtherStationRow {
    const char* name;
    std::vector<runtime::Button> answers; // to warning 16, in turn
    int warnings16;
    bool ends;
};

void PrintTo(const OtherStationRow& row, std::ostream* os) {
    *os << row.name;
}

// ChangeForm already derives from the GoogleTest base, so the parameter comes in through
// WithParamInterface and not TestWithParam, which would bring in that base a second time.
class ChangedByAnotherStation : public ChangeForm,
                                public ::testing::WithParamInterface<OtherStationRow> {};

// The order matters: the old recording must exist before the form starts and the new one must come
// after, or there would be no difference to see when the form puts the old one back.
TEST_P(ChangedByAnotherStation, GivesTheGuardedWarningThenWarning16) {
    writeBytes(folder.file(QStringLiteral("REM00005.WAV")), "old recording");
    startForm(Request::Change, 5);
    // Called for its wait alone: it returns once the form is shown and has worked through its
    // first events.
    form();
    // What a new recording in the form leaves in the wave file (there is no sound server
    // here to record with).
    writeBytes(folder.file(QStringLiteral("REM00005.WAV")), "new recording");
    // The user edits while another program changes the same reminder. The program waits
    // for the user in its event loop, where the reads it made let go of the file.
    QCoreApplication::processEvents();
    ASSERT_EQ(Station::run({QStringLiteral("change"), QStringLiteral("5"),
                            QStringLiteral("changed elsewhere")}),
              0);
    // The edit is to the time, a field the other station leaves alone, so a stored time still
    // equal to OldTime proves that nothing of this form was written.
    enterText(FieldTime, QStringLiteral("11:00AM"));
    // Queued under the caption of the retry question only; the guarded warning has another caption
    // and gets its default button.
    for (runtime::Button answer : GetParam().answers) {
        boxes.answer(QStringLiteral("Record Update Error"), answer);
    }
    // The wait cursor shows while the guarded update runs, and never over a warning.
    std::vector<Qt::CursorShape> pointers;
    // Runs inside the responder, before the answer is given, and so sees the pointer as it is
    // while the box is up.
    boxes.onBox = [&](const runtime::MessageBoxRequest&) {
        pointers.push_back(QApplication::overrideCursor() != nullptr
                               ? QApplication::overrideCursor()->shape()
                               : Qt::ArrowCursor);
    };
    click(FieldOk);
    const QString guarded =
        QStringLiteral("Update Operation Error|This record was changed by another station.");
    const QString retry = QStringLiteral("Record Update Error|An error was experienced changing "
                                         "this record.  Do you want to try to save again?");
    // Each failed attempt gives two boxes, the guarded warning and then the question. The Yes row
    // fails twice and so expects four lines.
    QStringList expected;
    for (int i = 0; i < GetParam().warnings16; ++i) {
        expected << guarded << retry;
    }
    // Waits for the warnings and not for the form's end, since the Cancel row keeps the form open.
    ASSERT_TRUE(spinUntil([&] {
        return boxes.lines().filter(QStringLiteral("Record Update Error|")).size() ==
               GetParam().warnings16;
    }));
    QStringList seen = boxes.lines();
    // Boxes whose caption starts with "Error #" are left out, so that only the order of the update
    // warnings is compared.
    seen.removeIf([](const QString& line) { return line.startsWith(QLatin1String("Error #")); });
    EXPECT_EQ(seen, expected);
    if (GetParam().ends) {
        ASSERT_TRUE(formEnds());
        EXPECT_EQ(response(), Response::Cancelled);
        // Not saved: the old recording is put back.
        EXPECT_EQ(fileBytes(folder.file(QStringLiteral("REM00005.WAV"))),
                  QByteArray("old recording"));
    } else {
        // Staying in the form puts the focus on the text field and keeps the new recording, as the
        // user may still save it.
        EXPECT_TRUE(spinUntil([&] { return form().focusedField() == FieldWord; }));
        EXPECT_FALSE(ended());
        EXPECT_EQ(fileBytes(folder.file(QStringLiteral("REM00005.WAV"))),
                  QByteArray("new recording"));
    }
    // The expected list has as many arrows as boxes were seen, so one box under a wait cursor
    // fails the test whatever their number.
    EXPECT_EQ(pointers, std::vector<Qt::CursorShape>(pointers.size(), Qt::ArrowCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor stayed";
    // The other station's version stands.
    EXPECT_EQ(word(*stored(5)), QStringLiteral("changed elsewhere"));
    EXPECT_EQ(stored(5)->time, OldTime);
}

// No gives up after one warning. Cancel goes back to the form. Yes saves again, which fails again
// because the stored record still differs, so the second question needs the No to end the form.
INSTANTIATE_TEST_SUITE_P(
    Answers, ChangedByAnotherStation,
    ::testing::Values(OtherStationRow{"NoEndsCancelled", {runtime::Button::No}, 1, true},
                      OtherStationRow{"CancelStaysInTheForm", {runtime::Button::Cancel}, 1, false},
                      OtherStationRow{
                          "YesTriesAgain", {runtime::Button::Yes, runtime::Button::No}, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Same reminder and clock as ChangeForm; the class of its own puts the delete tests in a suite of
// their own.
class DeleteForm : public ChangeForm {};

// The fields that hold the reminder's data are locked, while Record and Play stay available. The
// OK button turns into Delete, so its text and icon are checked as well.
TEST_F(DeleteForm, ShowsTheReminderWithOnlyItsButtonsAvailable) {
    startForm(Request::Delete, 5);
    runtime::Window& window = form();
    EXPECT_EQ(window.title(), QStringLiteral("Deleting Reminder  (Call mother)"));
    for (runtime::FieldId field : {FieldReset, FieldWord, FieldDate, FieldTime, FieldRepeatNum,
                                   FieldDeleteReminder, FieldRecordTime}) {
        EXPECT_FALSE(enabled(field)) << "field " << field;
    }
    for (runtime::FieldId field : {FieldRecord, FieldPlay, FieldOk, FieldCancel, FieldHelp}) {
        EXPECT_TRUE(enabled(field)) << "field " << field;
    }
    EXPECT_EQ(text(FieldOk), QStringLiteral("&Delete"));
    EXPECT_EQ(window.control(FieldOk)->description().icon, QStringLiteral("~garbage.ico"));
    EXPECT_EQ(text(FieldRecord), QStringLiteral("&Record"));
    EXPECT_EQ(window.control(FieldRecord)->description().icon, QStringLiteral("~rcdn2.ico"));
    EXPECT_EQ(text(FieldWord), QStringLiteral("Call mother"));
    // Nothing can be typed: the focus goes to the form's Delete, not to Help.
    EXPECT_TRUE(spinUntil([&] { return window.focusedField() == FieldOk; }))
        << "focus is on field " << window.focusedField();
}

// The wave file belongs to the reminder: id 5 padded to five digits gives REM00005.WAV, and a
// completed delete removes both.
TEST_F(DeleteForm, DeleteRemovesTheRecordAndItsWaveFile) {
    writeBytes(folder.file(QStringLiteral("REM00005.WAV")), "recorded");
    startForm(Request::Delete, 5);
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    EXPECT_FALSE(stored(5).has_value());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("REM00005.WAV"))));
}

// Counterpart of the test above: without the confirmation neither the record nor the recording is
// touched.
TEST_F(DeleteForm, CancelKeepsTheRecordAndItsWaveFile) {
    writeBytes(folder.file(QStringLiteral("REM00005.WAV")), "recorded");
    startForm(Request::Delete, 5);
    click(FieldCancel);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Cancelled);
    EXPECT_TRUE(stored(5).has_value());
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("REM00005.WAV"))), QByteArray("recorded"));
}

TEST_F(DeleteForm, OfAReminderDeletedMeanwhileGivesWarning18) {
    writeBytes(folder.file(QStringLiteral("REM00005.WAV")), "recorded");
    startForm(Request::Delete, 5);
    // The form must have the record before it vanishes, so this waits for the form to be up and
    // settled.
    form();
    {
        // Deletes the record through a second file object on the checker thread, behind the form's
        // back. The id in the buffer and setAtBuffer() choose the place, next() reads the record
        // there, and remove() deletes it.
        store::ReminderFile other(checker);
        other.clear();
        other.record().wordId = 5;
        other.setAtBuffer(store::ReminderKey::Key1);
        store::fillCurrentError(other.next());
        runTask(other.remove());
    }
    // A No ends the form after the first failure, where a Yes would try the delete again.
    boxes.answer(QStringLiteral("Record Update Error"), runtime::Button::No);
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Cancelled);
    QStringList seen = boxes.lines();
    seen.removeIf([](const QString& line) { return line.startsWith(QLatin1String("Error #")); });
    // Fatal, because the lines below index both entries; the message shows the boxes that did
    // appear.
    ASSERT_EQ(seen.size(), 2) << seen.join(u'\n').toStdString();
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("Delete Operation Error|")));
    EXPECT_EQ(seen[1], QStringLiteral("Record Update Error|An error was experienced deleting this "
                                      "record.  Do you want to try to save again?"));
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("REM00005.WAV"))), QByteArray("recorded"))
        << "a delete that did not complete keeps the wave file";
}
