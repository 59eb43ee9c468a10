/*
 * Holds one shared high-resolution printer, built on the first call.
 */
#include "runtime/printer.h"

#include <QPrinter>

namespace vocalert::runtime {

QPrinter& currentPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

} // namespace vocalert::runtime
