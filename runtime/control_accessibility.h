#pragma once
// Internal to the runtime: what assistive tools (a screen reader over the desktop's
// accessibility bus) learn about a window's controls, set from their descriptions when the
// window is built, so that no procedure has to.

#include "runtime/control.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace vocalert::runtime {

// The widget that takes the keyboard focus for `widget` (a paged list's view inside the box
// that holds it and its scroll bar); `widget` itself when it hands the focus to none.
QWidget* focusTarget(QWidget* widget);

// A text as a screen reader says it: without the mnemonic marks ("&Save" is "Save", "&&" is
// "&").
QString spokenText(const QString& text);

// Names and describes every control of a window and ties each prompt to the control it
// describes: the next control in window order that holds a value (an entry, a spin, a check
// box, an option group, a list, a tab sheet), passing over buttons and texts. That control
// is named by the prompt's text (unless its description names it), and the prompt's
// mnemonic takes the focus to it. A control whose description gives a status-bar message
// has it as its description.
void describeControls(const std::vector<std::unique_ptr<Control>>& controls);

// A prompt's text changed: the control it names is renamed with it.
void promptTextChanged(QWidget* prompt, const QString& before, const QString& now);

} // namespace vocalert::runtime
