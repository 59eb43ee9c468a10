// The form as a person types into it, inside a real application frame: a control the user
// clicks keeps the focus, a button pressed by its key takes what is typed first, refused
// input stays for mending with a word in zone 1 of the frame's status bar, Escape cancels,
// and the form stays above the frame it belongs to.
#include "tests/editor/form_fixture.h"

#include "core/date_time.h"
#include "core/pictures.h"
#include "core/testing/test_clock.h"
#include "runtime/error_beep.h"
#include "runtime/frame_status.h"
#include "shell/main_frame.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace vocalert;
using namespace vocalert::testing;
using namespace vocalert::editor;
using core::Request;
using core::Response;

namespace {

const QDateTime Now(QDate(2026, 12, 22), QTime(10, 15, 30));

class FormInFrame : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        core::setTestClock(Now, false);
        frame_ = std::make_unique<runtime::Window>(shell::mainFrameDescription(), frameThread_);
        frame_->display();
        ASSERT_TRUE(spinUntil([&] { return frame_->widget()->isVisible(); }));
    }
    void TearDown() override {
        FormTest::TearDown();
        frame_.reset();
    }

    // The line a field is typed into (an entry's own, a spin's inner one).
    QLineEdit* line(runtime::FieldId field) {
        QWidget* w = form().control(field)->widget();
        if (auto* own = qobject_cast<QLineEdit*>(w)) {
            return own;
        }
        return w->findChild<QLineEdit*>();
    }
    // Puts the focus into a field as the user does: a click into it.
    void clickInto(runtime::FieldId field) {
        QLineEdit* into = line(field);
        QTest::mouseClick(into, Qt::LeftButton, Qt::NoModifier, into->rect().center());
        ASSERT_TRUE(spinUntil([&] { return form().focusedField() == field; }))
            << "the click did not bring the focus to field " << field << " but to "
            << form().focusedField();
    }
    void typeInto(runtime::FieldId field, const QString& text) {
        QTest::keyClicks(line(field), text);
    }
    void waitForFocus(runtime::FieldId field) {
        ASSERT_TRUE(spinUntil([&] { return form().focusedField() == field; }))
            << "focus is on field " << form().focusedField() << ", not " << field;
    }
    static QString zone1() { return runtime::frameStatusText(1); }
    static std::int32_t day(int y, int m, int d) { return core::dayNumber(QDate(y, m, d)); }
    static std::int32_t at(int h, int m) { return core::timeValue(QTime(h, m)); }

    core::Thread frameThread_{0, core::DefaultThreadStack};
    std::unique_ptr<runtime::Window> frame_;
};

TEST_F(FormInFrame, AClickIntoTheDateAfterTypingTheTextKeepsTheFocusThere) {
    startForm(Request::Insert);
    clickInto(FieldWord);
    typeInto(FieldWord, QStringLiteral("Feed the cat"));
    clickInto(FieldDate);
    // The text was taken: Record and Play are on, and the focus stayed where it was put.
    ASSERT_TRUE(spinUntil([&] { return enabled(FieldRecord); })) << "the text was not taken";
    settle();
    EXPECT_EQ(form().focusedField(), FieldDate) << "the text rule took the focus away";
    typeInto(FieldDate, QStringLiteral("12/31/26"));
    clickInto(FieldTime);
    typeInto(FieldTime, QStringLiteral("7:05PM"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(response(), Response::Completed);
    const auto saved = stored(1);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(word(*saved), QStringLiteral("Feed the cat"));
    EXPECT_EQ(saved->date, day(2026, 12, 31)) << "the typed date was lost";
    EXPECT_EQ(saved->time, at(19, 5)) << "the typed time was lost";
}

TEST_F(FormInFrame, TabFollowsTheFormAsItReadsWithHelpLast) {
    startForm(Request::Insert);
    clickInto(FieldWord);
    typeInto(FieldWord, QStringLiteral("Feed the cat"));
    QTest::keyClick(line(FieldWord), Qt::Key_Tab);
    waitForFocus(FieldDate);
    // Record and Play came on as the text was taken; each Tab goes one stop on.
    ASSERT_TRUE(spinUntil([&] { return enabled(FieldRecord) && enabled(FieldPlay); }));
    std::vector<runtime::FieldId> stops;
    for (int i = 0; i < 13; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const runtime::FieldId before = stops.empty() ? FieldDate : stops.back();
        ASSERT_TRUE(spinUntil([&] { return form().focusedField() != before; }))
            << "Tab stayed on field " << before;
        stops.push_back(form().focusedField());
    }
    EXPECT_EQ(stops, (std::vector<runtime::FieldId>{
                         FieldTime, FieldReset, FieldRecurrence, FieldRepeatNum, FieldRecordTime,
                         FieldDeleteReminder, FieldSpeak, FieldRecord, FieldPlay, FieldOk,
                         FieldCancel, FieldHelp, FieldWord}));
}

TEST_F(FormInFrame, ADateTypedAfterTabFromTheTextIsKept) {
    startForm(Request::Insert);
    clickInto(FieldWord);
    typeInto(FieldWord, QStringLiteral("Feed the cat"));
    QTest::keyClick(line(FieldWord), Qt::Key_Tab);
    // Typed at once, as a person types on: the keys go wherever the focus is.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12/31/26"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7:05PM"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(formEnds()) << "Alt+S did not save";
    const auto saved = stored(1);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->date, day(2026, 12, 31)) << "the typed date was lost";
    EXPECT_EQ(saved->time, at(19, 5)) << "the typed time was lost";
    EXPECT_FALSE(boxes.lines().join(u'\n').contains(QStringLiteral("No Time")));
}

// Alt and the letter of a button the user sees never types into the text: Speak works as
// soon as there is a text, Record and Play say they cannot be pressed yet.
TEST_F(FormInFrame, AKeyOfAButtonNeverTypesIntoTheText) {
    startForm(Request::Insert);
    clickInto(FieldWord);
    typeInto(FieldWord, QStringLiteral("Test"));
    ASSERT_TRUE(spinUntil([&] { return enabled(FieldSpeak); }))
        << "Speak waits for the text to be taken";
    EXPECT_FALSE(enabled(FieldRecord));
    int beeps = 0;
    runtime::setErrorBeepListener([&] { ++beeps; });
    QTest::keyClick(line(FieldWord), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(zone1(), QStringLiteral("Record is not available now"));
    QTest::keyClick(line(FieldWord), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(zone1(), QStringLiteral("Play is not available now"));
    EXPECT_EQ(beeps, 2);
    runtime::setErrorBeepListener({});
    const std::size_t before = boxes.shown().size();
    QTest::keyClick(line(FieldWord), Qt::Key_K, Qt::AltModifier);
    // Speak took the text and spoke it (its box: a voice, or a play without a sound server).
    ASSERT_TRUE(spinUntil([&] { return boxes.shown().size() > before; }))
        << "Alt+K did not press Speak";
    EXPECT_EQ(line(FieldWord)->text(), QStringLiteral("Test"));
    EXPECT_EQ(word(buffer()), QStringLiteral("Test"));
}

struct LongText {
    const char* name;
    bool pasted;
};

class TooLongText : public FormInFrame, public ::testing::WithParamInterface<LongText> {};

// The text keeps 30 characters; what did not fit is named in zone 1, typed or pasted.
TEST_P(TooLongText, KeepsThirtyCharactersAndSaysWhatWasNotKept) {
    const QString sentence = QStringLiteral("Pick up the children from school at three");
    startForm(Request::Insert);
    clickInto(FieldWord);
    if (GetParam().pasted) {
        QApplication::clipboard()->setText(sentence);
        QTest::keyClick(line(FieldWord), Qt::Key_V, Qt::ControlModifier);
    } else {
        typeInto(FieldWord, sentence);
    }
    EXPECT_EQ(line(FieldWord)->text(), QStringLiteral("Pick up the children from scho"));
    ASSERT_TRUE(spinUntil([&] { return zone1().startsWith(QStringLiteral("30 characters")); }))
        << "zone 1: " << zone1().toStdString();
    EXPECT_EQ(zone1(), QStringLiteral("30 characters fit; not kept: \"ol at three\""));
    // What was kept is taken as typed text is.
    QTest::keyClick(line(FieldWord), Qt::Key_Tab);
    ASSERT_TRUE(spinUntil([&] { return enabled(FieldRecord); })) << "the text was not taken";
    EXPECT_EQ(word(buffer()), QStringLiteral("Pick up the children from scho"));
}

INSTANTIATE_TEST_SUITE_P(Entries, TooLongText,
                         ::testing::Values(LongText{"Pasted", true}, LongText{"Typed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormInFrame, AltSStraightAfterTypingATimeSavesThatTime) {
    startForm(Request::Insert);
    clickInto(FieldWord);
    typeInto(FieldWord, QStringLiteral("Water the plants"));
    clickInto(FieldTime);
    typeInto(FieldTime, QStringLiteral("10:15AM"));
    // Save by its key: the focus never leaves the time.
    QTest::keyClick(line(FieldTime), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(formEnds()) << "Alt+S did not save";
    EXPECT_EQ(response(), Response::Completed);
    EXPECT_EQ(stored(1)->time, at(10, 15));
}

TEST_F(FormInFrame, AltSStraightAfterTypingTheTextSavesIt) {
    startForm(Request::Insert);
    clickInto(FieldWord);
    typeInto(FieldWord, QStringLiteral("Call the bank"));
    QTest::keyClick(line(FieldWord), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(formEnds()) << "Alt+S did not save";
    EXPECT_EQ(word(*stored(1)), QStringLiteral("Call the bank"));
}

struct BadValue {
    const char* name;
    runtime::FieldId field;
    const char* typed;
    const char* message; // what zone 1 says
};

class RefusedValue : public FormInFrame, public ::testing::WithParamInterface<BadValue> {};

TEST_P(RefusedValue, StaysTypedAndSelectedWithWhatFitsInZone1) {
    const BadValue& bad = GetParam();
    startForm(Request::Insert);
    clickInto(FieldWord);
    typeInto(FieldWord, QStringLiteral("Feed the cat"));
    clickInto(bad.field);
    typeInto(bad.field, QString::fromLatin1(bad.typed));
    clickInto(FieldRepeatNum); // leaving it is refused: the focus comes back
    ASSERT_TRUE(spinUntil([&] { return zone1() == QString::fromLatin1(bad.message); }))
        << "zone 1 says \"" << zone1().toStdString() << '"';
    waitForFocus(bad.field);
    EXPECT_EQ(line(bad.field)->text(), QString::fromLatin1(bad.typed)) << "what was typed went";
    EXPECT_EQ(line(bad.field)->selectedText(), QString::fromLatin1(bad.typed));
    EXPECT_EQ(buffer().date, 0);
    EXPECT_EQ(buffer().time, 0);

    // Save does not go on past it, and does not lose it either.
    click(FieldOk);
    settle();
    EXPECT_FALSE(ended());
    EXPECT_EQ(line(bad.field)->text(), QString::fromLatin1(bad.typed));
    EXPECT_TRUE(store::wordIsBlank(*stored(1))) << "saved with a refused value";

    // Mended, it is taken and the message goes.
    line(bad.field)->selectAll();
    typeInto(bad.field,
             bad.field == FieldDate ? QStringLiteral("1/2/27") : QStringLiteral("9:00AM"));
    QTest::keyClick(line(bad.field), Qt::Key_Tab);
    ASSERT_TRUE(spinUntil([&] { return zone1() != QString::fromLatin1(bad.message); }))
        << "the message stayed";
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    const auto saved = stored(1);
    if (bad.field == FieldDate) {
        EXPECT_EQ(saved->date, day(2027, 1, 2));
    } else {
        EXPECT_EQ(saved->time, at(9, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValue,
    ::testing::Values(
        BadValue{"NoSuchMonthOrDay", FieldDate, "13/45/26", "Type a date as 12/31/26"},
        BadValue{"NoLeapDay", FieldDate, "02/29/27", "Type a date as 12/31/26"},
        BadValue{"HourAndMinuteTooLarge", FieldTime, "25:99", "Type a time as 5:30PM"},
        BadValue{"Letters", FieldTime, "ab:cd", "Type a time as 5:30PM"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormInFrame, ACharacterOutsideWindows1252IsRefusedAsItIsTyped) {
    startForm(Request::Insert);
    clickInto(FieldWord);
    typeInto(FieldWord, QStringLiteral("Feed the "));
    // Typed as a keyboard of another language types it: a key with that text.
    QTest::sendKeyEvent(QTest::Click, line(FieldWord), Qt::Key_unknown, QStringLiteral("\u03a9"),
                        Qt::NoModifier);
    ASSERT_TRUE(spinUntil([&] { return zone1().contains(QStringLiteral("\u03a9")); }))
        << "zone 1 says \"" << zone1().toStdString() << '"';
    typeInto(FieldWord, QStringLiteral("cat"));
    EXPECT_EQ(line(FieldWord)->text(), QStringLiteral("Feed the cat")) << "the rest went too";
    QTest::keyClick(line(FieldWord), Qt::Key_Tab);
    waitForFocus(FieldDate);
    EXPECT_FALSE(zone1().contains(QStringLiteral("\u03a9"))) << "the message stayed";
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(word(*stored(1)), QStringLiteral("Feed the cat"));
}

TEST_F(FormInFrame, SaveWithoutATextSaysSoInZone1) {
    startForm(Request::Insert);
    clickInto(FieldTime);
    typeInto(FieldTime, QStringLiteral("9:00AM"));
    click(FieldOk);
    ASSERT_TRUE(spinUntil([&] {
        return zone1().startsWith(QStringLiteral("A reminder needs a text"));
    })) << "zone 1 says \""
        << zone1().toStdString() << '"';
    waitForFocus(FieldWord);
    EXPECT_FALSE(ended());
    EXPECT_FALSE(enabled(FieldRecord));
    // The time typed before is kept in the form for the save that follows.
    typeInto(FieldWord, QStringLiteral("Stretch"));
    click(FieldOk);
    ASSERT_TRUE(formEnds());
    EXPECT_EQ(word(*stored(1)), QStringLiteral("Stretch"));
    EXPECT_EQ(stored(1)->time, at(9, 0));
}

TEST_F(FormInFrame, EscapeIsCancel) {
    startForm(Request::Insert);
    clickInto(FieldWord);
    typeInto(FieldWord, QStringLiteral("Never mind"));
    QTest::keyClick(line(FieldWord), Qt::Key_Escape);
    ASSERT_TRUE(formEnds()) << "Escape did not close the form";
    EXPECT_EQ(response(), Response::Cancelled);
    EXPECT_TRUE(storedIds().empty()) << "the reserved record stayed";
}

// File > Print Setup, chosen from the frame while the form is open, closed again: the form
// gets the keyboard back, not the frame.
TEST_F(FormInFrame, ClosingPrintSetupGivesTheKeyboardBackToTheForm) {
    startForm(Request::Insert);
    form().widget()->activateWindow();
    ASSERT_TRUE(spinUntil([&] { return QApplication::activeWindow() == form().widget(); }));
    frame_->widget()->activateWindow();
    ASSERT_TRUE(spinUntil([&] { return QApplication::activeWindow() == frame_->widget(); }));
    frame_->widget()->findChild<QAction*>(QStringLiteral("?PRINTSETUP"))->trigger();
    QPrintDialog* dialog = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        dialog = frame_->widget()->findChild<QPrintDialog*>(QStringLiteral("printSetup"));
        return dialog && dialog->isVisible();
    }));
    dialog->reject();
    ASSERT_TRUE(spinUntil([&] { return QApplication::activeWindow() == form().widget(); }))
        << "the keyboard is with "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString()
                                         : std::string("no window"));
}

TEST_F(FormInFrame, TheFormIsOwnedByTheFrameAndStaysAboveIt) {
    startForm(Request::Insert);
    QWidget* top = form().widget();
    EXPECT_EQ(top->parentWidget(), frame_->widget());
    EXPECT_TRUE(top->isWindow()) << "the form became part of the frame";
    ASSERT_NE(top->windowHandle(), nullptr);
    EXPECT_EQ(top->windowHandle()->transientParent(), frame_->widget()->windowHandle());
    // The frame clicked: the form is still shown, and the frame ending does not take the
    // form's widgets with it.
    frame_->widget()->activateWindow();
    settle();
    EXPECT_TRUE(top->isVisible());
}

} // namespace
