#include "runtime/print_setup.h"

#include "runtime/printer.h"
#include "runtime/window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

#include <cstddef>
#include <vector>

namespace vocalert::runtime {

namespace {

// The window of its own (a dialog) opened last and still shown.
QWidget* topDialog() {
    const std::vector<Window*> windows = openWindows();
    for (std::size_t i = windows.size(); i-- > 0;) {
        Window* window = windows[i];
        if (window->description().kind == WindowKind::Dialog && !window->isClosed() &&
            window->widget() && window->widget()->isVisible()) {
            return window->widget();
        }
    }
    return nullptr;
}

} // namespace

void openPrintSetup(QWidget* parent) {
    auto* dialog = new QPrintDialog(&currentPrinter(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("printSetup"));
    dialog->setWindowTitle(QStringLiteral("Print Setup"));
    // A choice of printer and paper, not a print job: no page range, copies or selection.
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // Qt's dialogue names its accept button "Print"; here it only takes the settings.
    for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->setText(QStringLiteral("OK"));
        }
    }
    // Closed, the dialogue hands the focus to its parent, the frame. The user goes on in
    // the window they came from, or in the window of its own that stands over the frame
    // (an open form), where what they type next is meant to go.
    QPointer<QWidget> from = QApplication::activeWindow();
    QObject::connect(dialog, &QDialog::finished, dialog, [from, parent] {
        // After the dialogue has gone: the frame's activation would follow this one.
        QTimer::singleShot(0, qApp, [from, parent] {
            QWidget* back = from && from != parent && from->isVisible() ? from.data() : nullptr;
            if (!back) {
                back = topDialog();
            }
            if (back) {
                back->activateWindow();
                back->raise();
            }
        });
    });
    dialog->open();
}

} // namespace vocalert::runtime
