/*
 * Composes a warning, waits for the answer and halts the application when that answer calls for
 * it.
 */
#include "shell/fatal_warning.h"

namespace vocalert::shell {

QCoro::Task<runtime::Button> showWarningOrEnd(warnings::Warning warning, core::CurrentError error,
                                              QString text1) {
    const warnings::WarningTexts texts = {std::move(text1), {}, {}};
    const warnings::WarningBox composed = warnings::composeWarning(warning, texts, error);
    const runtime::Button button = co_await runtime::messageBox(composed.box);
    // Asked after the answer, as one button may end the application and another not.
    if (composed.endsAfter(button)) {
        runtime::halt(composed.endMessage);
    }
    co_return button;
}

} // namespace vocalert::shell
