#pragma once
// The printer the program prints on: chosen by the printer-setup action of the frame's menu
// and used by reports.

class QPrinter;

namespace vocalert::runtime {

QPrinter& currentPrinter();

} // namespace vocalert::runtime
