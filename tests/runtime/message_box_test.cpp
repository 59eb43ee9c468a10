// Real message boxes on the offscreen platform: what they show and the codes they return.
#include "runtime/message_box.h"
#include "tests/support/run_task.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <bit>

using namespace vocalert;
using vocalert::testing::spinUntil;

namespace {

// Each test starts a coroutine that awaits runtime::messageBox and writes the answer into an
// optional owned by the test. The test then spins the event loop until openBox finds a visible box
// among the top-level widgets, acts on it, and spins again until the optional is filled. An empty
// optional therefore means the box is still waiting. The coroutines hold references to these
// optionals, so the optionals must outlive them. A test has to end with its box answered, because
// openBox returns the first visible box it meets and would hand a leftover to the next test.
QMessageBox* openBox() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// One row of the table below: what the box is asked with, how it is answered and the code that
// must come back.
struct BoxCase {
    runtime::Buttons buttons;
    runtime::Button defaultButton;
    QMessageBox::StandardButton press; // NoButton: closed with Escape
    runtime::Button expected;
};

// Starts a real box with these buttons; the answer lands in `out`.
QCoro::Task<> askBox(runtime::Buttons buttons, runtime::Button defaultButton,
                     std::optional<runtime::Button>& out) {
    out = co_await runtime::messageBox({QStringLiteral("Do you want to rebuild the key?"),
                                        QStringLiteral("Invalid Key"), runtime::BoxIcon::Question,
                                        buttons, defaultButton});
}

// Tries to close the box without a button: Escape on the box and on its focused button,
// then its close box.
void tryToCloseWithoutAButton(QMessageBox* box) {
    // Key events go straight to the widget named, so Escape is tried on the box and on the focused
    // child, which may handle keys differently. The focus widget can be null.
    QTest::keyClick(box, Qt::Key_Escape);
    if (QWidget* focused = box->focusWidget()) {
        QTest::keyClick(focused, Qt::Key_Escape);
    }
    box->close();
}

} // namespace

TEST(MessageBox, ShowsPlainTextAndReturnsTheButtonPressed) {
    // In the first three rows the pressed button differs from the default, so a box that just
    // returned its default would fail. The last two are closed with Escape and expect Cancel, or
    // Ok where it is the only button.
    const BoxCase cases[] = {
        {runtime::ButtonsYesNo, runtime::Button::Yes, QMessageBox::No, runtime::Button::No},
        {runtime::ButtonsYesNoCancel, runtime::Button::Cancel, QMessageBox::Yes,
         runtime::Button::Yes},
        {runtime::ButtonsRetryCancel, runtime::Button::Cancel, QMessageBox::Retry,
         runtime::Button::Retry},
        {runtime::ButtonsOkCancel, runtime::Button::Cancel, QMessageBox::NoButton,
         runtime::Button::Cancel},
        {runtime::Button::Ok, runtime::Button::Ok, QMessageBox::NoButton, runtime::Button::Ok},
    };
    for (const BoxCase& c : cases) {
        // The case number is a pointer difference, which works only because c is a reference into
        // the array; a copy would have an unrelated address.
        SCOPED_TRACE(::testing::Message() << "case " << &c - cases << " press " << c.press);
        std::optional<runtime::Button> answer;
        // The case is taken by value so that it lives in the coroutine frame. The lambda captures
        // nothing, because the closure is a temporary that is gone while the coroutine still
        // waits.
        auto task = [](BoxCase bc, std::optional<runtime::Button>& out) -> QCoro::Task<> {
            out = co_await runtime::messageBox(
                {QStringLiteral("<b>not bold</b>"), QStringLiteral("Caption"),
                 runtime::BoxIcon::Exclamation, bc.buttons, bc.defaultButton});
        }(c, answer);
        QMessageBox* box = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (box = openBox()) != nullptr; }, 3000));
        EXPECT_EQ(runtime::openMessageBoxes(), 1);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Caption"));
        EXPECT_EQ(box->text(), QStringLiteral("<b>not bold</b>"));
        // text() gives back the same string whatever the format, so this check is the one that
        // shows the tags are not rendered as bold.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->buttons().size(), c.buttons.count());
        ASSERT_NE(box->defaultButton(), nullptr);
        if (c.press == QMessageBox::NoButton) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            box->button(c.press)->click();
        }
        ASSERT_TRUE(spinUntil([&] { return answer.has_value(); }, 3000));
        EXPECT_EQ(*answer, c.expected);
        // The count must be back at zero before the next row opens its box.
        EXPECT_EQ(runtime::openMessageBoxes(), 0);
    }
}

// A procedure that asks again at once: the box it answered is still the active window,
// hidden and waiting for its deletion. The second box outlives it and its answer arrives.
TEST(MessageBox, ABoxAskedRightAfterAnotherOutlivesIt) {
    std::optional<runtime::Button> first;
    std::optional<runtime::Button> second;
    // Becomes null when the box is deleted. The coroutine takes it by reference, since it is still
    // empty when the coroutine starts.
    QPointer<QMessageBox> answered;
    auto task = [](std::optional<runtime::Button>& one, std::optional<runtime::Button>& two,
                   QPointer<QMessageBox>& last) -> QCoro::Task<> {
        one = co_await runtime::messageBox({QStringLiteral("First"), QStringLiteral("One"),
                                            runtime::BoxIcon::None, runtime::ButtonsYesNo,
                                            runtime::Button::Yes});
        // On a desktop the window system moves the activation on later: the box just
        // answered is still the active window when the next one is asked.
        QApplication::setActiveWindow(last);
        two = co_await runtime::messageBox({QStringLiteral("Second"), QStringLiteral("Two"),
                                            runtime::BoxIcon::None, runtime::ButtonsYesNo,
                                            runtime::Button::Yes});
    }(first, second, answered);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (box = openBox()) != nullptr; }, 3000));
    // Set before the click: the coroutine reads it as soon as the first answer resumes it.
    answered = box;
    box->button(QMessageBox::No)->click();
    // The title tells the second box from the first, which may still be found until it is hidden.
    ASSERT_TRUE(spinUntil(
        [&] { return (box = openBox()) != nullptr && box->windowTitle() == QStringLiteral("Two"); },
        3000));
    // Whatever is left of the answered box goes: the open one stays.
    QPointer<QMessageBox> open = box;
    // Forces the pending deleteLater calls through now. If the second box were a child of the
    // answered one, it would be destroyed here too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(open) << "the open box went with the answered one";
    EXPECT_FALSE(answered);
    open->button(QMessageBox::Yes)->click();
    ASSERT_TRUE(spinUntil([&] { return second.has_value(); }, 3000));
    // The first answer needs no wait of its own: the second box is asked only after the first has
    // been stored.
    EXPECT_EQ(*first, runtime::Button::No);
    EXPECT_EQ(*second, runtime::Button::Yes);
}

// Uses a Yes/No box, which Escape cannot close, so the dismissal itself has to end the wait. The
// answer expected is the default button passed in.
TEST(MessageBox, WaitingBoxesAreDismissedAtCloseDown) {
    std::optional<runtime::Button> answer;
    auto task = [](std::optional<runtime::Button>& out) -> QCoro::Task<> {
        out = co_await runtime::messageBox(
            {QStringLiteral("Are you sure you want to cancel?"), QStringLiteral("Update Cancelled"),
             runtime::BoxIcon::Question, runtime::ButtonsYesNo, runtime::Button::No});
    }(answer);
    ASSERT_TRUE(spinUntil([&] { return openBox() != nullptr; }, 3000));
    runtime::dismissMessageBoxes();
    ASSERT_TRUE(spinUntil([&] { return answer.has_value(); }, 3000));
    EXPECT_EQ(*answer, runtime::Button::No);
}

TEST(MessageBox, EscapeAndTheCloseBoxAnswerCancelOrTheOnlyButton) {
    const struct {
        runtime::Buttons buttons;
        runtime::Button expected;
    } cases[] = {
        {runtime::ButtonsYesNoCancel, runtime::Button::Cancel},
        {runtime::ButtonsOkCancel, runtime::Button::Cancel},
        {runtime::Button::Ok, runtime::Button::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
        // Each row runs twice, first with Escape and then with the close box, so three rows open
        // six boxes one after another. They pass no default button that could supply the answer.
        for (bool closeBox : {false, true}) {
            std::optional<runtime::Button> answer;
            auto task = askBox(c.buttons, runtime::Button::None, answer);
            QMessageBox* box = nullptr;
            ASSERT_TRUE(spinUntil([&] { return (box = openBox()) != nullptr; }, 3000));
            if (closeBox) {
                box->close();
            } else {
                QTest::keyClick(box, Qt::Key_Escape);
            }
            ASSERT_TRUE(spinUntil([&] { return answer.has_value(); }, 3000));
            EXPECT_EQ(*answer, c.expected);
        }
    }
}

TEST(MessageBox, AYesNoBoxIgnoresEscapeAndItsCloseBox) {
    std::optional<runtime::Button> answer;
    auto task = askBox(runtime::ButtonsYesNo, runtime::Button::Yes, answer);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (box = openBox()) != nullptr; }, 3000));
    EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    tryToCloseWithoutAButton(box);
    // Gives an answer wrongly queued by the attempts above the chance to arrive; without this the
    // checks below could pass too early.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(runtime::openMessageBoxes(), 1);
    // The refused attempts must leave the box usable: a real button still answers it.
    box->button(QMessageBox::Yes)->click();
    ASSERT_TRUE(spinUntil([&] { return answer.has_value(); }, 3000));
    EXPECT_EQ(*answer, runtime::Button::Yes);
}

// A caption longer than the text is not cut: the box makes room for it beside the title
// bar's icon and buttons ("Error #275" read "E..." in a box as wide as its text "27").
TEST(MessageBox, IsWideEnoughForItsWholeCaption) {
    std::optional<runtime::Button> answer;
    const QString caption = QStringLiteral("Error #275: a caption far longer than the text");
    auto task = [](const QString& c, std::optional<runtime::Button>& out) -> QCoro::Task<> {
        out = co_await runtime::messageBox(
            {QStringLiteral("27"), c, runtime::BoxIcon::Exclamation, runtime::Button::Ok});
    }(caption, answer);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (box = openBox()) != nullptr; }, 3000));
    // Measures the caption in the bold title bar font, as normal weight could come out narrower.
    // The text is only "27", so a box sized by its text alone would fail.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    EXPECT_GT(box->width(), QFontMetrics(titleFont).horizontalAdvance(caption))
        << "the box is " << box->width() << " pixels wide";
    box->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(spinUntil([&] { return answer.has_value(); }, 3000));
}
