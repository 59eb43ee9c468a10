#pragma once
// The beep that answers input a control refused. It goes through here so that a test can
// hear it: a listener is told of each beep, and the real beep sounds as well.

#include <functional>

namespace vocalert::runtime {

void errorBeep();

// Empty: no listener.
void setErrorBeepListener(std::function<void()> listener);

} // namespace vocalert::runtime
