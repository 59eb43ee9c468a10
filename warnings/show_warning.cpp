/*
 * Each overload gathers its texts, composes the finished box at once as an ordinary function, and
 * hands it to one shared coroutine that waits for the answer.
 */
#include "warnings/show_warning.h"

namespace vocalert::warnings {

namespace {

// Takes the box by value so that the coroutine's frame owns it: the overload that composed it has
// returned long before the user answers.
QCoro::Task<runtime::Button> show(WarningBox composed) {
    const runtime::Button button = co_await runtime::messageBox(composed.box);
    co_return button;
}

} // namespace

QCoro::Task<runtime::Button> showWarning(Warning warning, core::CurrentError error, QString text1,
                                         QString text2, QString text3) {
    const WarningTexts texts = {std::move(text1), std::move(text2), std::move(text3)};
    return show(composeWarning(warning, Variant{}, texts, error));
}

QCoro::Task<runtime::Button> showWarning(Warning warning, Variant variant, core::CurrentError error,
                                         QString text1, QString text2, QString text3) {
    const WarningTexts texts = {std::move(text1), std::move(text2), std::move(text3)};
    return show(composeWarning(warning, variant, texts, error));
}

QCoro::Task<runtime::Button> showWarning(Warning warning, WarningTexts texts,
                                         core::CurrentError error) {
    return show(composeWarning(warning, Variant{}, texts, error));
}

} // namespace vocalert::warnings
