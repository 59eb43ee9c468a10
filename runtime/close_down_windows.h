#pragma once
// Internal to the runtime: the part the windows and message boxes take in a close-down of
// the threads (thread.h's closeDownAll), installed as its hooks. Each window but the frame
// is told once (the close-down event), whichever call of closeDownAll reaches it, and the
// real boxes and file dialogs waiting are dismissed.

namespace vocalert::runtime {

// Installs the hooks; further calls do nothing. Called as the first window or box opens.
void takePartInCloseDowns();

} // namespace vocalert::runtime
