#pragma once
// Internal to the runtime: notes every key and mouse button the user presses in the
// program's windows as the runtime's last key (event.h).

namespace vocalert::runtime {

// Starts watching (once; later calls do nothing).
void watchUserInput();

} // namespace vocalert::runtime
