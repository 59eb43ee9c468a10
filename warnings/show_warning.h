#pragma once
// Showing a warning: the composed box, modal, over no window; returns the button pressed.
// The error is taken by value when the warning is raised, so that a box kept open while
// other windows work still reports the failure that raised it. A warning that ends the
// application (WarningBox::endsAfter) is only shown here: ending it is the shell's
// (shell/fatal_warning.h).
//
// The texts are plain parameters: a co_await whose call builds an aggregate in place with
// braces is one that GCC 12 destroys twice.

#include "warnings/warning_box.h"

#include <QCoro/QCoroTask>

namespace vocalert::warnings {

QCoro::Task<runtime::Button> showWarning(Warning warning, core::CurrentError error = {},
                                         QString text1 = {}, QString text2 = {},
                                         QString text3 = {});
// An entry with two forms, in the form `variant`.
QCoro::Task<runtime::Button> showWarning(Warning warning, Variant variant,
                                         core::CurrentError error = {}, QString text1 = {},
                                         QString text2 = {}, QString text3 = {});
// The texts composed elsewhere.
QCoro::Task<runtime::Button> showWarning(Warning warning, WarningTexts texts,
                                         core::CurrentError error);

} // namespace vocalert::warnings
