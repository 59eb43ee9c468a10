#include "runtime/print_setup.h"

#include "runtime/printer.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>

namespace vocalert::runtime {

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
    dialog->open();
}

} // namespace vocalert::runtime
