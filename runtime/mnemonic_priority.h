#pragma once
// Alt and a letter go first to the buttons of the window the user works in, then to the
// frame's menu titles. A document window's "&Find..." and the frame's "&File" share the
// letter F; Qt treats the two as one ambiguous shortcut and opens either, depending on
// focus and on how often the key was pressed. The active window's own button is what the
// user means, as on the desktops people come from; where that window has no
// button with the letter, the menu title takes it as before. A button the user sees but
// cannot press yet takes its key too (with a beep and a word): it never types into a field.

namespace vocalert::runtime {

// Installs the rule for the whole application, once; further calls do nothing.
void giveWindowMnemonicsPriority();

} // namespace vocalert::runtime
