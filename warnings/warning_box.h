#pragma once
// Composing a warning: its caption, icon, buttons, default button and text, from the entry,
// its form, the texts and the error it reports. Nothing here reads the program's state:
// the error is the one the caller hands over, so what a box says cannot change between the
// failure and the box.

#include "core/error_state.h"
#include "runtime/message_box.h"
#include "warnings/warning.h"

#include <QString>

namespace vocalert::warnings {

struct WarningBox {
    runtime::MessageBoxRequest box;
    QString endMessage;    // empty: the warning returns its button
    bool endsOnNo = false; // InvalidKey: only No ends the application

    // Whether the application ends after the box was answered with `button`.
    bool endsAfter(runtime::Button button) const {
        return !endMessage.isEmpty() && (!endsOnNo || button != runtime::Button::Yes);
    }
};

// The box of `warning` in the form `variant` with these texts, reporting `error` (for
// FileAccessError, RecordRetrieval and the others whose message holds the error).
WarningBox composeWarning(Warning warning, const Variant& variant, const WarningTexts& texts,
                          const core::CurrentError& error = {});
inline WarningBox composeWarning(Warning warning, const WarningTexts& texts = {},
                                 const core::CurrentError& error = {}) {
    return composeWarning(warning, Variant{}, texts, error);
}

// The description of an error as a message shows it: for 90 the driver's text and code,
// whole, else the runtime's text and code cut to at most 150 characters; as "text (code)".
QString errorDescription(const core::CurrentError& error);

} // namespace vocalert::warnings
