/*
 * Prints the viewer's lines through the help report and tells the user if that fails. Print()
 * opens the report, sends one band for each line, closes it, and keeps the reason of the first
 * failure for a message box shown at the end.
 */
#include "viewer/viewer_print.h"

#include "core/error_state.h"
#include "runtime/message_box.h"
#include "runtime/report_printer.h"
#include "runtime/wait_cursor.h"
#include "viewer/help_windows.h"

#include <optional>

namespace vocalert::viewer {

runtime::MessageBoxRequest printFailedBox(const QString& reason) {
    runtime::MessageBoxRequest box;
    box.caption = QStringLiteral("Print");
    box.icon = runtime::BoxIcon::Exclamation;
    box.buttons = runtime::Button::Ok;
    box.defaultButton = runtime::Button::Ok;
    box.text = QStringLiteral("The help text could not be printed: %1.\n\n"
                              "Choose a printer, or printing to a PDF file, in File > "
                              "Print Setup ... and then press Print again.")
                   .arg(reason);
    return box;
}

namespace {
// The current error is shared state, so this must run right after the failing step, before another
// runtime call can replace it. The text is returned as a copy.
QString reasonOfCurrentError() {
    const core::CurrentError& e = core::currentError();
    return e.code == static_cast<int>(core::ErrorCode::DriverError) ? e.driverText : e.text;
}
} // namespace

QCoro::Task<> Print(const QStringList& lines, runtime::Window* parent, QPrinter* printer) {
    std::optional<runtime::WaitCursor> wait(std::in_place);
    runtime::Report report(helpReportDescription(), printer);
    QString failure;
    bool printing = report.open();
    // A failed open() skips the loop and a failing band ends it. An empty list opens and closes
    // the report without a band.
    for (qsizetype n = 0; printing && n < lines.size(); ++n) {
        printing = report.printDetail({lines[n]});
    }
    if (!printing) {
        failure = reasonOfCurrentError();
    }
    // Closing sends what was printed to the printer, even after a failing band.
    if (!report.close() && failure.isEmpty()) {
        // Reached only when no earlier step failed, so the first cause is the one reported.
        failure = reasonOfCurrentError();
    }
    if (!failure.isEmpty()) {
        // Ends the wait cursor before the box waits for an answer; otherwise it would last until
        // the coroutine finished.
        wait.reset();
        co_await runtime::messageBox(printFailedBox(failure), parent);
    }
}

} // namespace vocalert::viewer
