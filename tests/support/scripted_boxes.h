#pragma once
// Answers message boxes in tests: records every box that was shown and answers from a
// script of buttons, or with the box's default button when the script is empty.

#include "runtime/message_box.h"
#include "tests/support/qt_printers.h"

#include <deque>
#include <vector>

namespace vocalert::testing {

class ScriptedBoxes {
public:
    ScriptedBoxes();  // installs itself as the responder
    ~ScriptedBoxes(); // removes it
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    // The next boxes are answered with these buttons, in order.
    void answer(runtime::Button button) { answers_.push_back(button); }
    // Each box waits this long before it answers (the box stays "open").
    void setDelayMs(int ms) { delayMs_ = ms; }

    const std::vector<runtime::MessageBoxRequest>& shown() const { return shown_; }
    const runtime::MessageBoxRequest& last() const { return shown_.back(); }
    void clear() { shown_.clear(); }

private:
    std::deque<runtime::Button> answers_;
    std::vector<runtime::MessageBoxRequest> shown_;
    int delayMs_ = 0;
};

} // namespace vocalert::testing
