#pragma once
// The warnings that end the application: shown like any other, then, when the entry ends
// the application after the answer given, the end with the entry's message. Ending the
// program is the shell's: the layers below report, and the procedures decide.

#include "warnings/show_warning.h"

#include <QCoro/QCoroTask>

namespace vocalert::shell {

// Shows the warning with text 1 and returns the button pressed, unless the warning ends
// the application after that answer (runtime::halt with its end message).
QCoro::Task<runtime::Button> showWarningOrEnd(warnings::Warning warning, core::CurrentError error,
                                              QString text1);

} // namespace vocalert::shell
