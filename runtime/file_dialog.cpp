/*
 * Suspends the asking procedure until a file is picked, either by the installed responder or in a
 * Qt dialog that leaves the event loop running. Open dialogs are also kept in a shared list,
 * through which dismissFileDialogs rejects them. A rejection emits finished, so the waiting
 * coroutine resumes and returns an empty string, as after a cancel.
 */
#include "runtime/file_dialog.h"

#include "core/thread.h"
#include "runtime/active_owner.h"
#include "runtime/close_down_windows.h"
#include "runtime/window.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

#include <vector>

namespace vocalert::runtime {

namespace {

FileDialogResponder& responder() {
    static FileDialogResponder installed;
    return installed;
}

std::vector<QPointer<QFileDialog>> realDialogs;

} // namespace

void setFileDialogResponder(FileDialogResponder installed) {
    responder() = std::move(installed);
}

QCoro::Task<QString> chooseFile(FileDialogRequest request, Window* parent) {
    // Taken before the first suspension: other procedures may run during the wait, so this thread
    // is marked as running again after each co_await.
    core::Thread* const asking = core::runningThread();
    if (core::closeDownWaitingFor(asking)) {
        co_return QString(); // nobody is left to choose
    }
    if (responder()) {
        // The copy lives in the coroutine frame, so installing another responder during the wait
        // does not destroy the one being awaited.
        FileDialogResponder answer = responder();
        const QString chosen = co_await answer(std::move(request));
        core::markRunning(asking);
        co_return chosen;
    }
    QWidget* owner = parent != nullptr ? parent->widget() : activeOwner();
    QPointer<QFileDialog> dialog =
        new QFileDialog(owner, request.caption, QDir::currentPath(), request.filter);
    // Qt's own dialog: the same on every desktop, and one a screen reader and xdotool reach.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(request.defaultSuffix);
    if (!request.suggestedName.isEmpty()) {
        dialog->selectFile(request.suggestedName);
    }
    dialog->setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    takePartInCloseDowns(); // a close-down cancels the dialog
    realDialogs.push_back(dialog);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    core::markRunning(asking);
    QString chosen;
    // Null if the dialog was destroyed, for example with its owner; the choice then stays empty.
    if (dialog) {
        std::erase(realDialogs, dialog);
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            chosen = dialog->selectedFiles().constFirst();
        }
        dialog->deleteLater();
    }
    co_return chosen;
}

void dismissFileDialogs() {
    // A copy, because reject can resume chooseFile, which erases its entry from realDialogs.
    const auto dialogs = realDialogs;
    for (const auto& dialog : dialogs) {
        if (dialog) {
            dialog->reject();
        }
    }
}

} // namespace vocalert::runtime
