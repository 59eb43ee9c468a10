// The form's prompts are tied to the controls they describe: the prompt's text is the
// control's name, assistive tools find the prompt as its label, and a prompt with a
// mnemonic takes the focus to its control. Read through Qt's accessibility interface on the
// windows the runtime builds from their descriptions.
#include "core/thread.h"
#include "editor/reminder_form_window.h"
#include "runtime/window.h"
#include "tests/accessibility/accessibility_fixture.h"
#include "tests/support/run_task.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace vocalert::testing {
namespace {

using core::Thread;
using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::Window;

QWidget* focused(const runtime::Control& control) {
    QWidget* w = control.widget();
    return w->focusProxy() ? w->focusProxy() : w;
}

// Whether assistive tools find `label` as the label of `control`.
bool labelledBy(QWidget* control, QWidget* label) {
    QAccessibleInterface* iface = accessibleOf(control);
    if (!iface) {
        return false;
    }
    for (const auto& [other, relation] : iface->relations(QAccessible::Label)) {
        if (other && other->object() == label) {
            return true;
        }
    }
    return false;
}

struct Tie {
    runtime::FieldId prompt;
    runtime::FieldId control;
    const char* name;
};

void PrintTo(const Tie& t, std::ostream* os) {
    *os << t.name;
}

class FormTiesTest : public ::testing::TestWithParam<Tie> {
protected:
    Thread thread_{1, core::DefaultThreadStack};
};

TEST_P(FormTiesTest, ThePromptNamesItsControl) {
    Window form(editor::reminderUpdateFormDescription(), thread_);
    form.display();
    runtime::Control* prompt = form.control(GetParam().prompt);
    runtime::Control* control = form.control(GetParam().control);
    ASSERT_TRUE(prompt && control);
    ASSERT_EQ(prompt->kind(), ControlKind::Prompt);
    EXPECT_EQ(prompt->text(), QString::fromUtf8(GetParam().name));
    EXPECT_EQ(accessibleName(focused(*control)), QString::fromUtf8(GetParam().name));
    EXPECT_TRUE(labelledBy(focused(*control), prompt->widget()));
    EXPECT_EQ(static_cast<QLabel*>(prompt->widget())->buddy(), focused(*control));
}

INSTANTIATE_TEST_SUITE_P(
    Form, FormTiesTest,
    ::testing::Values(Tie{editor::FieldWordPrompt, editor::FieldWord, "Reminder"},
                      // The Help button lies between this prompt and its spin.
                      Tie{editor::FieldDatePrompt, editor::FieldDate, "Date to play reminder"},
                      Tie{editor::FieldTimePrompt, editor::FieldTime, "Time of next reminder"},
                      Tie{editor::FieldRepeatPrompt, editor::FieldRepeatNum, "Repeat reminder"},
                      Tie{editor::FieldRecordTimePrompt, editor::FieldRecordTime,
                          "Recording Time"}),
    [](const auto& info) { return "Field" + std::to_string(info.param.control); });

TEST(FormTies, TheOtherControlsAreNamedByTheirOwnTextsAndNoTextTiesAnything) {
    Thread thread{1, core::DefaultThreadStack};
    Window form(editor::reminderUpdateFormDescription(), thread);
    form.display();
    EXPECT_EQ(accessibleName(form.control(editor::FieldDeleteReminder)->widget()),
              QStringLiteral("Delete reminder after playing"));
    EXPECT_EQ(accessibleName(form.control(editor::FieldRecord)->widget()),
              QStringLiteral("Record"));
    EXPECT_EQ(accessibleName(form.control(editor::FieldOk)->widget()), QStringLiteral("Save"));
    EXPECT_EQ(accessibleDescription(form.control(editor::FieldWord)->widget()),
              QStringLiteral("Reminder to play"));
    EXPECT_EQ(accessibleDescription(form.control(editor::FieldDate)->widget()),
              QStringLiteral("Enter date to play reminder."));
    // "time(s)" and "Second(s)" are texts, not prompts: they name nothing.
    for (runtime::FieldId text : {editor::FieldTimesText, editor::FieldSecondsText}) {
        EXPECT_EQ(static_cast<QLabel*>(form.control(text)->widget())->buddy(), nullptr);
    }
}

// A window of the runtime's tests: a prompt with a mnemonic, a button between it and the
// spin it describes, then a spin with a name of its own after a prompt of its own.
runtime::WindowDescription mnemonicWindow() {
    runtime::WindowDescription d;
    d.label = QStringLiteral("MNEMONIC$WINDOW");
    d.title = QStringLiteral("Mnemonics");
    d.at = {-1, -1, 200, 80};
    d.controls = {
        ControlDescription{.field = 1,
                           .label = QStringLiteral("?COUNTPROMPT"),
                           .kind = ControlKind::Prompt,
                           .text = QStringLiteral("&Count"),
                           .at = {5, 5, -1, -1}},
        ControlDescription{.field = 2,
                           .label = QStringLiteral("?GO"),
                           .kind = ControlKind::Button,
                           .text = QStringLiteral("Go"),
                           .at = {150, 5, 40, 14}},
        ControlDescription{.field = 3,
                           .label = QStringLiteral("?COUNT"),
                           .kind = ControlKind::Spin,
                           .at = {60, 5, 40, 12},
                           .picture = QStringLiteral("n3"),
                           .rangeLow = 0,
                           .rangeHigh = 9},
        ControlDescription{.field = 4,
                           .label = QStringLiteral("?SIZEPROMPT"),
                           .kind = ControlKind::Prompt,
                           .text = QStringLiteral("Si&ze"),
                           .at = {5, 30, -1, -1}},
        ControlDescription{.field = 5,
                           .label = QStringLiteral("?SIZE"),
                           .kind = ControlKind::Entry,
                           .at = {60, 30, 40, 12},
                           .accessibleName = QStringLiteral("Size in points"),
                           .picture = QStringLiteral("s10")},
    };
    return d;
}

TEST(PromptMnemonic, TakesTheFocusToItsControl) {
    Thread thread{1, core::DefaultThreadStack};
    Window window(mnemonicWindow(), thread);
    window.display();
    QApplication::setActiveWindow(window.widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.widget()));
    window.select(5);
    ASSERT_TRUE(spinUntil([&] { return window.focusedField() == 5; }));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(spinUntil([&] { return window.focusedField() == 3; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
    EXPECT_TRUE(spinUntil([&] { return window.focusedField() == 5; }));
}

TEST(PromptMnemonic, TheNameIsThePromptsTextWithoutItsMarkUnlessTheControlHasItsOwn) {
    Thread thread{1, core::DefaultThreadStack};
    Window window(mnemonicWindow(), thread);
    window.display();
    EXPECT_EQ(accessibleName(focused(*window.control(3))), QStringLiteral("Count"));
    EXPECT_EQ(accessibleName(focused(*window.control(5))), QStringLiteral("Size in points"));
    // The button between the prompt and its spin keeps its own name.
    EXPECT_EQ(accessibleName(window.control(2)->widget()), QStringLiteral("Go"));

    // A prompt that changes renames its control; a control with a name of its own keeps it.
    window.control(1)->setText(QStringLiteral("&Number"));
    window.control(4)->setText(QStringLiteral("&Width"));
    EXPECT_EQ(accessibleName(focused(*window.control(3))), QStringLiteral("Number"));
    EXPECT_EQ(accessibleName(focused(*window.control(5))), QStringLiteral("Size in points"));
}

} // namespace
} // namespace vocalert::testing
