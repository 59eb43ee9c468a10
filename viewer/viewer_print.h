#pragma once
// Print: every line of the viewer as one detail band of the help report, on the printer
// chosen in the frame's printer setup, with the wait cursor meanwhile. When no printer can
// be used the user is told so and pointed to Print Setup, rather than left wondering why
// nothing came out.

#include "runtime/message_box.h"
#include "runtime/window.h"

#include <QCoro/QCoroTask>
#include <QStringList>

class QPrinter;

namespace vocalert::viewer {

// The box shown when the report cannot be printed (`reason`: the runtime's error text).
runtime::MessageBoxRequest printFailedBox(const QString& reason);

// Prints `lines` on `printer` (without one: the printer of the printer setup); the box of a
// failure is shown over `parent`.
QCoro::Task<> Print(const QStringList& lines, runtime::Window* parent, QPrinter* printer = nullptr);

} // namespace vocalert::viewer
