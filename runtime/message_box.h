#pragma once
// Modal message boxes that are awaited: the calling procedure waits for the answer while
// every other window goes on working. Tests answer boxes through a responder instead of
// the screen.

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <map>

namespace vocalert::runtime {

class Window;

// Button codes; a button set is the sum of its buttons.
enum Button : int {
    ButtonOk = 1,
    ButtonYes = 2,
    ButtonNo = 4,
    ButtonRetry = 16,
    ButtonCancel = 64
};
inline constexpr int ButtonsYesNo = ButtonYes | ButtonNo;
inline constexpr int ButtonsOkCancel = ButtonOk | ButtonCancel;
inline constexpr int ButtonsRetryCancel = ButtonRetry | ButtonCancel;
inline constexpr int ButtonsYesNoCancel = ButtonYes | ButtonNo | ButtonCancel;

enum class BoxIcon { None, Question, Exclamation, Information, Error };

struct MessageBoxRequest {
    QString text;
    QString caption;
    BoxIcon icon = BoxIcon::None;
    int buttons = ButtonOk;
    int defaultButton = ButtonOk; // 0: none
    // Words in place of a button's standard text ("&Keep" for Yes), where the standard
    // words would not say what the answer does. The answer is still the button's code.
    std::map<int, QString> buttonTexts;
};

// Shows the box (text shown as plain text, never as markup) and returns the code of the
// button pressed. Escape and the close box answer Cancel when the set has it, or the one
// button of a box with a single button; a box of several buttons without Cancel (Yes/No)
// ignores both and waits for a button. `parent` places the box over that window.
QCoro::Task<int> messageBox(MessageBoxRequest request, Window* parent = nullptr);

// A responder answers boxes in place of the user: it gets each request and returns the
// button. It may await (to keep a box "open" for a while). Empty: real boxes are shown.
using MessageBoxResponder = std::function<QCoro::Task<int>(MessageBoxRequest)>;
void setMessageBoxResponder(MessageBoxResponder responder);
bool hasMessageBoxResponder();

// Boxes currently waiting for an answer (real or with a responder).
int openMessageBoxes();

// Closes every real box that is waiting: used when the application closes down, so that
// no procedure stays stuck in a box. A box answers Cancel if it has it, else No, else OK.
void dismissMessageBoxes();

// Sounds the error beep.
void beep();

// Ends the application at once with a message: the message goes to standard error and,
// on a real screen with no responder installed, into a box; then the process exits with
// status 1.
[[noreturn]] void halt(const QString& message);

} // namespace vocalert::runtime
