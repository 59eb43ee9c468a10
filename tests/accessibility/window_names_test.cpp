// Every window the program opens, built by the runtime from its real description as its
// procedure opens it, read through Qt's accessibility interface: no control shown is without
// a name (also one that takes no focus, as a date spin's calendar button), the window is named
// by its title, the focus shows from the start, and the controls that show only an icon or a
// sign are named for what they do.
#include "core/thread.h"
#include "editor/recurrence_window.h"
#include "editor/reminder_form_window.h"
#include "editor/speech_voice.h"
#include "runtime/window.h"
#include "scheduler/browse_reminders_window.h"
#include "scheduler/missed_reminders_window.h"
#include "shell/about_vocalert.h"
#include "shell/logo_screen.h"
#include "shell/main_frame.h"
#include "tests/accessibility/accessibility_fixture.h"
#include "tests/support/run_task.h"
#include "viewer/help_windows.h"

#include <QApplication>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vocalert::testing {
namespace {

using core::Thread;
using runtime::Window;
using runtime::WindowDescription;

// One window to test. The description is kept as a function so that each test builds a fresh one
// after the application has started, not while the test cases are being registered.
struct WindowCase {
    const char* name;
    std::function<WindowDescription()> describe;
    bool inFrame; // a document window of the frame
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of
// dumping the bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowNamesTest : public ::testing::TestWithParam<WindowCase> {
protected:
    // Returns void because ASSERT_TRUE can only be used in a function that returns nothing.
    void open() {
        // A document window needs the frame opened first. The frame stays in frame_ for the whole
        // test.
        if (GetParam().inFrame) {
            frame_ = std::make_unique<Window>(shell::mainFrameDescription(), thread_);
            frame_->display();
        }
        window_ = std::make_unique<Window>(GetParam().describe(), thread_);
        window_->display();
        ASSERT_TRUE(spinUntil([&] { return window_->widget()->isVisible(); }));
        // Lets events still queued after the window became visible run before its names and
        // attributes are read.
        QCoreApplication::processEvents();
    }
    // The document window goes before the frame it was opened in.
    void TearDown() override {
        window_.reset();
        frame_.reset();
    }

    Thread thread_{1, core::DefaultThreadStack};
    std::unique_ptr<Window> frame_;
    std::unique_ptr<Window> window_;
};

TEST_P(WindowNamesTest, EveryControlShownHasAName) {
    open();
    EXPECT_EQ(unnamedControls(window_->widget()), QStringList()) << GetParam().name;
}

TEST_P(WindowNamesTest, TheWindowIsNamedByItsTitle) {
    open();
    EXPECT_EQ(accessibleName(window_->widget()), GetParam().describe().title);
}

TEST_P(WindowNamesTest, TheFocusShowsBeforeAnyKeyIsPressed) {
    // Qt's styles draw the focus frame only in a window where the keyboard moved the focus.
    open();
    EXPECT_TRUE(window_->widget()->window()->testAttribute(Qt::WA_KeyboardFocusChange));
}

// Checks each control that has a status message and a widget, and counts them. The count guards
// against a loop that passes because it compared nothing.
TEST_P(WindowNamesTest, StatusMessagesAreTheControlsDescriptions) {
    open();
    int described = 0;
    for (const auto& control : window_->controls()) {
        const QString message = control->description().statusMessage;
        if (message.isEmpty() || !control->widget()) {
            continue;
        }
        // The description is read where the focus lands, which for a composite control is its
        // inner widget.
        QWidget* focused =
            control->widget()->focusProxy() ? control->widget()->focusProxy() : control->widget();
        EXPECT_EQ(accessibleDescription(focused), message) << control->label().toStdString();
        ++described;
    }
    const WindowDescription description = GetParam().describe();
    const bool hasMessages = std::any_of(description.controls.begin(), description.controls.end(),
                                         [](const auto& c) { return !c.statusMessage.isEmpty(); });
    // Both sides must agree: a window described with messages must have had at least one control
    // checked, and a window without them none. It does not demand that the two numbers be equal.
    EXPECT_EQ(described > 0, hasMessages);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowNamesTest,
    ::testing::Values(WindowCase{"Frame", shell::mainFrameDescription, false},
                      WindowCase{"Splash", shell::logoScreenDescription, false},
                      WindowCase{"About", shell::aboutVocalertDescription, false},
                      WindowCase{"List", scheduler::browseRemindersDescription, true},
                      WindowCase{"Form", editor::reminderUpdateFormDescription, false},
                      WindowCase{"Viewer", viewer::viewWindowDescription, true},
                      WindowCase{"Find", viewer::searchWindowDescription, false},
                      WindowCase{"Progress", viewer::progressWindowDescription, false},
                      WindowCase{"SpeechVoice", editor::speechVoiceDescription, false},
                      WindowCase{"Recurrence", editor::recurrenceWindowDescription, false},
                      WindowCase{"MissedReminders", scheduler::missedRemindersDescription, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A window of its own reads as a dialog (Qt would read the plain widget as a client area,
// "filler" on the accessibility bus); a document window stays the frame's child window.
TEST_P(WindowNamesTest, AWindowOfItsOwnReadsAsADialog) {
    open();
    QAccessibleInterface* window = accessibleOf(window_->widget());
    ASSERT_NE(window, nullptr);
    if (GetParam().describe().kind == runtime::WindowKind::Dialog) {
        EXPECT_EQ(window->role(), QAccessible::Dialog);
        EXPECT_TRUE(window_->widget()->isWindow());
    } else {
        EXPECT_NE(window->role(), QAccessible::Dialog);
    }
    // The role changes nothing else that is read.
    EXPECT_EQ(window->text(QAccessible::Name), GetParam().describe().title);
    EXPECT_GT(window->childCount(), 0);
}

// The controls whose look says nothing to a screen reader are named for what they do.
struct NamedControl {
    const char* window;
    std::function<WindowDescription()> describe;
    bool inFrame;
    runtime::FieldId field;
    const char* name;
};

void PrintTo(const NamedControl& c, std::ostream* os) {
    *os << c.window << " " << c.name;
}

class ControlNameTest : public ::testing::TestWithParam<NamedControl> {
protected:
    Thread thread_{1, core::DefaultThreadStack};
};

TEST_P(ControlNameTest, IsNamedForWhatItDoes) {
    // Declared before the window so that it is destroyed after it, which keeps the frame alive for
    // as long as the document window exists. It stays null for a window that opens on its own.
    std::unique_ptr<Window> frame;
    if (GetParam().inFrame) {
        frame = std::make_unique<Window>(shell::mainFrameDescription(), thread_);
        frame->display();
    }
    Window window(GetParam().describe(), thread_);
    window.display();
    runtime::Control* control = window.control(GetParam().field);
    ASSERT_NE(control, nullptr);
    QWidget* focused =
        control->widget()->focusProxy() ? control->widget()->focusProxy() : control->widget();
    EXPECT_EQ(accessibleName(focused), QString::fromUtf8(GetParam().name));
    // The focus policy is a set of bits. Qt::StrongFocus contains the Tab bit and passes, while
    // Qt::ClickFocus, reachable by mouse only, would fail.
    EXPECT_TRUE(focused->focusPolicy() & Qt::TabFocus) << "reached by the keyboard";
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ControlNameTest,
    ::testing::Values(NamedControl{"Form", editor::reminderUpdateFormDescription, false,
                                   editor::FieldReset, "Reset"},
                      NamedControl{"Form", editor::reminderUpdateFormDescription, false,
                                   editor::FieldHelp, "Help"},
                      NamedControl{"List", scheduler::browseRemindersDescription, true,
                                   scheduler::FieldBrowseList, "Reminder List"},
                      NamedControl{"Viewer", viewer::viewWindowDescription, true,
                                   viewer::FieldAsciiBox, "Help Text"},
                      NamedControl{"Recurrence", editor::recurrenceWindowDescription, false,
                                   editor::FieldMonday + 3, "Thursday"},
                      NamedControl{"Recurrence", editor::recurrenceWindowDescription, false,
                                   editor::FieldEvery, "Every"},
                      NamedControl{"Recurrence", editor::recurrenceWindowDescription, false,
                                   editor::FieldUntil, "Last date"},
                      NamedControl{"Recurrence", editor::recurrenceWindowDescription, false,
                                   editor::FieldPreview, "Next occurrences"}),
    [](const auto& info) {
        std::string name = std::string(info.param.window) + "_" + info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(FrameToolbar, TheIconButtonIsNamedAfterTheListItOpens) {
    Thread thread{1, core::DefaultThreadStack};
    Window frame(shell::mainFrameDescription(), thread);
    frame.display();
    auto* button = frame.widget()->findChild<QToolButton*>(QStringLiteral("?BUTTON1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(accessibleName(button), QStringLiteral("Browse Reminder List"));
    EXPECT_EQ(accessibleDescription(button), QStringLiteral("Schedule a Reminder"));
}

// The date's calendar button takes no focus (the typed date keeps it) and shows only an
// arrow: it is named for what it opens, and its tooltip describes it.
TEST(DateSpin, TheCalendarButtonIsNamedForWhatItOpens) {
    Thread thread{1, core::DefaultThreadStack};
    Window form(editor::reminderUpdateFormDescription(), thread);
    form.display();
    QWidget* date = form.control(editor::FieldDate)->widget();
    auto* button = date->findChild<QToolButton*>(QStringLiteral("calendar"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(accessibleName(button), QStringLiteral("Calendar"));
    EXPECT_EQ(accessibleDescription(button), QStringLiteral("Pick the date from a calendar"));
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

} // namespace
} // namespace vocalert::testing
