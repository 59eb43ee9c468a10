// The real file dialog on the offscreen platform: what a close-down of the program does to
// one that is still open.
#include "runtime/file_dialog.h"

#include "core/thread.h"
#include "runtime/message_box.h"
#include "tests/support/run_task.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

using namespace vocalert;
using vocalert::testing::HangMs;
using vocalert::testing::runTask;
using vocalert::testing::spinUntil;

namespace {

QFileDialog* openDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

QCoro::Task<> chooseToSave(std::optional<QString>& out) {
    runtime::FileDialogRequest request;
    request.caption = QStringLiteral("Save Calendar File");
    request.filter = QStringLiteral("iCalendar files (*.ics)");
    request.save = true;
    request.suggestedName = QStringLiteral("reminders.ics");
    out = co_await runtime::chooseFile(request);
}

// The procedure that waits in the dialog ends with the close-down, as one in a message box
// does: the dialog is cancelled, not left for a user who is gone.
TEST(FileDialog, AnOpenDialogIsCancelledByTheCloseDown) {
    std::optional<QString> chosen;
    core::startThread([&chosen](core::Thread&) { return chooseToSave(chosen); });
    QPointer<QFileDialog> dialog;
    ASSERT_TRUE(spinUntil([&] { return (dialog = openDialog()) != nullptr; }));
    std::optional<int> result;
    QObject::connect(dialog, &QDialog::finished, [&result](int r) { result = r; });

    // A deadline far beyond what the close-down needs: it ends when the thread has ended.
    runTask(core::closeDownAll(HangMs), 2 * HangMs);
    const int left = core::runningThreads();
    const bool finished = result.has_value();
    if (!finished && dialog) {
        dialog->reject(); // the procedure still refers to this test's variables
        spinUntil([&] { return chosen.has_value(); });
    }
    EXPECT_EQ(left, 0) << "the close-down ended at its deadline";
    ASSERT_TRUE(finished) << "the close-down left the dialog open";
    EXPECT_EQ(*result, QDialog::Rejected);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_TRUE(chosen->isEmpty()) << qPrintable(*chosen);
}

QMessageBox* openBox() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// A procedure that asks which file right after a box was answered ("Export only the
// highlighted reminder?"): the answered box is still the active window, hidden and waiting
// for its deletion. The dialog outlives it and its choice arrives.
TEST(FileDialog, ADialogOpenedRightAfterABoxOutlivesIt) {
    std::optional<QString> chosen;
    QPointer<QMessageBox> answered;
    auto task = [](std::optional<QString>& out, QPointer<QMessageBox>& last) -> QCoro::Task<> {
        co_await runtime::messageBox({QStringLiteral("Export only the highlighted one?"),
                                      QStringLiteral("Export Calendar"), runtime::BoxIcon::Question,
                                      runtime::ButtonsYesNoCancel, runtime::Button::No});
        // On a desktop the window system moves the activation on later: the box just
        // answered is still the active window when the dialog opens.
        QApplication::setActiveWindow(last);
        co_await chooseToSave(out);
    }(chosen, answered);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (box = openBox()) != nullptr; }));
    answered = box;
    box->button(QMessageBox::No)->click();
    QPointer<QFileDialog> dialog;
    ASSERT_TRUE(spinUntil([&] { return (dialog = openDialog()) != nullptr; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(answered);
    ASSERT_TRUE(dialog) << "the dialog went with the answered box";
    dialog->reject();
    ASSERT_TRUE(spinUntil([&] { return chosen.has_value(); }));
    EXPECT_TRUE(chosen->isEmpty());
}

} // namespace
