#include "runtime/wait_cursor.h"

#include <QApplication>
#include <QCursor>

namespace vocalert::runtime {

// Qt keeps a stack of override cursors, so nested waits restore in order.
WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace vocalert::runtime
