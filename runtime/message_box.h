#pragma once
// Modal message boxes that are awaited: the calling procedure waits for the answer while
// every other window goes on working. Tests answer boxes through a responder instead of
// the screen.

#include <QCoro/QCoroTask>
#include <QString>

#include <bit>
#include <functional>
#include <map>

namespace vocalert::runtime {

class Window;

// Button codes, each a bit of a button set (Buttons). None: no button (a box without a
// default button).
enum class Button : int { None = 0, Ok = 1, Yes = 2, No = 4, Retry = 16, Cancel = 64 };

// A set of buttons: Button::Yes | Button::No.
class Buttons {
public:
    constexpr Buttons() = default;
    // A button alone is the set of that button; implicit so that either can be passed.
    constexpr Buttons(Button only) : bits_(static_cast<unsigned>(only)) {}
    constexpr bool has(Button b) const { return (bits_ & static_cast<unsigned>(b)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr int count() const { return std::popcount(bits_); }
    constexpr Buttons with(Buttons more) const {
        Buttons both = *this;
        both.bits_ |= more.bits_;
        return both;
    }
    friend constexpr bool operator==(Buttons, Buttons) = default;

private:
    unsigned bits_ = 0;
};

constexpr Buttons operator|(Buttons a, Buttons b) {
    return a.with(b);
}
// Two buttons alone (an operator of two enum values is looked for with enum parameters).
constexpr Buttons operator|(Button a, Button b) {
    return Buttons(a).with(b);
}

inline constexpr Buttons ButtonsYesNo = Button::Yes | Button::No;
inline constexpr Buttons ButtonsOkCancel = Button::Ok | Button::Cancel;
inline constexpr Buttons ButtonsRetryCancel = Button::Retry | Button::Cancel;
inline constexpr Buttons ButtonsYesNoCancel = Button::Yes | Button::No | Button::Cancel;

enum class BoxIcon { None, Question, Exclamation, Information, Error };

struct MessageBoxRequest {
    QString text;
    QString caption;
    BoxIcon icon = BoxIcon::None;
    Buttons buttons = Button::Ok;
    Button defaultButton = Button::Ok;
    // Words in place of a button's standard text ("&Keep" for Yes), where the standard
    // words would not say what the answer does. The answer is still the button's code.
    std::map<Button, QString> buttonTexts;
};

// Shows the box (text shown as plain text, never as markup) and returns the code of the
// button pressed. Escape and the close box answer Cancel when the set has it, or the one
// button of a box with a single button; a box of several buttons without Cancel (Yes/No)
// ignores both and waits for a button. `parent` places the box over that window.
QCoro::Task<Button> messageBox(MessageBoxRequest request, Window* parent = nullptr);

// A responder answers boxes in place of the user: it gets each request and returns the
// button. It may await (to keep a box "open" for a while). Empty: real boxes are shown.
using MessageBoxResponder = std::function<QCoro::Task<Button>(MessageBoxRequest)>;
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
